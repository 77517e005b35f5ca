#include "host/publish/site_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "host/publish/publish_steps.h"

namespace {

bool Flock(int fd, int operation) {
  int result;
  do {
    result = flock(fd, operation);
  } while (result != 0 && errno == EINTR);
  return result == 0;
}

}  // namespace

void CSiteLocks::Lock(const std::vector<std::filesystem::path>& folders) {
  for (const std::filesystem::path& folder : folders) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat info;
    bool known = fstat(fd, &info) != 0;
    for (int other : held_) {
      struct stat held;
      if (!known && fstat(other, &held) == 0 && held.st_dev == info.st_dev &&
          held.st_ino == info.st_ino) {
        known = true;
      }
    }
    if (known) {
      close(fd);
      continue;
    }
    // Never blocks while holding a lock exclusively, and the shared wait is
    // only for the short clearing of another publish: no two publishes can
    // wait for each other.
    if (Flock(fd, LOCK_EX | LOCK_NB)) {
      RemoveAbandonedTemporaries(folder);
      if (!Flock(fd, LOCK_SH)) {
        close(fd);
        continue;
      }
    } else if (errno != EWOULDBLOCK || !Flock(fd, LOCK_SH)) {
      close(fd);
      continue;
    }
    held_.push_back(fd);
  }
}

CSiteLocks::~CSiteLocks() {
  for (int fd : held_) close(fd);
}
