#include "host/project/project_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <random>
#include <thread>

#include "host/project/project_file.h"

namespace {

std::string ErrnoText() { return std::strerror(errno); }

bool FolderWritable(const std::string& file) {
  std::filesystem::path folder = std::filesystem::path(file).parent_path();
  if (folder.empty()) folder = ".";
  return access(folder.c_str(), W_OK) == 0;
}

}  // namespace

bool ProjectLock::Acquire(const std::string& project_path, std::string& error) {
  Release();
  const std::string lock_path = ProjectFileTarget(project_path) + ".lock";
  // A planted link is not followed and a FIFO is not waited for: the lock
  // file is opened only when it is a plain file.
  const int flags = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
  int fd = open(lock_path.c_str(), O_RDWR | O_CREAT | flags, 0666);
  // Without the folder there is nothing to read, and the save would fail.
  if (fd < 0 && (errno == ENOENT || errno == ENOTDIR)) return true;
  if (fd < 0 && (errno == EACCES || errno == EROFS)) {
    // flock needs no write access: a lock file of another user still locks.
    fd = open(lock_path.c_str(), O_RDONLY | flags);
    if (fd < 0 && (errno == ENOENT || errno == EACCES || errno == EROFS) &&
        !FolderWritable(lock_path)) {
      return true;
    }
  }
  if (fd < 0) {
    error = "cannot lock " + project_path + ": " + lock_path + ": " + ErrnoText();
    return false;
  }
  struct stat info;
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(fd);
    error = "cannot lock " + project_path + ": " + lock_path + " is not a regular file";
    return false;
  }
  // Polled rather than blocking, so that the wait has an end; the random
  // pauses keep many waiting commands from retrying in step.
  std::minstd_rand random(static_cast<unsigned>(getpid()));
  const auto deadline = std::chrono::steady_clock::now() + kWait;
  while (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if ((errno != EWOULDBLOCK && errno != EINTR) || std::chrono::steady_clock::now() >= deadline) {
      bool busy = errno == EWOULDBLOCK;
      std::string reason = ErrnoText();
      close(fd);
      error = busy ? project_path + " is being changed by another command (still locked after " +
                         std::to_string(kWait.count() / 1000) + " s); try again"
                   : "cannot lock " + project_path + ": " + reason;
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1 + random() % 20));
  }
  fd_ = fd;
  path_ = lock_path;
  return true;
}

std::string ProjectLock::Lost() const {
  if (fd_ < 0) return "";
  struct stat held;
  struct stat named;
  if (fstat(fd_, &held) != 0) return "cannot check the lock " + path_ + ": " + ErrnoText();
  if (lstat(path_.c_str(), &named) != 0 || named.st_dev != held.st_dev ||
      named.st_ino != held.st_ino) {
    return "its lock file " + path_ +
           " was removed or replaced while this command held it, so another command may have "
           "changed it";
  }
  return "";
}

void ProjectLock::Release() {
  if (fd_ < 0) return;
  close(fd_);  // closing the only descriptor releases the lock
  fd_ = -1;
}
