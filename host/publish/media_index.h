// What the media stage found out about each source, in one file of the
// cache: by the source's path and identity (device, inode, size and
// times), its content hash and what it is (a track's probe, a cover's web
// format). An unchanged re-publish reads this one file instead of two memos
// a source, and looks at no source's bytes. A line unused for
// kUnusedDays goes when the file is written again; a publish that learnt
// nothing new writes it at most once a day.
#pragma once

#include <sys/stat.h>

#include <mutex>
#include <string>
#include <unordered_map>

class CMediaCache;

class CMediaIndex {
 public:
  static constexpr long kUnusedDays = 30;

  // The index at path in cache, which also writes it back; an unreadable
  // or missing one is empty.
  void Load(const CMediaCache& cache, const std::string& path);

  // The key of a source: a digest of its path and identity.
  static std::string KeyOf(const std::string& path, const struct stat& info);

  // The hash and facts kept for key, marking them used; false when none.
  bool Find(const std::string& key, std::string& hash, std::string& facts);
  // Keeps the hash and facts of key (tabs and line ends in facts are the
  // caller's to avoid). Safe from several threads.
  void Keep(const std::string& key, const std::string& hash, const std::string& facts);

  // Writes the index back when it learnt something or a day has passed;
  // false with error when it cannot be written.
  bool Save(std::string& error);

 private:
  struct Line {
    std::string hash;
    std::string facts;
    long day = 0;  // the day it was last used, in days since 1970
  };
  const CMediaCache* cache_ = nullptr;
  std::string path_;
  std::unordered_map<std::string, Line> lines_;
  std::mutex mutex_;
  long today_ = 0;
  bool changed_ = false;
};
