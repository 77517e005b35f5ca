#include "host/project/pending_file.h"

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>

namespace {

// The handler may run on any thread at any moment, so it reads only this
// fixed table: a slot's path is complete before its flag says so.
constexpr int kSlots = 16;
struct Slot {
  std::atomic<bool> active{false};
  char path[PATH_MAX];
};
Slot g_slots[kSlots];

constexpr int kCleanupSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr int kSignalCount = sizeof kCleanupSignals / sizeof kCleanupSignals[0];
struct sigaction g_previous[kSignalCount];
struct sigaction g_previous_xfsz;
std::mutex g_mutex;  // guards the table's owners and the installed handlers
int g_pending = 0;

void RemovePendingFiles(int signal_number) {
  for (Slot& slot : g_slots) {
    if (slot.active.load(std::memory_order_acquire)) unlink(slot.path);
  }
  // End the process as the signal would have without us.
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  sigaction(signal_number, &action, nullptr);
  raise(signal_number);
}

void InstallHandlers() {
  struct sigaction action {};
  action.sa_handler = RemovePendingFiles;
  sigemptyset(&action.sa_mask);
  for (int i = 0; i < kSignalCount; ++i) {
    sigaction(kCleanupSignals[i], nullptr, &g_previous[i]);
    if (g_previous[i].sa_handler == SIG_DFL) sigaction(kCleanupSignals[i], &action, nullptr);
  }
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGXFSZ, &ignore, &g_previous_xfsz);
}

void RestoreHandlers() {
  for (int i = 0; i < kSignalCount; ++i) {
    if (g_previous[i].sa_handler == SIG_DFL) sigaction(kCleanupSignals[i], &g_previous[i], nullptr);
  }
  sigaction(SIGXFSZ, &g_previous_xfsz, nullptr);
}

// Blocks the cleanup signals on this thread for its lifetime, so that a file
// is never created without its slot nor a slot freed with its file still there.
class SignalsBlocked {
 public:
  SignalsBlocked() {
    sigset_t set;
    sigemptyset(&set);
    for (int s : kCleanupSignals) sigaddset(&set, s);
    pthread_sigmask(SIG_BLOCK, &set, &old_);
  }
  ~SignalsBlocked() { pthread_sigmask(SIG_SETMASK, &old_, nullptr); }

 private:
  sigset_t old_;
};

std::string ErrnoText() { return std::strerror(errno); }

}  // namespace

PendingFile::~PendingFile() { Abandon(); }

bool PendingFile::Create(const std::string& destination, std::string& reason) {
  Abandon();
  destination_ = destination;
  std::string temp = destination + ".tmp-XXXXXX";
  if (temp.size() >= PATH_MAX) {
    reason = std::strerror(ENAMETOOLONG);
    return false;
  }
  SignalsBlocked blocked;
  std::lock_guard<std::mutex> lock(g_mutex);
  int slot = 0;
  while (slot < kSlots && g_slots[slot].active.load(std::memory_order_relaxed)) ++slot;
  if (slot == kSlots) {
    reason = "too many files being written at once";
    return false;
  }
  int fd = mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) {
    reason = ErrnoText();
    return false;
  }
  std::memcpy(g_slots[slot].path, temp.c_str(), temp.size() + 1);
  g_slots[slot].active.store(true, std::memory_order_release);
  if (g_pending++ == 0) InstallHandlers();
  fd_ = fd;
  temp_ = std::move(temp);
  slot_ = slot;
  return true;
}

bool PendingFile::Write(const void* data, std::size_t size, std::string& reason) {
  const auto* p = static_cast<const unsigned char*>(data);
  while (size > 0) {
    ssize_t n = write(fd_, p, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      reason = ErrnoText();
      return false;
    }
    p += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

bool PendingFile::Commit(std::string& reason) {
  if (fd_ < 0) {
    reason = std::strerror(EBADF);
    return false;
  }
  bool ok = fsync(fd_) == 0;
  if (!ok) reason = ErrnoText();
  int fd = fd_;
  fd_ = -1;
  if (close(fd) != 0 && ok) {
    ok = false;
    reason = ErrnoText();
  }
  if (ok && std::rename(temp_.c_str(), destination_.c_str()) != 0) {
    ok = false;
    reason = ErrnoText();
  }
  if (ok) temp_.clear();  // renamed: nothing left to remove
  Abandon();
  return ok;
}

void PendingFile::Abandon() {
  if (slot_ < 0) return;
  SignalsBlocked blocked;
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  if (!temp_.empty()) unlink(temp_.c_str());
  temp_.clear();
  std::lock_guard<std::mutex> lock(g_mutex);
  g_slots[slot_].active.store(false, std::memory_order_release);
  slot_ = -1;
  if (--g_pending == 0) RestoreHandlers();
}
