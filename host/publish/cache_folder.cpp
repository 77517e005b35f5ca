/*
 * Keeps the folder that caches web versions of published media: creates or opens it, proves it
 * belongs to the program and clears out old entries. Opening leaves two descriptors, one for the
 * top folder and one for its "sources" subfolder, and the cleanup works through these rather than
 * through paths, so it stays in the folders that were checked. Ownership rests on a tag file; an
 * untagged folder is marked only if it is the default one or holds nothing but names this code
 * recognizes. The same name test decides what cleanup may delete, so unknown files stay. Cleanup
 * needs a prior successful open, and finds nothing where a descriptor is still -1.
 */
#include "host/publish/cache_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

constexpr const char* kTagName = "CACHEDIR.TAG";
constexpr const char* kSourcesName = "sources";
// Must stay equal to the first line of kTag, and kOurs must occur in kTag's text: TagState looks
// for both, and would otherwise reject the tags Adopt writes.
constexpr std::string_view kSignature = "Signature: 8a477f597d28d172789f06886806bc55\n";
constexpr std::string_view kOurs = "created by lumora";
constexpr const char kTag[] =
    "Signature: 8a477f597d28d172789f06886806bc55\n"
    "# This file is a cache directory tag created by lumora: the web versions\n"
    "# of published media, made again when they are missing.\n"
    "# For information about cache directory tags, see https://bford.info/cachedir/\n";
constexpr size_t kKeyLength = 64;
constexpr std::string_view kTemporaryMark = ".tmp-";
constexpr size_t kRandomLength = 6;
// Endings are compared whole, so ".m4a.check" needs its own entry beside ".m4a". An entry whose
// ending is missing here would make an untagged folder look foreign and would never be pruned.
constexpr std::string_view kEndings[] = {".m4a",       ".jpg",       ".webp",      ".probe",
                                         ".loudness",  ".index",     ".encoder",   ".stamp",
                                         ".m4a.check", ".jpg.check", ".webp.check"};

std::string ErrorText() { return std::strerror(errno); }

// A name as it can stand in one line of a message.
std::string Printable(std::string_view name) {
  // The cast keeps bytes of 0x80 and above, as in UTF-8 names; as negative chars they would count
  // as control characters and turn into '?'.
  std::string text;
  for (char c : name) text += static_cast<unsigned char>(c) < 0x20 || c == 0x7f ? '?' : c;
  return text;
}

// Calls visit with the open folder's descriptor and each name until visit returns false. A folder
// that cannot be opened, including descriptor -1, is treated as empty without an error.
template <typename Visit>
void ForEachName(int folder, const Visit& visit) {
  // A descriptor of its own: reading a folder moves its descriptor's place.
  const int fd = openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  DIR* dir = fdopendir(fd);
  if (dir == nullptr) {
    close(fd);
    return;
  }
  while (const dirent* entry = readdir(dir)) {
    const std::string_view name = entry->d_name;
    if (name == "." || name == "..") continue;
    if (!visit(dirfd(dir), entry->d_name)) break;
  }
  // After fdopendir succeeds the stream owns fd, so this closes both; only the failure path above
  // closes fd itself.
  closedir(dir);
}

// The tag at the folder: 1 lumora's, 0 none, -1 something else.
int TagState(int folder) {
  // A link at the tag's name fails to open and counts as something else, and O_NONBLOCK keeps a
  // FIFO there from blocking the open.
  const int fd = openat(folder, kTagName, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT ? 0 : -1;
  char text[1024];
  ssize_t size = -1;
  struct stat info;
  if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) size = read(fd, text, sizeof text);
  close(fd);
  if (size < 0) return -1;
  const std::string_view tag(text, static_cast<size_t>(size));
  return tag.substr(0, kSignature.size()) == kSignature && tag.find(kOurs) != tag.npos ? 1 : -1;
}

}  // namespace

// Strips a temporary suffix first, then requires 64 lowercase hex digits and a known ending, or no
// ending in "sources". For example, 64 digits plus ".m4a.tmp-Ab12Cd" is 79 characters; removing 11
// leaves ".m4a" as the ending, so the result is true with temporary set. temporary can also be set
// when the result is false, so callers must test both.
bool IsCacheName(std::string_view name, bool inSources, bool& temporary) {
  temporary = false;
  if (name.size() > kTemporaryMark.size() + kRandomLength) {
    const std::string_view tail = name.substr(name.size() - kRandomLength);
    const std::string_view mark =
        name.substr(name.size() - kRandomLength - kTemporaryMark.size(), kTemporaryMark.size());
    bool random = mark == kTemporaryMark;
    for (char c : tail) {
      random =
          random && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'));
    }
    if (random) {
      temporary = true;
      name.remove_suffix(kTemporaryMark.size() + kRandomLength);
    }
  }
  if (name.size() < kKeyLength) return false;
  for (char c : name.substr(0, kKeyLength)) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  const std::string_view ending = name.substr(kKeyLength);
  if (inSources) return ending.empty();
  for (std::string_view known : kEndings) {
    if (ending == known) return true;
  }
  return false;
}

