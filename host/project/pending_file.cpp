#include "host/project/pending_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>

struct PendingSlot {
  std::atomic<bool> active{false};
  char path[PATH_MAX];
};

namespace {

// The handler may run on any thread at any moment, so it reads only this
// table: a slot's path is complete before its flag says so. The table is a
// chain of blocks that grows, under the mutex, with the files written at
// once (one a core when every core encodes); a block, once linked, stays.
using Slot = PendingSlot;
struct SlotBlock {
  static constexpr int kSlots = 16;
  Slot slots[kSlots];
  std::atomic<SlotBlock*> next{nullptr};
};
SlotBlock g_slots;

// Calls visit(slot) for every slot of the table.
template <typename Visit>
void ForEachSlot(const Visit& visit) {
  for (SlotBlock* block = &g_slots; block; block = block->next.load(std::memory_order_acquire)) {
    for (Slot& slot : block->slots) visit(slot);
  }
}

constexpr int kCleanupSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr int kSignalCount = sizeof kCleanupSignals / sizeof kCleanupSignals[0];
struct sigaction g_previous[kSignalCount];
struct sigaction g_previous_xfsz;
std::mutex g_mutex;  // guards the table's owners and the installed handlers
int g_pending = 0;

void RemovePendingFiles(int signal_number) {
  ForEachSlot([](Slot& slot) {
    if (slot.active.load(std::memory_order_acquire)) unlink(slot.path);
  });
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

constexpr char kTemporaryMark[] = ".tmp-";
constexpr std::size_t kRandomLength = 6;  // mkostemp's XXXXXX

// The name Create makes for a destination named base: base, the mark and
// six of the letters and digits mkostemp puts in place of XXXXXX.
bool IsTemporaryName(std::string_view name, std::string_view base) {
  const std::string_view mark = kTemporaryMark;
  if (name.size() != base.size() + mark.size() + kRandomLength) return false;
  if (name.substr(0, base.size()) != base || name.substr(base.size(), mark.size()) != mark) {
    return false;
  }
  for (char c : name.substr(base.size() + mark.size())) {
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (!letter && !(c >= '0' && c <= '9')) return false;
  }
  return true;
}

bool IsOwnPendingFile(const std::string& path) {
  std::lock_guard<std::mutex> lock(g_mutex);
  bool own = false;
  ForEachSlot([&](const Slot& slot) {
    if (slot.active.load(std::memory_order_acquire) && path == slot.path) own = true;
  });
  return own;
}

// Whether the file name in folder is a temporary file of ours: a regular
// file of this user whose bytes begin as leading does.
bool LooksAbandoned(int folder, const char* name, std::string_view leading, struct stat& info) {
  const int fd = openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  bool ours = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == geteuid();
  if (ours) {
    std::string head(leading.size(), '\0');
    std::size_t done = 0;
    while (done < head.size()) {
      const ssize_t n = read(fd, head.data() + done, head.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      done += static_cast<std::size_t>(n);
    }
    // A save killed early leaves fewer bytes, but never other ones.
    ours = std::string_view(head).substr(0, done) == leading.substr(0, done);
  }
  close(fd);
  return ours;
}

// A slot no file holds, in a new block when every one is taken; with the
// mutex held.
Slot* FreeSlot() {
  SlotBlock* last = &g_slots;
  for (SlotBlock* block = last; block; block = block->next.load(std::memory_order_relaxed)) {
    for (Slot& slot : block->slots) {
      if (!slot.active.load(std::memory_order_relaxed)) return &slot;
    }
    last = block;
  }
  auto* added = new SlotBlock;  // never freed: the handler may be reading it
  last->next.store(added, std::memory_order_release);
  return &added->slots[0];
}

}  // namespace

PendingFile::~PendingFile() { Abandon(); }

bool PendingFile::Create(const std::string& destination, std::string& reason) {
  Abandon();
  destination_ = destination;
  std::string temp = destination + kTemporaryMark + "XXXXXX";
  if (temp.size() >= PATH_MAX) {
    reason = std::strerror(ENAMETOOLONG);
    return false;
  }
  SignalsBlocked blocked;
  std::lock_guard<std::mutex> lock(g_mutex);
  Slot* slot = FreeSlot();
  int fd = mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) {
    reason = ErrnoText();
    return false;
  }
  std::memcpy(slot->path, temp.c_str(), temp.size() + 1);
  slot->active.store(true, std::memory_order_release);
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

// The file's bytes on the disk and its descriptor closed: what both commits
// do first, with a file still open.
bool PendingFile::FlushAndClose(std::string& reason) {
  bool ok = fsync(fd_) == 0;
  if (!ok) reason = ErrnoText();
  int fd = fd_;
  fd_ = -1;
  if (close(fd) != 0 && ok) {
    ok = false;
    reason = ErrnoText();
  }
  return ok;
}

bool PendingFile::Commit(std::string& reason,
                         const std::function<bool(std::string& reason)>& ready) {
  if (fd_ < 0) {
    reason = std::strerror(EBADF);
    return false;
  }
  bool ok = FlushAndClose(reason);
  if (ok && ready && !ready(reason)) ok = false;
  if (ok && std::rename(temp_.c_str(), destination_.c_str()) != 0) {
    ok = false;
    reason = ErrnoText();
  }
  if (ok) temp_.clear();  // renamed: nothing left to remove
  Abandon();
  return ok;
}

bool PendingFile::CommitUnderNewName(const std::vector<std::string>& names, std::string& chosen,
                                     std::string& reason) {
  if (fd_ < 0) {
    reason = std::strerror(EBADF);
    return false;
  }
  bool ok = FlushAndClose(reason);
  bool placed = false;
  for (std::size_t i = 0; ok && !placed && i < names.size(); ++i) {
    // A second name that is then removed, where the file system has no
    // rename that refuses to replace.
    int result = renameat2(AT_FDCWD, temp_.c_str(), AT_FDCWD, names[i].c_str(), RENAME_NOREPLACE);
    const bool renamed = result == 0;
    if (result != 0 && (errno == EINVAL || errno == ENOSYS)) {
      result = link(temp_.c_str(), names[i].c_str());
    }
    if (result == 0) {
      placed = true;
      chosen = names[i];
      if (renamed) temp_.clear();  // else Abandon removes the temporary name
    } else if (errno != EEXIST) {
      ok = false;
      reason = ErrnoText();
    }
  }
  if (ok && !placed) {
    ok = false;
    reason = std::strerror(EEXIST);
  }
  Abandon();  // removes the temporary name, gone already after a rename
  return ok;
}

std::size_t RemoveAbandonedPendingFiles(const std::string& destination, std::string_view leading) {
  const std::size_t slash = destination.rfind('/');
  const std::string folder = slash == std::string::npos ? "."
                             : slash == 0               ? "/"
                                                        : destination.substr(0, slash);
  const std::string base = destination.substr(slash == std::string::npos ? 0 : slash + 1);
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return 0;
  std::size_t removed = 0;
  while (const dirent* entry = readdir(dir)) {
    if (!IsTemporaryName(entry->d_name, base)) continue;
    const std::string prefix = slash == std::string::npos ? "" : destination.substr(0, slash + 1);
    if (IsOwnPendingFile(prefix + entry->d_name)) continue;
    struct stat opened;
    struct stat named;
    // Removed only when the name still leads to the file just looked at.
    if (LooksAbandoned(dirfd(dir), entry->d_name, leading, opened) &&
        fstatat(dirfd(dir), entry->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
        named.st_dev == opened.st_dev && named.st_ino == opened.st_ino &&
        unlinkat(dirfd(dir), entry->d_name, 0) == 0) {
      ++removed;
    }
  }
  closedir(dir);
  return removed;
}

void PendingFile::Abandon() {
  if (!slot_) return;
  SignalsBlocked blocked;
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  if (!temp_.empty()) unlink(temp_.c_str());
  temp_.clear();
  std::lock_guard<std::mutex> lock(g_mutex);
  slot_->active.store(false, std::memory_order_release);
  slot_ = nullptr;
  if (--g_pending == 0) RestoreHandlers();
}
