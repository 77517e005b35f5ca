#include "host/library/track_import.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <map>
#include <set>
#include <system_error>

#include "host/library/audio_tags.h"
#include "host/library/cover_store.h"
#include "host/library/m3u_reader.h"
#include "host/library/name_order.h"
#include "host/project/project_limits.h"
#include "host/project/project_paths.h"
#include "host/text/text_args.h"
#include "platform/cstring.h"
#include "platform/text_helpers.h"

namespace fs = std::filesystem;

namespace {

// One track to be, in the order the inputs give.
struct Candidate {
  fs::path path;          // local file, from the current folder; empty for a URL
  std::string url;        // a URL kept as it is
  std::string listTitle;  // the playlist's #EXTINF title
  bool missing = false;   // a playlist entry naming no file
  AudioReadResult read = AudioReadResult::kOk;
  AudioTags tags;
};

// Files that sit beside music and are passed over quietly in a folder.
bool IsCompanionFile(const fs::path& path) {
  static const std::set<std::string> kCompanions = {
      "jpg", "jpeg", "png", "gif", "webp", "bmp", "svg", "tif",     "tiff", "ico", "m3u", "m3u8",
      "pls", "cue",  "txt", "nfo", "log",  "sfv", "md5", "accurip", "pdf",  "db",  "ini"};
  std::string ext = AsciiLower(path.extension().string());
  if (!ext.empty()) ext.erase(0, 1);
  return kCompanions.count(ext) != 0;
}

bool IsPlaylist(const fs::path& path) {
  const std::string ext = AsciiLower(path.extension().string());
  return ext == ".m3u" || ext == ".m3u8";
}

bool IsValidUtf8(const std::string& text) { return CString::FromUtf8(text).ToUtf8() == text; }

// Why a file that is not a regular one is passed over.
constexpr const char* kNotRegular = "not a regular file";

enum class ReadOutcome { kRead, kNotRegular, kFailed };

// Only a regular file is read, and it is opened without blocking: a FIFO
// would wait for a writer, and a pipe or a device for data, while the import
// holds the project's lock.
ReadOutcome ReadWholeFile(const fs::path& path, std::string& bytes) {
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return ReadOutcome::kFailed;
  struct stat info;
  ReadOutcome outcome = ReadOutcome::kRead;
  if (fstat(fd, &info) != 0) {
    outcome = ReadOutcome::kFailed;
  } else if (!S_ISREG(info.st_mode)) {
    outcome = ReadOutcome::kNotRegular;
  }
  char buffer[1 << 16];
  while (outcome == ReadOutcome::kRead) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) outcome = ReadOutcome::kFailed;
    if (n <= 0) break;
    bytes.append(buffer, static_cast<size_t>(n));
  }
  close(fd);
  return outcome;
}

// One file however its path is written: the device and inode of a file that
// exists, so another path or a link to it is the same; else its absolute
// path made normal.
std::string FileIdentity(const fs::path& path) {
  struct stat info;
  if (stat(path.c_str(), &info) == 0) {
    return "inode " + std::to_string(info.st_dev) + ":" + std::to_string(info.st_ino);
  }
  std::error_code ec;
  return "path " + fs::absolute(path, ec).lexically_normal().string();
}

// An album is its tag in one folder.
using Album = std::pair<fs::path, std::string>;

Album AlbumOf(const Candidate& c) {
  std::error_code ec;
  return {fs::absolute(c.path.parent_path(), ec).lexically_normal(), c.tags.album};
}

