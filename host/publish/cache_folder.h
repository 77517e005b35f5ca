// The folder of the media cache (host/publish/media_cache.h), checked as ssh
// checks a folder of keys and marked as lumora's own, and its clean-up.
//
// The folder is trusted only when it is this user's and no one else can
// write in it (mode without group or other write); so is its sources/,
// which must be a folder there, not a link. Everything is then reached
// through descriptors of the two folders, never through a link.
//
// Layout: the folder holds CACHEDIR.TAG (the Cache Directory Tagging
// convention's tag, with a line naming lumora) and sources/; lumora's own
// files there are named KEY plus an ending, KEY being 64 lower-case hex
// digits:
//   KEY.m4a KEY.jpg KEY.webp              web versions, published as they are
//   KEY.m4a.check (and .jpg, .webp)       "lumora cache check 1\nSIZE CRC32\n"
//   KEY.probe KEY.loudness                what a source is, its loudness
//   sources/KEY                           a source's content hash, by identity
//   any of them + ".tmp-" + 6 letters or digits   being written (see below)
// Nothing else in the folder is ever removed, however old.
//
// A folder without the tag is made lumora's only when it is new or empty,
// when all it holds is of this layout (an earlier version's cache), or when
// it is the default folder, which is lumora's by its name; any other is
// refused. A tag of another program is refused too.
//
// A file being written is held with an flock by its writer until it is in
// place; one that can be locked is a killed writer's, and goes at once.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

class CCacheFolder {
 public:
  static constexpr int kUnusedDays = 30;

  CCacheFolder() = default;
  ~CCacheFolder();
  CCacheFolder(const CCacheFolder&) = delete;
  CCacheFolder& operator=(const CCacheFolder&) = delete;

  // Makes (mode 0700), checks and marks the folder; false with one line in
  // error when it cannot be made or is refused. defaultFolder: it is the
  // default folder, adopted whatever it holds.
  bool Open(const std::string& folder, bool defaultFolder, std::string& error);
  // For a dry run: the folder as it stands, made and marked by nothing; a
  // missing or unmarked one holds nothing. False with error for one that
  // others can write.
  bool OpenExisting(const std::string& folder, std::string& error);

  const std::string& path() const { return path_; }  // with a trailing '/'
  int top() const { return top_; }
  int sources() const { return sources_; }

  // Removes the files of the layout unused (by their access time) for
  // kUnusedDays and the temporary files whose writers are gone. Returns the
  // number removed.
  std::size_t Prune() const;
  // Removes only the temporary files whose writers are gone: names alone
  // are read, so that every publish can afford it.
  std::size_t RemoveAbandoned() const;

 private:
  bool Check(int fd, const std::string& what, std::string& error) const;
  bool Adopt(bool defaultFolder, std::string& error);

  std::string path_;
  std::string shown_;  // as given, for messages
  int top_ = -1;
  int sources_ = -1;
};

// Whether name is one of the layout's in the folder (inSources: in
// sources/); temporary tells whether it is a file being written.
bool IsCacheName(std::string_view name, bool inSources, bool& temporary);

// Removes name from folder if it is a temporary file of this user whose
// writer is gone: it can be locked, and the name still leads to the file
// locked. Returns whether it was removed.
bool RemoveIfAbandoned(int folder, const char* name);
