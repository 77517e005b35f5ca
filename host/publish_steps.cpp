/*
 * Carries out a publish plan on disk: makes the folders, copies the files, writes or moves single
 * files and checks what arrived. New contents go to a temporary name beside the destination and
 * are then renamed over it, so a reader finds the old file or the complete new one. PrepareFolders
 * has to come before CopyPlannedFiles, because copying creates no folders. A failed copy is merely
 * left out of the count; FilesNotArrived looks at the disk afterwards and compares file type and
 * size.
 */
#include "host/publish_steps.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "host/copy_progress.h"

namespace fs = std::filesystem;

namespace {

// The temporary name of a file on its way into place: hidden, unpredictable
// (mkstemp), and created exclusively, so that nothing planted is reused.
std::string TemporaryBeside(const fs::path& destination) {
  // The destination's own folder is used because rename works only within one file system.
  // mkostemp needs the six X's at the end of the name.
  return (destination.parent_path() / ".lumora-XXXXXX").string();
}

// The umask can be read only by setting it, so it is set to 0 and put back, once per process.
// mkostemp creates files as 0600, and callers widen them to this mode: a umask of 022 gives 0644.
mode_t FileMode() {
  static const mode_t mode = [] {
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
  }();
  return mode;
}

// write may take fewer bytes than asked, so the loop advances by what was taken until nothing is
// left.
bool WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    const ssize_t n = write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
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
  // The read loop below is entered only when the kernel copy moved nothing. A copy that stopped
  // partway counts as failed, and CopyOne then discards the temporary file.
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

// Reads both files in step, 32 KiB at a time. The second must deliver exactly as many bytes as the
// first; a short read or an error counts as a difference, which costs no more than a needless
// copy.
bool SameBytes(const fs::path& a, const fs::path& b, off_t size) {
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

// CopyOne gives the copy its source's times, so an untouched pair matches to the nanosecond where
// the file system stores times that finely.
bool SameTime(const struct stat& a, const struct stat& b) {
  return a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
}

// True when the destination already holds the source's bytes.
bool Unchanged(const fs::path& destination, const struct stat& source, const fs::path& sourcePath) {
  struct stat copy;
  // lstat does not follow links, so a symbolic link at the destination counts as changed and is
  // later replaced by a real file.
  if (lstat(destination.c_str(), &copy) != 0 || !S_ISREG(copy.st_mode)) return false;
  if (copy.st_size != source.st_size) return false;
  // Equal size and modification time are taken as equal content, without reading either file.
  if (SameTime(copy, source)) return true;
  if (!SameBytes(sourcePath, destination, source.st_size)) return false;
  // The bytes match under another time. Taking over the source's times lets the next run stop at
  // the time test; if this fails, the bytes are simply compared again.
  const struct timespec times[2] = {source.st_atim, source.st_mtim};
  utimensat(AT_FDCWD, destination.c_str(), times, AT_SYMLINK_NOFOLLOW);
  return true;
}

// Copies one file into place; false leaves the destination as it was.
bool CopyOne(const fs::path& sourcePath, const fs::path& destination) {
  // Not blocking: a FIFO or device given as a source is refused, not waited on.
  const int from = open(sourcePath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (from < 0) return false;
  struct stat source;
  // Asked of the open descriptor, not the path, so the answer is about the very file that will be
  // read.
  if (fstat(from, &source) != 0 || !S_ISREG(source.st_mode)) {
    close(from);
    return false;
  }
  std::string temporary = TemporaryBeside(destination);
  // mkostemp writes the chosen name back into the string, which the rename and unlink below depend
  // on.
  const int to = mkostemp(temporary.data(), O_CLOEXEC);
  if (to < 0) {
    close(from);
    return false;
  }
  const struct timespec times[2] = {source.st_atim, source.st_mtim};
  // The times come last, since writing the bytes would change the modification time again.
  bool ok = fchmod(to, FileMode()) == 0 && CopyBytes(from, to, source.st_size) &&
            futimens(to, times) == 0;
  // close stands first so that it runs even when ok is already false. Its result counts because
  // some file systems report a failed write only here.
  ok = close(to) == 0 && ok;
  close(from);
  if (ok && std::rename(temporary.c_str(), destination.c_str()) == 0) return true;
  unlink(temporary.c_str());
  return false;
}

// Creates each folder segment by segment: for "a/b" it looks at base/a, then base/a/b. The base
// itself must exist, as canonical fails otherwise. Folders made before an error stay.
bool PrepareBelow(const fs::path& base, const std::vector<fs::path>& folders, std::string& error) {
  std::error_code ec;
  const fs::path realBase = fs::canonical(base, ec);
  if (ec) {
    error = "cannot open folder " + base.string();
    return false;
  }
  for (const fs::path& folder : folders) {
    fs::path path = base;
    for (const fs::path& segment : folder) {
      path /= segment;
      struct stat info;
      if (lstat(path.c_str(), &info) != 0) {
        // When mkdir fails, errno is now its own, and the next test reads that. The umask narrows
        // 0777.
        if (errno == ENOENT && mkdir(path.c_str(), 0777) == 0) continue;
        if (errno == EEXIST) continue;  // made meanwhile by someone else
        error = "cannot create folder " + path.string() + ": " + std::strerror(errno);
        return false;
      }
      if (S_ISLNK(info.st_mode)) {
        // Both sides are compared fully resolved, because the base may itself be reached through a
        // link. A link that stays inside the base is accepted.
        const fs::path target = fs::canonical(path, ec);
        if (ec || !IsInside(realBase, target)) {
          error = "folder " + path.string() + " is a symbolic link leading outside " +
                  base.string() + ": remove it or publish elsewhere";
          return false;
        }
        if (!fs::is_directory(target, ec)) {
          error = "cannot create folder " + path.string() + ": it is a link to a file";
          return false;
        }
      } else if (!S_ISDIR(info.st_mode)) {
        error = "cannot create folder " + path.string() + ": a file of that name is in the way";
        return false;
      }
    }
  }
  return true;
}

}  // namespace

// Stops at the first failure: the root folders are not touched when the output folders could not
// be made.
bool PrepareFolders(const PublishPlan& plan, std::string& error) {
  return PrepareBelow(plan.outFolder, plan.outFolders, error) &&
         PrepareBelow(plan.rootFolder, plan.rootFolders, error);
}

// Works in two passes, so that the progress display has the whole list with its sizes before the
// first copy starts. pending points into plan.files, which must stay unchanged until the end.
CopyOutcome CopyPlannedFiles(const PublishPlan& plan, std::FILE* progress) {
  CopyOutcome outcome;
  std::vector<const PlannedFile*> pending;
  std::vector<CopyItem> items;
  for (const PlannedFile& file : plan.files) {
    if (file.destination.empty()) continue;
    struct stat source;
    // A missing source is reported by the verification; it would never arrive.
    if (stat(file.source.c_str(), &source) != 0 || !S_ISREG(source.st_mode)) continue;
    if (Unchanged(file.destination, source, file.source)) {
      ++outcome.unchanged;
      continue;
    }
    pending.push_back(&file);
    items.push_back({file.destination, static_cast<std::uintmax_t>(source.st_size)});
  }
  CCopyProgress shown(std::move(items), progress);
  for (const PlannedFile* file : pending) {
    // A failure does not stop the loop; the remaining files are still tried.
    if (CopyOne(file->source, file->destination)) ++outcome.copied;
  }
  shown.Finish();
  return outcome;
}

bool WriteFileReplacing(const fs::path& path, const std::string& bytes, std::string& error) {
  std::string temporary = TemporaryBeside(path);
  const int fd = mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) {
    error = "cannot write " + path.string() + ": " + std::strerror(errno);
    return false;
  }
  bool ok = fchmod(fd, FileMode()) == 0 && WriteAll(fd, bytes.data(), bytes.size());
  // Saved at once, because close and unlink may overwrite errno before the message is built.
  int saved = errno;
  if (close(fd) != 0 && ok) {
    ok = false;
    saved = errno;
  }
  if (ok && std::rename(temporary.c_str(), path.c_str()) != 0) {
    ok = false;
    saved = errno;
  }
  if (!ok) {
    unlink(temporary.c_str());
    error = "cannot write " + path.string() + ": " + std::strerror(saved);
  }
  return ok;
}

// Replaces an existing file in one step, but works only when both paths are on the same file
// system.
bool MoveIntoPlace(const fs::path& from, const fs::path& to, std::string& error) {
  if (std::rename(from.c_str(), to.c_str()) == 0) return true;
  error = "cannot write " + to.string() + ": " + std::strerror(errno);
  return false;
}

// Gives at most one line per file, for the first reason that applies. The source is examined
// first, so a missing source is not blamed on the copying. Sizes are compared, not contents.
std::vector<std::string> FilesNotArrived(const PublishPlan& plan) {
  std::vector<std::string> lines;
  for (const PlannedFile& file : plan.files) {
    struct stat source;
    struct stat copy;
    std::string reason;
    if (stat(file.source.c_str(), &source) != 0) {
      reason = "its file " + file.source.string() + " does not exist";
    } else if (!S_ISREG(source.st_mode)) {
      reason = "its file " + file.source.string() + " is not a regular file";
    } else if (lstat(file.destination.c_str(), &copy) != 0 || !S_ISREG(copy.st_mode)) {
      reason = "it could not be copied to " + file.destination.string();
    } else if (copy.st_size != source.st_size) {
      reason = "its copy " + file.destination.string() + " is incomplete";
    }
    if (!reason.empty()) lines.push_back(file.what + " did not arrive: " + reason);
  }
  struct stat script;
  if (lstat(plan.script.c_str(), &script) != 0 || !S_ISREG(script.st_mode)) {
    lines.push_back("the player script did not arrive at " + plan.script.string());
  }
  return lines;
}

// mkdtemp fills in the X's and creates the folder for its owner alone. On failure path_ stays
// empty, and the destructor then removes nothing.
CScratchFolder::CScratchFolder(const fs::path& folder) {
  std::string name = (folder / ".lumora-XXXXXX").string();
  if (mkdtemp(name.data())) path_ = name;
}

CScratchFolder::~CScratchFolder() {
  // The overload taking an error code is used so that a failed removal does not throw out of the
  // destructor.
  std::error_code ignored;
  if (!path_.empty()) fs::remove_all(path_, ignored);
}
