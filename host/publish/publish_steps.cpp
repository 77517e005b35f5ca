#include "host/publish/publish_steps.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>
#include <system_error>

#include "host/project/test_hook.h"
#include "host/publish/copy_progress.h"
#include "host/publish/folder_descriptors.h"
#include "host/publish/folders_below.h"
#include "host/publish/parallel.h"

namespace fs = std::filesystem;

namespace {

// The temporary name of a file on its way into place: hidden, unpredictable
// (mkstemp), and created exclusively, so that nothing planted is reused.
// The scratch folders have names of the same kind (mkdtemp).
constexpr char kTemporaryPrefix[] = ".lumora-";
constexpr size_t kRandomLength = 6;  // XXXXXX

std::string TemporaryBeside(const std::string& destination) {
  return destination.substr(0, destination.rfind('/') + 1) + kTemporaryPrefix + "XXXXXX";
}

bool IsTemporaryName(std::string_view name) {
  const std::string_view prefix = kTemporaryPrefix;
  if (name.size() != prefix.size() + kRandomLength || name.substr(0, prefix.size()) != prefix) {
    return false;
  }
  for (char c : name.substr(prefix.size())) {
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (!letter && !(c >= '0' && c <= '9')) return false;
  }
  return true;
}

mode_t FileMode() {
  static const mode_t mode = [] {
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
  }();
  return mode;
}

bool WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    const ssize_t n = write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n == 0) errno = EIO;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

