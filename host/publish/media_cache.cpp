/*
 * Maps the paths of cache entries to a folder descriptor and a bare name, then reads, checks and
 * writes entries. Reads pass through Locate, then OpenBelow or a call relative to the descriptor,
 * so the cache folder's own path is not resolved again. Writes go through a CCacheWrite, whose
 * Create, Write and Commit must run in that order and which holds a lock on the temporary file
 * until the entry is in place. OpenToRead sets readOnly_, which turns both stores into successful
 * no-ops and keeps reads from touching access times.
 */
#include "host/publish/media_cache.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <zlib.h>

#include <QCryptographicHash>
#include <QFile>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>

namespace fs = std::filesystem;

namespace {

constexpr QCryptographicHash::Algorithm kHash = QCryptographicHash::Blake2b_256;
constexpr const char* kSourcesFolder = "sources/";
constexpr const char* kCheckEnding = ".check";
// Check compares this text byte for byte, so after a change to it an entry with an older check no
// longer passes the CRC route.
constexpr const char* kCheckHeader = "lumora cache check 1\n";
// Far beyond any remembered text; a larger file is no entry of ours.
constexpr off_t kMaxMemoSize = 1 << 16;
// An index of the largest playlist's sources is some 20 MB.
constexpr off_t kMaxIndexSize = 256 << 20;

// O_NOFOLLOW makes the open fail on a link, and O_NONBLOCK keeps it from hanging on a FIFO of that
// name. The callers still have to test for a regular file.
int OpenBelow(int folder, const std::string& name) {
  return openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
}

// The whole of a small regular file of this user, opened without a link.
bool ReadSmall(int folder, const std::string& name, std::string& text, off_t limit = kMaxMemoSize) {
  const int fd = OpenBelow(folder, name);
  if (fd < 0) return false;
  struct stat info;
  // The status comes from the descriptor and not the name, so type, owner and size belong to the
  // very file that is read below.
  bool ok = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == geteuid() &&
            info.st_size <= limit;
  if (ok) {
    text.resize(static_cast<size_t>(info.st_size));
    size_t done = 0;
    while (ok && done < text.size()) {
      const ssize_t n = read(fd, text.data() + done, text.size() - done);
      if (n < 0 && errno == EINTR) continue;
      // A read of 0 here means the file shrank after fstat. That is a failure, and text may then
      // hold a partial read.
      ok = n > 0;
      if (ok) done += static_cast<size_t>(n);
    }
  }
  close(fd);
  return ok;
}

// The CRC-32 of the rest of an open file, and its size.
bool CrcOf(int fd, std::uint32_t& crc, off_t& size) {
  uLong sum = crc32_z(0, nullptr, 0);
  size = 0;
  char buffer[1 << 16];
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) break;
    sum = crc32_z(sum, reinterpret_cast<const Bytef*>(buffer), static_cast<size_t>(n));
    // The length is counted from the bytes read, which lets Check notice a file whose size changed
    // since its fstat.
    size += n;
  }
  crc = static_cast<std::uint32_t>(sum);
  return true;
}

void MarkUsed(int folder, const std::string& name) {
  // The access time alone: an entry's modification time is what the copy
  // in the site keeps, so that a site's file stays unchanged.
  const struct timespec times[2] = {{0, UTIME_NOW}, {0, UTIME_OMIT}};
  // The result is ignored: Use also passes the name of a check that may not exist, and a failed
  // mark only leaves the entry looking older.
  utimensat(folder, name.c_str(), times, AT_SYMLINK_NOFOLLOW);
}

}  // namespace

std::string HashText(const std::string& text) {
  return QCryptographicHash::hash(QByteArray::fromStdString(text), kHash).toHex().toStdString();
}

std::string CMediaCache::DefaultFolder() {
  const char* xdg = std::getenv("XDG_CACHE_HOME");
  // A relative XDG_CACHE_HOME is ignored, as the XDG rules ask. With HOME unset or empty too, the
  // result is ./.cache/lumora, below the working directory.
  if (xdg && *xdg == '/') return std::string(xdg) + "/lumora";
  const char* home = std::getenv("HOME");
  return std::string(home && *home ? home : ".") + "/.cache/lumora";
}

bool CMediaCache::Open(const std::string& folder, std::string& error) {
  std::error_code ec;
  // Both sides are made absolute and normalised, so another spelling of the default folder, such
  // as one with /./ in it, still counts as the default.
  const bool isDefault = fs::absolute(folder, ec).lexically_normal() ==
                         fs::absolute(DefaultFolder(), ec).lexically_normal();
  return folder_.Open(folder, isDefault, error);
}

