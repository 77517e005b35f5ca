// The cache of web versions: $XDG_CACHE_HOME/lumora (else ~/.cache/lumora)
// or a folder of the user's choice, lumora's own (host/publish/cache_folder.h
// gives its checks, layout and clean-up). An entry is named by a hash of its
// source's content, the settings and the encoder's version, so a changed
// source, setting or encoder never meets an old entry. Entries are written
// under a temporary name and renamed into place: an interrupted publish
// leaves no damaged entry. A published entry has its size and CRC-32 kept
// beside it, and is checked against them before the copy reads it. Each
// use marks the entry's access time; entries unused for kUnusedDays are
// removed. Entries are read through the folder's descriptor, never
// through a link.
#pragma once

#include <sys/stat.h>

#include <string>
#include <vector>

#include "host/project/pending_file.h"
#include "host/publish/cache_folder.h"

class CMediaCache {
 public:
  static constexpr int kUnusedDays = CCacheFolder::kUnusedDays;

  // The default folder, from the environment.
  static std::string DefaultFolder();

  // Makes, checks and marks the folder; false with error when it cannot be
  // made or is refused.
  bool Open(const std::string& folder, std::string& error);
  // For a dry run: the folder as it is, made by nothing; Use and the reads
  // only look, and the stores write nothing.
  bool OpenToRead(const std::string& folder, std::string& error);
  const std::string& folder() const { return folder_.path(); }

  // The hash of a file's content, remembered by its path, identity, size
  // and times so that an unchanged file is not read again. Empty when it
  // cannot be read.
  std::string ContentHash(const std::string& path, const struct stat& info);

  // The entry's path for a key and extension ("<key><extension>").
  std::string EntryPath(const std::string& key, const std::string& extension) const;
  // Whether the entry is a file of the cache (no link); marks it used.
  bool Use(const std::string& path) const;
  // The first count lines of a remembered text entry; marks it used.
  bool ReadMemo(const std::string& path, std::vector<std::string>& lines, size_t count) const;
  // The whole of a larger text entry (an index); marks it used.
  bool ReadText(const std::string& path, std::string& text) const;
  // Stores bytes as a remembered text entry, or as a published entry with
  // its check beside it.
  bool Store(const std::string& path, const std::string& bytes, std::string& error) const;
  bool StoreEntry(const std::string& path, const std::string& bytes, std::string& error) const;

  // Whether a published entry is whole: a regular file of this user in the
  // cache, of the size and CRC-32 that its check keeps; info gets its
  // status. When copy is already a file of the entry's size and time, the
  // copy will not read the entry, and neither does this.
  bool Check(const std::string& path, const std::string& copy, struct stat& info) const;

  // Removes entries unused for kUnusedDays and the temporary files of
  // writers that are gone. Returns the number removed.
  std::size_t Prune() const { return folder_.Prune(); }
  std::size_t RemoveAbandoned() const { return folder_.RemoveAbandoned(); }

 private:
  friend class CCacheWrite;
  // The descriptor of an entry's folder and its name there; -1 for a path
  // outside the cache.
  int Locate(const std::string& path, std::string& name) const;

  CCacheFolder folder_;
  bool readOnly_ = false;
};

// An entry on its way into the cache, under a temporary name that its
// writer holds an flock on until the entry is in place (or the write is
// given up), so that a clean-up tells a killed writer's file from one being
// written.
class CCacheWrite {
 public:
  CCacheWrite() = default;
  ~CCacheWrite();
  CCacheWrite(const CCacheWrite&) = delete;
  CCacheWrite& operator=(const CCacheWrite&) = delete;

  bool Create(const CMediaCache& cache, const std::string& path, std::string& reason);
  const std::string& temp_path() const { return file_.temp_path(); }
  bool Write(const std::string& bytes, std::string& reason);
  // Puts the entry in place; a published one (checked) after its check.
  bool Commit(bool checked, std::string& reason);

 private:
  void Unlock();

  const CMediaCache* cache_ = nullptr;
  std::string path_;
  PendingFile file_;
  int lock_ = -1;
};

// A hex digest of text, for keys.
std::string HashText(const std::string& text);