// The conditions run in order and stop at the first failure. The lock is tried without waiting, so
// a file still being written is left alone. The name is looked up again after locking because it
// may have been renamed or replaced since the open; only the same device and inode is unlinked.
bool RemoveIfAbandoned(int folder, const char* name) {
  const int fd = openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat locked;
  struct stat named;
  // The writer holds the lock from before the file has any bytes until it
  // is renamed into place; a writer that is gone holds nothing.
  const bool removed = fstat(fd, &locked) == 0 && S_ISREG(locked.st_mode) &&
                       locked.st_uid == geteuid() && flock(fd, LOCK_EX | LOCK_NB) == 0 &&
                       fstatat(folder, name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
                       named.st_dev == locked.st_dev && named.st_ino == locked.st_ino &&
                       unlinkat(folder, name, 0) == 0;
  close(fd);
  return removed;
}

CCacheFolder::~CCacheFolder() {
  if (top_ >= 0) close(top_);
  if (sources_ >= 0) close(sources_);
}

// Examines the open descriptor, not the path, so the folder checked is the folder used afterwards.
bool CCacheFolder::Check(int fd, const std::string& what, std::string& error) const {
  struct stat info;
  if (fstat(fd, &info) != 0) {
    error = "cannot use the media cache " + what + ": " + ErrorText();
    return false;
  }
  if (info.st_uid != geteuid()) {
    error =
        "the media cache " + what + " is owned by another user: give --cache a folder of your own";
    return false;
  }
  // Either write bit is enough to refuse: mode 775 has the group bit and fails, 755 passes.
  if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
    char mode[8];
    std::snprintf(mode, sizeof mode, "%03o", static_cast<unsigned>(info.st_mode & 07777));
    error = "the media cache " + what + " is writable by group or others (mode " + mode +
            "): make it private (chmod go-w) or give --cache another folder";
    return false;
  }
  return true;
}

bool CCacheFolder::Open(const std::string& folder, bool defaultFolder, std::string& error) {
  std::error_code ec;
  path_ = fs::absolute(folder, ec).lexically_normal().string();
  if (path_.back() != '/') path_ += '/';
  shown_ = folder;
  while (shown_.size() > 1 && shown_.back() == '/') shown_.pop_back();
  // Made private; only its parents take the umask.
  const fs::path made(folder);
  if (made.has_parent_path()) fs::create_directories(made.parent_path(), ec);
  // EEXIST also covers a plain file of that name; the open below then fails with ENOTDIR and gets
  // its own message.
  if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
    error = "cannot create the media cache " + folder + ": " + ErrorText();
    return false;
  }
  top_ = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (top_ < 0) {
    error = errno == ENOTDIR ? "the media cache " + folder + " is not a folder"
                             : "cannot open the media cache " + folder + ": " + ErrorText();
    return false;
  }
  if (!Check(top_, folder, error)) return false;
  const int tag = TagState(top_);
  if (tag < 0) {
    error = "the folder " + folder +
            " is another program's cache (its CACHEDIR.TAG is not lumora's): give --cache a "
            "folder of lumora's own";
    return false;
  }
  // Runs before "sources" is created, so a folder refused as foreign is left without any
  // additions.
  if (tag == 0 && !Adopt(defaultFolder, error)) return false;
  if (mkdirat(top_, kSourcesName, 0700) != 0 && errno != EEXIST) {
    error = "cannot create the media cache " + shown_ + "/" + kSourcesName + ": " + ErrorText();
    return false;
  }
  sources_ = openat(top_, kSourcesName, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (sources_ < 0) {
    error = "the media cache's " + shown_ + "/" + kSourcesName +
            " is not a folder of its own (a link or a file): remove it";
    return false;
  }
  return Check(sources_, shown_ + "/" + kSourcesName, error);
}

