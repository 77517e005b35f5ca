#include "host/library/cover_store.h"

#include <sys/stat.h>

#include <QCryptographicHash>
#include <algorithm>
#include <system_error>

#include "host/project/pending_file.h"
#include "host/publish/folders_below.h"
#include "host/text/text_args.h"

namespace fs = std::filesystem;

CoverStore::CoverStore(fs::path projectFolder)
    : projectFolder_(std::move(projectFolder)), folder_(projectFolder_ / kCoversFolder) {}

bool CoverStore::Store(std::string_view bytes, std::string_view mime, std::string& stored,
                       std::string& error) {
  stored.clear();
  std::string name = CoverFileName(bytes, mime);
  if (name.empty()) return true;
  const std::string path = std::string(kCoversFolder) + "/" + name;
  if (!known_.insert(name).second) {
    stored = path;
    return true;
  }
  fs::path file = folder_ / name;
  // The folder's name is the project's: a link there must not lead the
  // covers out of the project's folder, neither for writing nor for use.
  if (!folderReady_ && !PrepareFoldersBelow(projectFolder_, {kCoversFolder}, "remove it", error)) {
    known_.erase(name);
    error = "cannot write the cover " + file.generic_string() + ": " + error;
    return false;
  }
  folderReady_ = true;
  std::error_code ec;
  // The same name is the same bytes: a cover of an earlier import stays. A
  // link of that name is none of ours, whatever it leads to.
  if (!fs::is_regular_file(fs::symlink_status(file, ec)) ||
      fs::file_size(file, ec) != bytes.size()) {
    if (!Write(file, bytes, error)) {
      known_.erase(name);
      error = "cannot write the cover " + file.generic_string() + ": " + error;
      return false;
    }
    written_.push_back(file);
  }
  stored = path;
  return true;
}

bool CoverStore::Write(const fs::path& file, std::string_view bytes, std::string& error) {
  // Under an unpredictable name, created exclusively: nothing planted in
  // the folder is written through or waited on.
  PendingFile pending;
  if (!pending.Create(file.string(), error)) return false;
  const mode_t mask = umask(0);
  umask(mask);
  fchmod(pending.fd(), 0666 & ~mask);
  return pending.Write(bytes.data(), bytes.size(), error) && pending.Commit(error);
}

void CoverStore::RemoveWritten() {
  std::error_code ec;
  for (const fs::path& file : written_) fs::remove(file, ec);
  written_.clear();
}

std::string CoverFileName(std::string_view bytes, std::string_view mime) {
  const std::string type = AsciiLower(std::string(mime));
  const char* ext = nullptr;
  if (type == "image/jpeg" || type == "image/jpg")
    ext = "jpg";
  else if (type == "image/png")
    ext = "png";
  else if (type == "image/gif")
    ext = "gif";
  else if (type == "image/webp")
    ext = "webp";
  else if (bytes.substr(0, 3) == "\xFF\xD8\xFF")
    ext = "jpg";
  else if (bytes.substr(0, 8) == "\x89PNG\r\n\x1A\n")
    ext = "png";
  else if (bytes.substr(0, 4) == "GIF8")
    ext = "gif";
  else if (bytes.size() >= 12 && bytes.substr(0, 4) == "RIFF" && bytes.substr(8, 4) == "WEBP") {
    ext = "webp";
  }
  if (!ext || bytes.empty()) return {};
  QByteArray hash = QCryptographicHash::hash(
      QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size())),
      QCryptographicHash::Sha256);
  // 128 bits name a picture as surely as the whole hash, in a shorter name.
  return hash.left(16).toHex().toStdString() + "." + ext;
}