// The text after the last "/" and before the query, without its extension.
std::string UrlStem(const std::string& url) {
  std::string path = url.substr(0, url.find_first_of("?#"));
  while (!path.empty() && path.back() == '/') path.pop_back();
  std::string name = path.substr(path.find_last_of('/') + 1);
  size_t dot = name.rfind('.');
  return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

class Importer {
 public:
  Importer(const std::string& projectPath, const ImportOptions& options, ImportResult& result)
      : projectPath_(projectPath),
        options_(options),
        result_(result),
        covers_(ProjectFolder(projectPath)) {}

  bool Collect(const std::string& input, std::string& error);
  void ReadTags(const ImportProgress& progress);
  bool Build(std::string& error);
  const CoverStore& covers() const { return covers_; }

 private:
  void Walk(const fs::path& folder);
  void AddPlaylist(const fs::path& playlist);
  void Warn(const std::string& line) { result_.warnings.push_back(line); }
  void Skip(const fs::path& path, const std::string& why) {
    Warn("skipped " + path.generic_string() + ": " + why);
    ++result_.skipped;
  }
  std::string Clean(std::string text, const char* what, const std::string& source);
  bool IsRepeat(const fs::path& path);
  void FindAlbumPictures();
  bool CoverFor(const Candidate& c, std::string& cover, std::string& error);
  std::string FolderCover(const fs::path& folder);

  const std::string& projectPath_;
  const ImportOptions& options_;
  ImportResult& result_;
  NameOrder order_;
  std::vector<Candidate> candidates_;
  // Ranges of candidates_ that one folder's files fill, sorted after reading.
  std::vector<std::pair<size_t, size_t>> folderRanges_;
  std::map<fs::path, std::string> folderCovers_;
  // Each album's picture: the first one met.
  std::map<Album, const Candidate*> albumPictures_;
  // The identities of the playlist's files and of those added so far.
  std::set<std::string> inPlaylist_;
  CoverStore covers_;
};

bool Importer::Collect(const std::string& input, std::string& error) {
  if (IsUrlUtf8(input)) {
    Candidate c;
    c.url = input;
    candidates_.push_back(std::move(c));
    return true;
  }
  fs::path path(input);
  std::error_code ec;
  fs::file_status status = fs::status(path, ec);
  if (!fs::exists(status)) {
    error = input + ": no such file or folder";
    return false;
  }
  if (fs::is_directory(status)) {
    Walk(path);
  } else if (IsPlaylist(path)) {
    AddPlaylist(path);
  } else {
    Candidate c;
    c.path = path;
    candidates_.push_back(std::move(c));
  }
  return true;
}

void Importer::Walk(const fs::path& folder) {
  std::vector<fs::path> files, folders;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const fs::path& entry = it->path();
    if (entry.filename().string()[0] == '.') continue;
    std::error_code kind;
    // A linked folder is not followed, so a link to a parent cannot loop.
    if (it->is_directory(kind) && !it->is_symlink(kind)) {
      folders.push_back(entry);
    } else if (it->is_regular_file(kind) && !IsCompanionFile(entry)) {
      files.push_back(entry);
    }
  }
  if (ec) {
    Skip(folder, "the folder cannot be read");
    return;
  }
  size_t begin = candidates_.size();
  for (const fs::path& file : files) {
    Candidate c;
    c.path = file;
    candidates_.push_back(std::move(c));
  }
  if (candidates_.size() - begin > 1) folderRanges_.push_back({begin, candidates_.size()});
  std::sort(folders.begin(), folders.end(), [this](const fs::path& a, const fs::path& b) {
    return order_.Less(a.filename().string(), b.filename().string());
  });
  for (const fs::path& sub : folders) Walk(sub);
}

void Importer::AddPlaylist(const fs::path& playlist) {
  std::string bytes;
  const ReadOutcome read = ReadWholeFile(playlist, bytes);
  if (read != ReadOutcome::kRead) {
    Skip(playlist, read == ReadOutcome::kNotRegular ? kNotRegular : "the playlist cannot be read");
    return;
  }
  for (const M3uEntry& entry : ParseM3u(bytes)) {
    Candidate c;
    c.listTitle = entry.title;
    if (IsUrlUtf8(entry.location)) {
      c.url = entry.location;
    } else {
      std::string native = entry.location;
      std::replace(native.begin(), native.end(), '\\', '/');
      fs::path path(native);
      c.path = path.is_absolute() ? path : playlist.parent_path() / path;
      std::error_code ec;
      c.missing = !fs::exists(c.path, ec);
      if (!c.missing && IsPlaylist(c.path)) {
        Skip(c.path, "a playlist inside a playlist is not followed");
        continue;
      }
    }
    candidates_.push_back(std::move(c));
  }
}