bool CMediaCache::OpenToRead(const std::string& folder, std::string& error) {
  readOnly_ = true;
  return folder_.OpenExisting(folder, error);
}

// Needs a folder path that ends in a slash, as EntryPath does. With the base /c/, the path
// /c/ab.m4a gives ab.m4a in top(), /c/sources/ab gives ab in sources(), and /c/x/ab or /c/ alone
// gives -1.
int CMediaCache::Locate(const std::string& path, std::string& name) const {
  const std::string& base = folder_.path();
  if (path.compare(0, base.size(), base) != 0) return -1;
  name = path.substr(base.size());
  const std::string sources = kSourcesFolder;
  int folder = folder_.top();
  if (name.compare(0, sources.size(), sources) == 0) {
    name.erase(0, sources.size());
    folder = folder_.sources();
  }
  return name.empty() || name.find('/') != std::string::npos ? -1 : folder;
}

std::string CMediaCache::ContentHash(const std::string& path, const struct stat& info) {
  // Any change to these fields gives another memo name, so an old memo is never corrected, only
  // left to age. The change time is included because a program can set a modification time back,
  // but not that one.
  const std::string identity =
      path + '\n' + std::to_string(info.st_dev) + ' ' + std::to_string(info.st_ino) + ' ' +
      std::to_string(info.st_size) + ' ' + std::to_string(info.st_mtim.tv_sec) + '.' +
      std::to_string(info.st_mtim.tv_nsec) + ' ' + std::to_string(info.st_ctim.tv_sec) + '.' +
      std::to_string(info.st_ctim.tv_nsec);
  const std::string memo = folder() + kSourcesFolder + HashText(identity);
  std::vector<std::string> lines;
  // A 256-bit digest is 64 hex digits. A first line of any other length counts as no memo, and the
  // file is hashed again.
  if (ReadMemo(memo, lines, 1) && lines[0].size() == 64) return lines[0];
  QFile file(QString::fromStdString(path));
  QCryptographicHash hash(kHash);
  if (!file.open(QIODevice::ReadOnly) || !hash.addData(&file)) return {};
  const std::string digest = hash.result().toHex().toStdString();
  std::string ignored;
  // A memo that cannot be stored costs only another hashing next time, so the error is dropped.
  Store(memo, digest + '\n', ignored);
  return digest;
}

std::string CMediaCache::EntryPath(const std::string& key, const std::string& extension) const {
  return folder() + key + extension;
}

bool CMediaCache::Use(const std::string& path) const {
  std::string name;
  const int folder = Locate(path, name);
  struct stat info;
  // Without following links, the status is that of the link itself, which is not a regular file
  // and so is refused.
  if (folder < 0 || fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 ||
      !S_ISREG(info.st_mode)) {
    return false;
  }
  if (readOnly_) return true;
  MarkUsed(folder, name);
  MarkUsed(folder, name + kCheckEnding);  // a published entry's check ages with it
  return true;
}

bool CMediaCache::ReadMemo(const std::string& path, std::vector<std::string>& lines,
                           size_t count) const {
  std::string name;
  const int folder = Locate(path, name);
  std::string text;
  if (folder < 0 || !ReadSmall(folder, name, text)) return false;
  if (!readOnly_) MarkUsed(folder, name);
  std::istringstream stream(text);
  std::string line;
  lines.clear();
  while (lines.size() < count && std::getline(stream, line)) lines.push_back(line);
  // Lines beyond count are ignored, while too few is a failure that leaves the ones found in
  // lines.
  return lines.size() == count;
}

bool CMediaCache::ReadText(const std::string& path, std::string& text) const {
  std::string name;
  const int folder = Locate(path, name);
  if (folder < 0 || !ReadSmall(folder, name, text, kMaxIndexSize)) return false;
  if (!readOnly_) MarkUsed(folder, name);
  return true;
}

bool CMediaCache::Store(const std::string& path, const std::string& bytes,
                        std::string& error) const {
  // A dry run is told that the store succeeded, yet nothing is at path afterwards.
  if (readOnly_) return true;
  CCacheWrite file;
  std::string reason;
  if (!file.Create(*this, path, reason) || !file.Write(bytes, reason) ||
      !file.Commit(false, reason)) {
    error = "cannot write " + path + ": " + reason;
    return false;
  }
  return true;
}

