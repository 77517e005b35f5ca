/*
 * Turns a list of written files into checked text and back, and uses it to decide which files may
 * be removed. Encoder and decoder share one layout: header, entry lines, then a closing line with
 * a count and a CRC. ReadManifest refuses a file of the wrong kind or size before decoding it.
 * EntryOf records a file's size and time, and the later checks compare the file with that record
 * through CFoldersBeneath, which has to open the entry's path before IsAsWritten looks at it.
 */
#include "host/publish/site_manifest.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>
#include <system_error>

#include "host/project/project_file.h"
#include "host/project/test_hook.h"
#include "host/publish/folder_descriptors.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kHeader = "lumora publish manifest 1\n";
// Far beyond any site; a larger file is no manifest of ours.
constexpr std::uintmax_t kMaxManifestSize = 64u << 20;

std::uint32_t TextCrc(const std::string& text, size_t size) {
  return Crc32(reinterpret_cast<const std::uint8_t*>(text.data()), size);
}

// A path an entry may hold: relative, of plain names, no "." or "..".
bool IsPlainRelative(const std::string& path) {
  if (path.empty() || path.front() == '/' || path.back() == '/') return false;
  size_t start = 0;
  // Refuses an empty name between two slashes too, as in "a//b". For "a/b" it checks "a" from 0
  // and "b" from 2, then ends with start at 4, past the size of 3.
  while (start <= path.size()) {
    size_t slash = path.find('/', start);
    if (slash == std::string::npos) slash = path.size();
    const std::string name = path.substr(start, slash - start);
    if (name.empty() || name == "." || name == "..") return false;
    start = slash + 1;
  }
  // A newline in a path would split its entry into two lines when the manifest is decoded.
  return path.find('\n') == std::string::npos && path.find('\0') == std::string::npos;
}

}  // namespace

std::string EncodeManifest(const std::vector<ManifestEntry>& entries) {
  std::string text = kHeader;
  for (const ManifestEntry& entry : entries) {
    text += std::to_string(entry.size) + ' ' + std::to_string(entry.seconds) + ' ' +
            std::to_string(entry.nanoseconds) + ' ' + entry.path + '\n';
  }
  // Taken before the closing line is added, so it covers the header and the entries; the decoder
  // sums the same bytes.
  const std::uint32_t crc = TextCrc(text, text.size());
  return text + "end " + std::to_string(entries.size()) + ' ' + std::to_string(crc) + '\n';
}

bool DecodeManifest(const std::string& text, std::vector<ManifestEntry>& entries,
                    std::string& problem) {
  entries.clear();
  const std::string header = kHeader;
  if (text.compare(0, header.size(), header) != 0) {
    problem = "it is not a manifest this lumora writes";
    return false;
  }
  // The closing line: "end COUNT CRC\n", after the last newline but one.
  if (text.empty() || text.back() != '\n') {
    problem = "it is cut short";
    return false;
  }
  // The header has matched, so size() - 2 cannot wrap. With no entries the newline found is the
  // header's own and last + 1 equals the header's size; a header alone has no earlier newline and
  // is refused.
  const size_t last = text.rfind('\n', text.size() - 2);
  if (last == std::string::npos || last + 1 < header.size()) {
    problem = "it is cut short";
    return false;
  }
  std::istringstream closing(text.substr(last + 1));
  std::string word;
  size_t count = 0;
  std::uint32_t crc = 0;
  if (!(closing >> word >> count >> crc) || word != "end" || crc != TextCrc(text, last + 1)) {
    problem = "it is damaged (its check does not match)";
    return false;
  }
  std::istringstream lines(text.substr(header.size(), last + 1 - header.size()));
  std::string line;
  while (std::getline(lines, line)) {
    ManifestEntry entry;
    std::istringstream fields(line);
    long long size = -1;
    // get() takes just the one separating space, so the getline below keeps a path's own spaces,
    // leading ones included. The size is read as a signed number so that a negative one is seen
    // and refused.
    if (!(fields >> size >> entry.seconds >> entry.nanoseconds) || fields.get() != ' ' ||
        size < 0) {
      problem = "it is damaged (a line is not an entry)";
      return false;
    }
    entry.size = static_cast<off_t>(size);
    std::getline(fields, entry.path);
    if (!IsPlainRelative(entry.path)) {
      problem = "it is damaged (an entry names no file inside the site)";
      return false;
    }
    entries.push_back(std::move(entry));
  }
  if (entries.size() != count) {
    problem = "it is damaged (it counts another number of entries)";
    entries.clear();
    return false;
  }
  return true;
}