void Importer::ReadTags(const ImportProgress& progress) {
  size_t total = 0;
  for (const Candidate& c : candidates_) total += !c.path.empty() && !c.missing;
  size_t done = 0;
  for (Candidate& c : candidates_) {
    if (c.path.empty() || c.missing) continue;
    c.read = ReadAudioTags(c.path.string(), c.tags);
    if (progress) progress(++done, total);
  }
  // Album, then disc, then track number, then name; a file that gives no
  // album or no number comes after those that do, so several albums in one
  // folder each stay together.
  auto key = [](const Candidate& c) {
    return std::pair{c.tags.disc ? c.tags.disc : 1, c.tags.track ? c.tags.track : 1 << 30};
  };
  auto before = [&](const Candidate& a, const Candidate& b) {
    const std::string &albumA = a.tags.album, &albumB = b.tags.album;
    if (albumA.empty() != albumB.empty()) return albumB.empty();
    if (albumA != albumB) return order_.Less(albumA, albumB);
    if (key(a) != key(b)) return key(a) < key(b);
    // Stems first, so "Intro.ogg" comes before "Intro 2.ogg".
    std::string sa = a.path.stem().string(), sb = b.path.stem().string();
    if (sa != sb) return order_.Less(sa, sb);
    return order_.Less(a.path.filename().string(), b.path.filename().string());
  };
  for (auto [begin, end] : folderRanges_) {
    std::stable_sort(candidates_.begin() + static_cast<std::ptrdiff_t>(begin),
                     candidates_.begin() + static_cast<std::ptrdiff_t>(end), before);
  }
}

// A "|" would split the track's fields.
std::string Importer::Clean(std::string text, const char* what, const std::string& source) {
  // A tag may hold line breaks and tabs; a track's field is one line.
  std::replace_if(
      text.begin(), text.end(), [](char c) { return c >= 0 && c < 0x20; }, ' ');
  // Characters counted by their first bytes, so a cut never splits one.
  size_t characters = 0, end = text.size();
  for (size_t i = 0; i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
    if (characters++ == kMaxImportedTextLength) end = i;
  }
  if (end < text.size()) {
    text.resize(end);
    Warn(source + ": the " + what + " is " + std::to_string(characters) +
         " characters long; kept its first " + std::to_string(kMaxImportedTextLength));
  }
  if (text.find('|') == std::string::npos) return text;
  std::replace(text.begin(), text.end(), '|', '/');
  Warn(source + ": '|' in the " + what + " replaced with '/' (\"" + text + "\")");
  return text;
}

std::string Importer::FolderCover(const fs::path& folder) {
  auto found = folderCovers_.find(folder);
  if (found != folderCovers_.end()) return found->second;
  static const char* const kNames[] = {"cover.jpg", "folder.jpg", "cover.png"};
  fs::path best;
  int rank = 3;
  std::error_code ec;
  // Names compared without case: a folder copied from Windows says Folder.jpg.
  for (fs::directory_iterator it(folder.empty() ? "." : folder, ec), end; !ec && it != end;
       it.increment(ec)) {
    const std::string name = AsciiLower(it->path().filename().string());
    for (int i = 0; i < rank; ++i) {
      std::error_code kind;
      if (name == kNames[i] && it->is_regular_file(kind)) {
        best = it->path();
        rank = i;
      }
    }
  }
  std::string stored;
  if (!best.empty()) {
    stored = PathForProject(projectPath_, best);
    if (stored.find('|') != std::string::npos || !IsValidUtf8(stored)) stored.clear();
  }
  folderCovers_[folder] = stored;
  return stored;
}

bool Importer::IsRepeat(const fs::path& path) {
  return !options_.allowDuplicates && !inPlaylist_.insert(FileIdentity(path)).second;
}

// Players show an album's art on every track of it, also on those that do
// not carry it themselves.
void Importer::FindAlbumPictures() {
  for (const Candidate& c : candidates_) {
    if (!c.tags.album.empty() && !c.tags.picture.empty()) albumPictures_.emplace(AlbumOf(c), &c);
  }
}

