// The cache of web versions: $XDG_CACHE_HOME/lumora (else ~/.cache/lumora)
// or a folder of the user's choice. An entry is named by a hash of its
// source's content, the settings and the encoder's version, so a changed
// source, setting or encoder never meets an old entry. Entries are written
// under a temporary name and renamed into place: an interrupted publish
// leaves no damaged entry. Each use marks the entry's access time; entries
// unused for kUnusedDays are removed.
#pragma once

#include <sys/stat.h>

#include <string>

class CMediaCache {
 public:
  static constexpr int kUnusedDays = 30;

  // The default folder, from the environment.
  static std::string DefaultFolder();

  // Makes the folder; false with error when it cannot be made.
  bool Open(const std::string& folder, std::string& error);
  // For a dry run: the folder as it is, made by nothing; Use only looks,
  // and Store writes nothing.
  void OpenToRead(const std::string& folder);
  const std::string& folder() const { return folder_; }

  // The hash of a file's content, remembered by its path, identity, size
  // and times so that an unchanged file is not read again. Empty when it
  // cannot be read.
  std::string ContentHash(const std::string& path, const struct stat& info);

  // The entry's path for a key and extension ("<key><extension>").
  std::string EntryPath(const std::string& key, const std::string& extension) const;
  // Whether the entry exists; marks it used.
  bool Use(const std::string& path) const;
  // Stores bytes as an entry.
  bool Store(const std::string& path, const std::string& bytes, std::string& error) const;

  // Removes entries unused for kUnusedDays and temporary files of writes
  // that were killed. Returns the number removed.
  int Prune() const;

 private:
  std::string folder_;  // with a trailing separator
  bool readOnly_ = false;
};

// A hex digest of text, for keys.
std::string HashText(const std::string& text);