bool ReadManifest(const fs::path& outFolder, std::vector<ManifestEntry>& entries,
                  std::string& problem) {
  problem.clear();
  entries.clear();
  const fs::path path = outFolder / kManifestName;
  struct stat info;
  // lstat looks at a link itself, so a manifest that is a link fails the regular-file test below.
  // A failure here leaves problem empty, the sign that there is no manifest.
  if (lstat(path.c_str(), &info) != 0) return false;
  if (!S_ISREG(info.st_mode) || static_cast<std::uintmax_t>(info.st_size) > kMaxManifestSize) {
    problem = "it is not a file lumora writes";
    return false;
  }
  std::ifstream file(path, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (!file && !file.eof()) {
    problem = "it cannot be read";
    return false;
  }
  return DecodeManifest(text, entries, problem);
}

bool EntryOf(const fs::path& outFolder, const std::string& relative, ManifestEntry& entry) {
  struct stat info;
  if (lstat((outFolder / relative).c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  // The nanoseconds let a rewrite of the same size within the same second still show as a change.
  entry = {relative, info.st_size, static_cast<std::int64_t>(info.st_mtim.tv_sec),
           info.st_mtim.tv_nsec};
  return true;
}

namespace {

// Whether the file at folders is the entry's as written: a regular file (no
// link) of its size and modification time.
bool IsAsWritten(const CFoldersBeneath& folders, const ManifestEntry& entry) {
  struct stat info;
  return fstatat(folders.folder(), folders.name(), &info, AT_SYMLINK_NOFOLLOW) == 0 &&
         S_ISREG(info.st_mode) && info.st_size == entry.size &&
         info.st_mtim.tv_sec == entry.seconds && info.st_mtim.tv_nsec == entry.nanoseconds;
}

}  // namespace

bool StillAsWritten(const fs::path& outFolder, const ManifestEntry& entry) {
  CFoldersBeneath folders;
  // The order matters: && stops at a path that is not plain, so Open is not handed one with ".."
  // in it.
  return IsPlainRelative(entry.path) && folders.Open(outFolder.string(), entry.path) &&
         IsAsWritten(folders, entry);
}

Removal RemoveIfStillAsWritten(const fs::path& outFolder, const ManifestEntry& entry) {
  CFoldersBeneath folders;
  if (!IsPlainRelative(entry.path) || !folders.Open(outFolder.string(), entry.path) ||
      !IsAsWritten(folders, entry)) {
    return Removal::kNotAsWritten;
  }
  TestHook("clean-checked");
  if (unlinkat(folders.folder(), folders.name(), 0) != 0) return Removal::kFailed;
  folders.RemoveEmptied();
  return Removal::kRemoved;
}

bool NotWrittenByLumora(const std::filesystem::path& outFolder, const std::filesystem::path& path) {
  std::error_code ec;
  // symlink_status does not follow a link, so a link that leads nowhere still counts as something
  // standing there.
  if (!std::filesystem::exists(std::filesystem::symlink_status(path, ec))) return false;
  std::vector<ManifestEntry> written;
  std::string problem;
  // Without a usable manifest nothing shows that a publish wrote what stands here, so it counts as
  // foreign.
  if (!ReadManifest(outFolder, written, problem)) return true;
  const std::string name = path.lexically_relative(outFolder).generic_string();
  // For "/site" and "/site/a/b.html" the name is "a/b.html". A matching name is not enough: a
  // listed file that was changed since counts as not written by lumora.
  return std::none_of(written.begin(), written.end(), [&](const ManifestEntry& entry) {
    return entry.path == name && StillAsWritten(outFolder, entry);
  });
}