bool Importer::CoverFor(const Candidate& c, std::string& cover, std::string& error) {
  cover.clear();
  const Candidate* source = &c;
  if (c.tags.picture.empty() && !c.tags.album.empty()) {
    auto album = albumPictures_.find(AlbumOf(c));
    if (album != albumPictures_.end()) source = album->second;
  }
  if (!source->tags.picture.empty() &&
      !covers_.Store(source->tags.picture, source->tags.pictureMime, cover, error)) {
    return false;
  }
  if (cover.empty()) cover = FolderCover(c.path.parent_path());
  return true;
}

bool Importer::Build(std::string& error) {
  for (const std::string& media : options_.existingMedia) {
    if (!media.empty() && !IsUrlUtf8(media)) {
      inPlaylist_.insert(FileIdentity(ResolveProjectPath(projectPath_, media)));
    }
  }
  FindAlbumPictures();
  for (const Candidate& c : candidates_) {
    TrackFields track;
    std::string source = c.url.empty() ? c.path.generic_string() : c.url;
    if (!c.url.empty()) {
      if (c.url.find('|') != std::string::npos) {
        Skip(c.url, "a URL with '|' cannot be kept in a track");
        continue;
      }
      track.media = CString::FromUtf8(c.url);
      track.title = CString::FromUtf8(
          Clean(c.listTitle.empty() ? UrlStem(c.url) : c.listTitle, "title", source));
      result_.tracks.push_back(track);
      continue;
    }
    if (c.read == AudioReadResult::kNotRegular) {
      Skip(c.path, kNotRegular);
      continue;
    }
    if (c.read == AudioReadResult::kNotAudio) {
      Skip(c.path, "not an audio file");
      continue;
    }
    if (c.read == AudioReadResult::kUnreadable) {
      Skip(c.path, c.tags.why.empty()
                       ? "cannot be read as audio (unreadable, damaged or of an unknown kind)"
                       : "cannot be read as audio: " + c.tags.why);
      continue;
    }
    std::string media = PathForProject(projectPath_, c.path);
    if (!IsValidUtf8(media)) {
      Skip(c.path, "the file name is not valid UTF-8");
      continue;
    }
    if (media.find('|') != std::string::npos) {
      Skip(c.path, "a path with '|' cannot be kept in a track");
      continue;
    }
    if (c.missing && !options_.keepMissing) {
      Skip(c.path, "no such file (--keep-missing adds it)");
      continue;
    }
    if (IsRepeat(c.path)) {
      ++result_.duplicates;
      continue;
    }
    if (c.missing) Warn(source + " does not exist; added as the playlist names it");
    std::string title = !c.tags.title.empty()  ? c.tags.title
                        : !c.listTitle.empty() ? c.listTitle
                                               : c.path.stem().string();
    if (c.tags.oversizePicture) {
      Warn(source + ": the embedded picture is larger than " +
           std::to_string(kMaxCoverBytes >> 20) + " MB (" + std::to_string(c.tags.oversizePicture) +
           " bytes); not used");
    }
    std::string cover;
    if (!c.missing && !CoverFor(c, cover, error)) {
      covers_.RemoveWritten();
      return false;
    }
    track.media = CString::FromUtf8(media);
    track.title = CString::FromUtf8(Clean(title, "title", source));
    track.artist = CString::FromUtf8(Clean(c.tags.artist, "artist", source));
    track.genre = CString::FromUtf8(Clean(c.tags.genre, "genre", source));
    track.cover = CString::FromUtf8(cover);
    result_.tracks.push_back(track);
  }
  return true;
}

}  // namespace

bool ImportTracks(const std::vector<std::string>& inputs, const std::string& projectPath,
                  const ImportProgress& progress, ImportResult& result, std::string& error,
                  const ImportOptions& options) {
  result = ImportResult();
  Importer importer(projectPath, options, result);
  for (const std::string& input : inputs) {
    if (!importer.Collect(input, error)) return false;
  }
  importer.ReadTags(progress);
  if (!importer.Build(error)) return false;
  result.coversWritten = importer.covers().written();
  if (result.tracks.empty() && !result.duplicates) {
    error = result.skipped ? "no track to import: every file was skipped"
                           : "no audio files found to import";
    return false;
  }
  return true;
}

void RemoveWrittenCovers(const ImportResult& result) {
  std::error_code ec;
  for (const fs::path& file : result.coversWritten) fs::remove(file, ec);
}