// Marks an untagged folder as the cache when it is provably lumora's.
bool CCacheFolder::Adopt(bool defaultFolder, std::string& error) {
  // Holds the first unrecognized name; once it is set, both the inner and the outer walk stop.
  std::string foreign;
  if (!defaultFolder) {
    ForEachName(top_, [&](int fd, const char* name) {
      bool temporary = false;
      struct stat info;
      if (std::strcmp(name, kSourcesName) == 0 &&
          fstatat(fd, name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(info.st_mode)) {
        // A "sources" that cannot be read counts as foreign, since its contents cannot be vouched
        // for. A link or file of that name goes to the name test instead and fails it, being
        // shorter than 64 characters.
        const int inner = openat(fd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (inner < 0) {
          foreign = name;
          return false;
        }
        ForEachName(inner, [&](int, const char* inside) {
          if (!IsCacheName(inside, true, temporary)) foreign = std::string(name) + '/' + inside;
          return foreign.empty();
        });
        close(inner);
      } else if (!IsCacheName(name, false, temporary)) {
        foreign = name;
      }
      return foreign.empty();
    });
  }
  if (!foreign.empty()) {
    error = "the folder " + shown_ + " holds files lumora did not write (such as '" +
            Printable(foreign) +
            "') and is not marked as its cache (no CACHEDIR.TAG): give --cache a new or empty "
            "folder";
    return false;
  }
  // O_EXCL lets one process create the tag; one that loses the race accepts the other's tag if it
  // reads as lumora's.
  const int fd = openat(top_, kTagName, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) {
    // Another publish marked it meanwhile.
    if (errno == EEXIST && TagState(top_) == 1) return true;
    error = "cannot mark the media cache " + shown_ + ": " + ErrorText();
    return false;
  }
  const bool written = write(fd, kTag, sizeof kTag - 1) == static_cast<ssize_t>(sizeof kTag - 1);
  if (close(fd) != 0 || !written) {
    // A partly written tag could read as another program's and make later opens refuse the folder.
    unlinkat(top_, kTagName, 0);
    error = "cannot mark the media cache " + shown_ + ": " + ErrorText();
    return false;
  }
  return true;
}

// Creates and marks nothing. A missing or untagged folder is a success with top_ at -1; false
// means a folder failed the owner and mode check. Descriptors from an earlier open are closed
// first, so it can be called again.
bool CCacheFolder::OpenExisting(const std::string& folder, std::string& error) {
  for (int* fd : {&top_, &sources_}) {
    if (*fd >= 0) close(*fd);
    *fd = -1;
  }
  if (folder.empty()) return true;
  std::error_code ec;
  path_ = fs::absolute(folder, ec).lexically_normal().string();
  if (path_.back() != '/') path_ += '/';
  shown_ = folder;
  top_ = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (top_ < 0) return true;  // nothing cached yet
  if (!Check(top_, folder, error)) return false;
  if (TagState(top_) <= 0) {
    // Not lumora's (yet): nothing in it is taken for an entry.
    close(top_);
    top_ = -1;
    return true;
  }
  sources_ = openat(top_, kSourcesName, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  // Without a "sources" folder the top folder stays usable.
  return sources_ < 0 || Check(sources_, shown_ + "/" + kSourcesName, error);
}

std::size_t CCacheFolder::RemoveAbandoned() const {
  std::size_t removed = 0;
  for (const int folder : {top_, sources_}) {
    if (folder < 0) continue;
    ForEachName(folder, [&](int fd, const char* name) {
      bool temporary = false;
      if (IsCacheName(name, folder == sources_, temporary) && temporary) {
        removed += RemoveIfAbandoned(fd, name) ? 1 : 0;
      }
      return true;
    });
  }
  return removed;
}

// Temporary files go through the lock test whatever their age; finished entries go by last access
// time, and one exactly at the limit is kept.
std::size_t CCacheFolder::Prune() const {
  const std::time_t now = std::time(nullptr);
  constexpr std::time_t kUnused = std::time_t{kUnusedDays} * 24 * 3600;
  std::size_t removed = 0;
  for (const int folder : {top_, sources_}) {
    ForEachName(folder, [&](int fd, const char* name) {
      bool temporary = false;
      // The tag and the "sources" folder fail this test too, so pruning never removes them.
      if (!IsCacheName(name, folder == sources_, temporary)) return true;
      if (temporary) {
        removed += RemoveIfAbandoned(fd, name) ? 1 : 0;
        return true;
      }
      struct stat info;
      if (fstatat(fd, name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode) &&
          info.st_uid == geteuid() && now - info.st_atime > kUnused && unlinkat(fd, name, 0) == 0) {
        ++removed;
      }
      return true;
    });
  }
  return removed;
}