bool CMediaCache::StoreEntry(const std::string& path, const std::string& bytes,
                             std::string& error) const {
  if (readOnly_) return true;
  CCacheWrite file;
  std::string reason;
  if (!file.Create(*this, path, reason) || !file.Write(bytes, reason) ||
      !file.Commit(true, reason)) {
    error = "cannot write " + path + ": " + reason;
    return false;
  }
  return true;
}

bool CMediaCache::Check(const std::string& path, const std::string& copy, struct stat& info) const {
  std::string name;
  const int folder = Locate(path, name);
  const int fd = folder < 0 ? -1 : OpenBelow(folder, name);
  if (fd < 0) return false;
  bool whole = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == geteuid();
  struct stat published;
  // The copy in the site keeps the entry's modification time, so equal size and time to the
  // nanosecond mean it was made from this entry. An empty copy path makes lstat fail, which leads
  // to the full check.
  if (whole && lstat(copy.c_str(), &published) == 0 && S_ISREG(published.st_mode) &&
      published.st_size == info.st_size && published.st_mtim.tv_sec == info.st_mtim.tv_sec &&
      published.st_mtim.tv_nsec == info.st_mtim.tv_nsec) {
    close(fd);
    return true;
  }
  std::string check;
  whole = whole && ReadSmall(folder, name + kCheckEnding, check) &&
          check.compare(0, std::strlen(kCheckHeader), kCheckHeader) == 0;
  if (whole) {
    std::istringstream fields(check.substr(std::strlen(kCheckHeader)));
    long long size = -1;
    std::uint32_t crc = 0;
    std::uint32_t actual = 0;
    off_t length = 0;
    // The recorded size is compared first, so an entry cut from 13 bytes to 3 is rejected before
    // any of it is read.
    whole = (fields >> size >> crc) && size == info.st_size && CrcOf(fd, actual, length) &&
            length == info.st_size && actual == crc;
  }
  close(fd);
  return whole;
}

CCacheWrite::~CCacheWrite() { Unlock(); }

void CCacheWrite::Unlock() {
  if (lock_ >= 0) close(lock_);
  lock_ = -1;
}

bool CCacheWrite::Create(const CMediaCache& cache, const std::string& path, std::string& reason) {
  cache_ = &cache;
  path_ = path;
  // A clean-up that finds the file before it is locked may remove it; the
  // lock is then on a file no longer there, and the write starts again.
  for (int attempt = 0; attempt < 4; ++attempt) {
    Unlock();
    if (!file_.Create(path, reason)) return false;
    // This second descriptor carries the lock, and Commit reads the bytes back through it.
    lock_ = open(file_.temp_path().c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    struct stat made;
    struct stat locked;
    struct stat named;
    // Once the lock is held, made and locked being one file shows that the right file was opened,
    // and named being the same shows that the name still leads to it.
    if (lock_ >= 0 && flock(lock_, LOCK_EX) == 0 && fstat(file_.fd(), &made) == 0 &&
        fstat(lock_, &locked) == 0 && lstat(file_.temp_path().c_str(), &named) == 0 &&
        made.st_ino == locked.st_ino && made.st_dev == locked.st_dev &&
        named.st_ino == locked.st_ino && named.st_dev == locked.st_dev) {
      return true;
    }
  }
  Unlock();
  reason = "its temporary file was removed while it was being made";
  return false;
}

bool CCacheWrite::Write(const std::string& bytes, std::string& reason) {
  return file_.Write(bytes.data(), bytes.size(), reason);
}

bool CCacheWrite::Commit(bool checked, std::string& reason) {
  if (checked) {
    // The check from the bytes on the disk, whoever wrote them, before the
    // entry can be found.
    std::uint32_t crc = 0;
    off_t size = 0;
    if (lseek(lock_, 0, SEEK_SET) != 0 || !CrcOf(lock_, crc, size)) {
      reason = std::strerror(errno);
      Unlock();
      return false;
    }
    CCacheWrite check;
    // The inner write passes false, which ends the recursion. If the process dies between the two
    // commits, the new check stands beside no entry or an older one, and an older one with other
    // bytes fails the CRC.
    if (!check.Create(*cache_, path_ + kCheckEnding, reason) ||
        !check.Write(
            std::string(kCheckHeader) + std::to_string(size) + ' ' + std::to_string(crc) + '\n',
            reason) ||
        !check.Commit(false, reason)) {
      Unlock();
      return false;
    }
  }
  // The lock is released only after this; released earlier, the temporary file would look
  // abandoned to a clean-up.
  const bool committed = file_.Commit(reason);
  Unlock();
  return committed;
}
