#include "host/publish/media_cache.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QFile>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "host/project/pending_file.h"

namespace fs = std::filesystem;

namespace {

constexpr QCryptographicHash::Algorithm kHash = QCryptographicHash::Blake2b_256;
constexpr const char* kSourcesFolder = "sources/";
// A temporary file this old belongs to a write that was killed.
constexpr std::time_t kStaleTemporary = 24 * 3600;

}  // namespace

std::string HashText(const std::string& text) {
  return QCryptographicHash::hash(QByteArray::fromStdString(text), kHash).toHex().toStdString();
}

std::string CMediaCache::DefaultFolder() {
  const char* xdg = std::getenv("XDG_CACHE_HOME");
  if (xdg && *xdg == '/') return std::string(xdg) + "/lumora";
  const char* home = std::getenv("HOME");
  return std::string(home && *home ? home : ".") + "/.cache/lumora";
}

bool CMediaCache::Open(const std::string& folder, std::string& error) {
  std::error_code ec;
  fs::create_directories(fs::path(folder) / kSourcesFolder, ec);
  if (!fs::is_directory(fs::path(folder) / kSourcesFolder, ec)) {
    error = "cannot create the media cache " + folder + (ec ? ": " + ec.message() : "");
    return false;
  }
  folder_ = fs::absolute(folder, ec).lexically_normal().string();
  if (folder_.back() != '/') folder_ += '/';
  return true;
}

void CMediaCache::OpenToRead(const std::string& folder) {
  std::error_code ec;
  folder_ = fs::absolute(folder, ec).lexically_normal().string();
  if (folder_.empty() || folder_.back() != '/') folder_ += '/';
  readOnly_ = true;
}

std::string CMediaCache::ContentHash(const std::string& path, const struct stat& info) {
  const std::string identity =
      path + '\n' + std::to_string(info.st_dev) + ' ' + std::to_string(info.st_ino) + ' ' +
      std::to_string(info.st_size) + ' ' + std::to_string(info.st_mtim.tv_sec) + '.' +
      std::to_string(info.st_mtim.tv_nsec) + ' ' + std::to_string(info.st_ctim.tv_sec) + '.' +
      std::to_string(info.st_ctim.tv_nsec);
  const std::string memo = folder_ + kSourcesFolder + HashText(identity);
  if (Use(memo)) {
    std::ifstream file(memo);
    std::string hash;
    if (std::getline(file, hash) && hash.size() == 64) return hash;
  }
  QFile file(QString::fromStdString(path));
  QCryptographicHash hash(kHash);
  if (!file.open(QIODevice::ReadOnly) || !hash.addData(&file)) return {};
  const std::string digest = hash.result().toHex().toStdString();
  std::string ignored;
  Store(memo, digest + '\n', ignored);
  return digest;
}

std::string CMediaCache::EntryPath(const std::string& key, const std::string& extension) const {
  return folder_ + key + extension;
}

bool CMediaCache::Use(const std::string& path) const {
  // The access time alone: an entry's modification time is what the copy
  // in the site keeps, so that a site's file stays unchanged.
  if (readOnly_) return access(path.c_str(), F_OK) == 0;
  const struct timespec times[2] = {{0, UTIME_NOW}, {0, UTIME_OMIT}};
  return utimensat(AT_FDCWD, path.c_str(), times, 0) == 0;
}

bool CMediaCache::Store(const std::string& path, const std::string& bytes,
                        std::string& error) const {
  if (readOnly_) return true;
  PendingFile file;
  std::string reason;
  if (!file.Create(path, reason) || !file.Write(bytes.data(), bytes.size(), reason) ||
      !file.Commit(reason)) {
    error = "cannot write " + path + ": " + reason;
    return false;
  }
  return true;
}

int CMediaCache::Prune() const {
  const std::time_t now = std::time(nullptr);
  int removed = 0;
  for (const std::string& folder : {folder_, folder_ + kSourcesFolder}) {
    DIR* directory = opendir(folder.c_str());
    if (!directory) continue;
    const int fd = dirfd(directory);
    while (const dirent* entry = readdir(directory)) {
      struct stat info {};
      if (entry->d_name[0] == '.' || fstatat(fd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 ||
          S_ISDIR(info.st_mode)) {
        continue;
      }
      const bool temporary = std::strstr(entry->d_name, ".tmp-") != nullptr;
      const std::time_t used = temporary ? info.st_mtime : info.st_atime;
      const std::time_t limit = temporary ? kStaleTemporary : kUnusedDays * 24 * 3600;
      if (now - used > limit && unlinkat(fd, entry->d_name, 0) == 0) ++removed;
    }
    closedir(directory);
  }
  return removed;
}