bool CopyBytes(int from, int to, off_t size) {
  // In the kernel where it can; by hand where the file systems do not allow it.
  off_t done = 0;
  while (done < size) {
    const ssize_t n =
        copy_file_range(from, nullptr, to, nullptr, static_cast<size_t>(size - done), 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += n;
  }
  if (done == size) return true;
  if (done != 0) return false;
  char buffer[1 << 16];
  for (;;) {
    const ssize_t n = read(from, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return true;
    if (!WriteAll(to, buffer, static_cast<size_t>(n))) return false;
  }
}

bool SameBytes(const std::string& a, const std::string& b, off_t size) {
  const int fa = open(a.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  const int fb = open(b.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  bool same = fa >= 0 && fb >= 0;
  char x[1 << 15];
  char y[1 << 15];
  for (off_t done = 0; same && done < size;) {
    const ssize_t n = read(fa, x, sizeof x);
    if (n <= 0 || read(fb, y, static_cast<size_t>(n)) != n ||
        std::memcmp(x, y, static_cast<size_t>(n)) != 0) {
      same = false;
    } else {
      done += n;
    }
  }
  if (fa >= 0) close(fa);
  if (fb >= 0) close(fb);
  return same;
}

bool SameTime(const struct stat& a, const struct stat& b) {
  return a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
}

// True when the destination already holds the source's bytes.
bool Unchanged(const std::string& destination, const FileLocation& where, const struct stat& source,
               const std::string& sourcePath) {
  struct stat copy;
  if (fstatat(where.folder, where.name, &copy, AT_SYMLINK_NOFOLLOW) != 0 ||
      !S_ISREG(copy.st_mode)) {
    return false;
  }
  if (copy.st_size != source.st_size) return false;
  if (SameTime(copy, source)) return true;
  if (!SameBytes(sourcePath, destination, source.st_size)) return false;
  const struct timespec times[2] = {source.st_atim, source.st_mtim};
  utimensat(AT_FDCWD, destination.c_str(), times, AT_SYMLINK_NOFOLLOW);
  return true;
}

// Writes the source's bytes and time into a new file; on failure removes it
// and returns the error number (0 on success).
int Fill(int from, int to, const struct stat& source, const char* path) {
  const struct timespec times[2] = {source.st_atim, source.st_mtim};
  int error = 0;
  if (!CopyBytes(from, to, source.st_size) || futimens(to, times) != 0) error = errno;
  // A file system that allocates late reports a full disk at close.
  if (close(to) != 0 && error == 0) error = errno;
  if (error != 0) unlink(path);
  return error;
}

// Copies one file into place; on failure leaves the destination as it was
// and returns the error number (0 on success). A cache entry (noLink) is
// never read through a link.
int CopyOne(const std::string& sourcePath, const std::string& destination, bool noLink) {
  // Not blocking: a FIFO or device given as a source is refused, not waited on.
  const int from =
      open(sourcePath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | (noLink ? O_NOFOLLOW : 0));
  if (from < 0) return errno;
  struct stat source;
  int error = 0;
  if (fstat(from, &source) != 0) {
    error = errno;
  } else if (!S_ISREG(source.st_mode)) {
    error = EINVAL;
  } else {
    // Exclusive: fails for anything already there, a link included.
    const int to =
        open(destination.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (to >= 0) {
      error = Fill(from, to, source, destination.c_str());
    } else if (errno != EEXIST) {
      error = errno;
    } else {
      // Something is there: a new file beside it, renamed over it.
      std::string temporary = TemporaryBeside(destination);
      const int fd = mkostemp(temporary.data(), O_CLOEXEC);
      if (fd < 0) {
        error = errno;
      } else if (fchmod(fd, FileMode()) != 0) {
        error = errno;
        close(fd);
        unlink(temporary.c_str());
      } else {
        error = Fill(from, fd, source, temporary.c_str());
        if (error == 0) TestHook("site-file-written");
        if (error == 0 && std::rename(temporary.c_str(), destination.c_str()) != 0) {
          error = errno;
          unlink(temporary.c_str());
        }
      }
    }
  }
  close(from);
  return error;
}

}  // namespace

bool DestinationUnchanged(const PlannedFile& file) {
  struct stat copy;
  if (file.destination.empty() || !file.found || lstat(file.destination.c_str(), &copy) != 0 ||
      !S_ISREG(copy.st_mode) || copy.st_size != file.info.st_size) {
    return false;
  }
  return SameTime(copy, file.info) || SameBytes(file.source, file.destination, file.info.st_size);
}

bool PrepareFolders(const PublishPlan& plan, std::string& error) {
  const char* advice = "remove it or publish elsewhere";
  return PrepareFoldersBelow(plan.outFolder, plan.outFolders, advice, error) &&
         PrepareFoldersBelow(plan.rootFolder, plan.rootFolders, advice, error);
}

CopyOutcome CopyPlannedFiles(const PublishPlan& plan, std::FILE* progress) {
  CopyOutcome outcome;
  outcome.results.assign(plan.files.size(), FileResult::kNotTried);
  outcome.errors.assign(plan.files.size(), 0);
  std::vector<CopyItem> items;
  std::vector<size_t> itemOf;  // of each file that has one
  if (progress) {
    itemOf.assign(plan.files.size(), static_cast<size_t>(-1));
    for (size_t i = 0; i < plan.files.size(); ++i) {
      const PlannedFile& file = plan.files[i];
      if (file.found && S_ISREG(file.info.st_mode) && !file.destination.empty()) {
        itemOf[i] = items.size();
        items.push_back({file.destination, static_cast<std::uintmax_t>(file.info.st_size)});
      }
    }
  }
  CCopyProgress shown(std::move(items), progress);
  CFolderDescriptors folders;
  std::vector<FileLocation> destinations(plan.files.size());
  for (size_t i = 0; i < plan.files.size(); ++i) {
    if (!plan.files[i].destination.empty())
      destinations[i] = folders.Locate(plan.files[i].destination);
  }
  // Each file is its own work: a few threads keep the disk busy while one
  // waits (a re-publication is mostly waiting on file metadata).
  ForEachInParallel(plan.files.size(), [&](size_t i) {
    const PlannedFile& file = plan.files[i];
    // A missing source is reported by the verification; it would never arrive.
    if (file.destination.empty() || !file.found || !S_ISREG(file.info.st_mode)) return;
    if (Unchanged(file.destination, destinations[i], file.info, file.source)) {
      outcome.results[i] = FileResult::kUnchanged;
    } else {
      outcome.errors[i] = CopyOne(file.source, file.destination, file.webVersion);
      outcome.results[i] = outcome.errors[i] == 0 ? FileResult::kCopied : FileResult::kFailed;
    }
    if (progress && outcome.results[i] != FileResult::kFailed) shown.Arrived(itemOf[i]);
  });
  shown.Finish();
  for (FileResult result : outcome.results) {
    if (result == FileResult::kCopied) ++outcome.copied;
    if (result == FileResult::kUnchanged) ++outcome.unchanged;
  }
  return outcome;
}

bool WriteFileReplacing(const std::string& path, const std::string& bytes, std::string& error) {
  std::string temporary = TemporaryBeside(path);
  const int fd = mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) {
    error = "cannot write " + path + ": " + std::strerror(errno);
    return false;
  }
  bool ok = fchmod(fd, FileMode()) == 0 && WriteAll(fd, bytes.data(), bytes.size());
  int saved = errno;
  if (close(fd) != 0 && ok) {
    ok = false;
    saved = errno;
  }
  if (ok) TestHook("site-file-written");
  if (ok && std::rename(temporary.c_str(), path.c_str()) != 0) {
    ok = false;
    saved = errno;
  }
  if (!ok) {
    unlink(temporary.c_str());
    error = "cannot write " + path + ": " + std::strerror(saved);
  }
  return ok;
}

std::vector<std::string> FilesNotArrived(const PublishPlan& plan, const CopyOutcome& outcome) {
  std::vector<std::string> lines;
  for (size_t i = 0; i < plan.files.size(); ++i) {
    const PlannedFile& file = plan.files[i];
    std::string reason;
    if (!file.found) {
      reason = "its file " + file.source + " does not exist";
    } else if (!S_ISREG(file.info.st_mode)) {
      reason = "its file " + file.source + " is not a regular file";
    } else if (outcome.results[i] == FileResult::kFailed ||
               outcome.results[i] == FileResult::kNotTried) {
      reason = "it could not be copied to " + file.destination;
      // A full disk, above all, must be named.
      if (outcome.errors[i] != 0) reason += std::string(": ") + std::strerror(outcome.errors[i]);
    }
    if (!reason.empty()) lines.push_back(file.what + " did not arrive: " + reason);
  }
  struct stat script;
  if (lstat(plan.script.c_str(), &script) != 0 || !S_ISREG(script.st_mode)) {
    lines.push_back("the player script did not arrive at " + plan.script.string());
  }
  for (const fs::path& part : plan.scriptParts) {
    if (lstat(part.c_str(), &script) != 0 || !S_ISREG(script.st_mode)) {
      lines.push_back("a part of the player script did not arrive at " + part.string());
    }
  }
  return lines;
}

size_t RemoveAbandonedTemporaries(const fs::path& folder) {
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return 0;
  size_t removed = 0;
  while (const dirent* entry = readdir(dir)) {
    if (!IsTemporaryName(entry->d_name)) continue;
    struct stat info;
    if (fstatat(dirfd(dir), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 ||
        info.st_uid != geteuid()) {
      continue;
    }
    std::error_code ignored;
    if (S_ISREG(info.st_mode)) {
      if (unlinkat(dirfd(dir), entry->d_name, 0) == 0) ++removed;
    } else if (S_ISDIR(info.st_mode) && (info.st_mode & 07777) == 0700) {
      // A scratch folder as mkdtemp makes it; links inside are removed, not
      // followed.
      if (fs::remove_all(folder / entry->d_name, ignored) > 0) ++removed;
    }
  }
  closedir(dir);
  return removed;
}

CScratchFolder::CScratchFolder(const fs::path& folder) {
  std::string name = (folder / (std::string(kTemporaryPrefix) + "XXXXXX")).string();
  if (mkdtemp(name.data())) path_ = name;
}

CScratchFolder::~CScratchFolder() {
  std::error_code ignored;
  if (!path_.empty()) fs::remove_all(path_, ignored);
}
