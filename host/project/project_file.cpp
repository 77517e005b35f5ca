#include "host/project/project_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "host/project/pending_file.h"
#include "host/project/project_limits.h"
#include "host/project/test_hook.h"
#include "platform/archive.h"

namespace {

constexpr char kMagic[8] = {'L', 'U', 'M', 'O', 'R', 'A', 'P', 'J'};
// The first version, the one that added the page's description and the
// one that added the site's address and sharing picture.
constexpr std::uint32_t kFirstVersion = 1;
constexpr std::uint32_t kDescriptionVersion = 2;
constexpr std::uint32_t kSiteVersion = 3;

std::uint32_t VersionFor(const ProjectPage& page) {
  if (!page.siteUrl.IsEmpty()) return kSiteVersion;
  return page.description.IsEmpty() ? kFirstVersion : kDescriptionVersion;
}

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8)
    out.push_back(static_cast<std::uint8_t>(value >> shift));
}

std::uint32_t GetU32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

std::string TooMany(std::size_t count, std::size_t limit, const char* what, const char* where) {
  return std::to_string(count) + " " + what + " (at most " + std::to_string(limit) + " per " +
         where + ")";
}

std::vector<std::uint8_t> EncodePage(const ProjectPage& page) {
  std::vector<std::uint8_t> bytes;
  CArchive ar(bytes, CArchive::store);
  ar << page.title;
  ar.WriteCount(static_cast<std::uint32_t>(page.breakpoints.size()));
  for (int width : page.breakpoints) ar << static_cast<std::int32_t>(width);
  ar.Store(page.publishRules);
  const std::uint32_t version = VersionFor(page);
  if (version >= kDescriptionVersion) ar << page.description;
  if (version >= kSiteVersion) ar << page.siteUrl << page.shareImage;
  return bytes;
}

// Throws CArchiveException for bytes that run out; a count over a limit is
// refused with a message before anything is allocated for it.
bool DecodePage(const std::uint8_t* bytes, std::size_t size, std::uint32_t version,
                ProjectPage& page, std::string& error) {
  CArchive ar(bytes, size);
  ar >> page.title;
  std::uint32_t count = ar.ReadCount();
  if (count > kMaxPageBreakpoints) {
    error = TooMany(count, kMaxPageBreakpoints, "breakpoints", "page");
    return false;
  }
  if (count > ar.GetRemaining() / 4) throw CArchiveException(CArchiveException::endOfFile);
  page.breakpoints.resize(count);
  for (int& width : page.breakpoints) {
    std::int32_t w;
    ar >> w;
    width = w;
  }
  // The rules are a string array, read string by string to check the count.
  count = ar.ReadCount();
  if (count > kMaxPublishRules) {
    error = TooMany(count, kMaxPublishRules, "publish rules", "page");
    return false;
  }
  if (count > ar.GetRemaining()) throw CArchiveException(CArchiveException::endOfFile);
  page.publishRules.SetSize(static_cast<int>(count));
  for (int i = 0; i < static_cast<int>(count); ++i) ar >> page.publishRules.ElementAt(i);
  if (version >= kDescriptionVersion) {
    ar >> page.description;
    // Version 2 writes one only when there is one: an empty one is a
    // faulty writer's. Version 3 is written for the site's address, with a
    // description or without.
    if (version == kDescriptionVersion && page.description.IsEmpty()) {
      error = "an empty description in a version 2 page";
      return false;
    }
  }
  if (version >= kSiteVersion) {
    ar >> page.siteUrl >> page.shareImage;
    if (page.siteUrl.IsEmpty()) {
      error = "an empty site address in a version 3 page";
      return false;
    }
  }
  // Bytes left over belong to fields of a later version of the page.
  return true;
}

std::string ErrnoText() { return std::strerror(errno); }

}  // namespace

ProjectPage DefaultProjectPage() {
  ProjectPage page;
  page.title = u"Lumora demo";
  page.breakpoints = {768, 480};
  for (const char16_t* rule :
       {u"js|js", u"mp3|media", u"ogg|media", u"wav|media", u"m4a|media", u"flac|media",
        u"aac|media", u"oga|media", u"opus|media", u"jpg|images", u"jpeg|images", u"png|images",
        u"gif|images", u"webp|images", u"svg|images"}) {
    page.publishRules.Add(rule);
  }
  return page;
}

std::uint32_t Crc32(const std::uint8_t* data, std::size_t size) {
  // zlib's is the standard CRC-32, and fast: every command reads the whole
  // file through it.
  return static_cast<std::uint32_t>(crc32_z(crc32_z(0, nullptr, 0), data, size));
}

std::vector<std::uint8_t> EncodeProject(const Project& project) {
  std::vector<std::uint8_t> out(kMagic, kMagic + sizeof kMagic);
  PutU32(out, VersionFor(project.page));
  std::vector<std::uint8_t> page = EncodePage(project.page);
  PutU32(out, static_cast<std::uint32_t>(page.size()));
  out.insert(out.end(), page.begin(), page.end());
  PutU32(out, static_cast<std::uint32_t>(project.objects.size()));
  for (const ProjectObject& object : project.objects) {
    CArchive ar(out, CArchive::store);
    ar << object.elementId;
    PutU32(out, static_cast<std::uint32_t>(object.record.size()));
    out.insert(out.end(), object.record.begin(), object.record.end());
  }
  PutU32(out, Crc32(out.data(), out.size()));
  return out;
}

bool DecodeProject(const std::vector<std::uint8_t>& bytes, Project& project, std::string& error) {
  if (bytes.size() < sizeof kMagic || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
    error = "not a Lumora project file";
    return false;
  }
  // The smallest file: magic, version, page length, object count, checksum.
  if (bytes.size() < sizeof kMagic + 16) {
    error = "the project file is truncated";
    return false;
  }
  std::uint32_t version = GetU32(bytes.data() + sizeof kMagic);
  if (version < kFirstVersion || version > kSiteVersion) {
    error = "unsupported project file version " + std::to_string(version) +
            " (this lumora reads 1 and 2)";
    return false;
  }
  std::size_t body_end = bytes.size() - 4;
  if (Crc32(bytes.data(), body_end) != GetU32(bytes.data() + body_end)) {
    error = "the project file is damaged or truncated (checksum mismatch)";
    return false;
  }
  // The checksum matched, so what follows is as written; the checks below
  // still refuse a file that a faulty writer produced. Every section is read
  // in place: the time taken grows with the file, not with its square.
  std::size_t pos = sizeof kMagic + 4;
  auto take = [&](std::size_t n) -> const std::uint8_t* {
    if (n > body_end - pos) throw CArchiveException(CArchiveException::endOfFile);
    const std::uint8_t* p = bytes.data() + pos;
    pos += n;
    return p;
  };
  Project result;
  try {
    std::uint32_t page_length = GetU32(take(4));
    const std::uint8_t* page = take(page_length);
    if (!DecodePage(page, page_length, version, result.page, error)) {
      error = "the project file holds " + error;
      return false;
    }
    std::uint32_t count = GetU32(take(4));
    if (count == 0) {
      error = "the project file holds no player object";
      return false;
    }
    if (count > kMaxProjectObjects) {
      error = "the project file holds " + TooMany(count, kMaxProjectObjects, "objects", "project");
      return false;
    }
    // Each object takes at least its id's four bytes and its length.
    if (count > (body_end - pos) / 8) throw CArchiveException(CArchiveException::endOfFile);
    result.objects.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
      CArchive ar(bytes.data() + pos, body_end - pos);
      ProjectObject object;
      ar >> object.elementId;
      take(ar.GetPosition());
      std::uint32_t length = GetU32(take(4));
      const std::uint8_t* record = take(length);
      object.record.assign(record, record + length);
      result.objects.push_back(std::move(object));
    }
  } catch (const CArchiveException&) {
    error = "the project file is damaged: a section runs past its end";
    return false;
  }
  if (pos != body_end) {
    error = "the project file is damaged: unexpected bytes after the last object";
    return false;
  }
  if (std::string violation = ProjectLimitViolation(result); !violation.empty()) {
    error = "the project file holds " + violation;
    return false;
  }
  project = std::move(result);
  return true;
}

std::string ProjectLimitViolation(const Project& project) {
  const ProjectPage& page = project.page;
  if (page.breakpoints.size() > kMaxPageBreakpoints) {
    return TooMany(page.breakpoints.size(), kMaxPageBreakpoints, "breakpoints", "page");
  }
  if (static_cast<std::size_t>(page.description.GetLength()) > kMaxPageDescriptionLength) {
    return "a description of " + std::to_string(page.description.GetLength()) +
           " characters (at most " + std::to_string(kMaxPageDescriptionLength) + ")";
  }
  if (static_cast<std::size_t>(page.siteUrl.GetLength()) > kMaxSiteUrlCodeUnits) {
    return "a site address of " + std::to_string(page.siteUrl.GetLength()) +
           " characters (at most " + std::to_string(kMaxSiteUrlCodeUnits) + ")";
  }
  if (static_cast<std::size_t>(page.shareImage.GetLength()) > kMaxShareImagePathLength) {
    return "a sharing picture path of " + std::to_string(page.shareImage.GetLength()) +
           " characters (at most " + std::to_string(kMaxShareImagePathLength) + ")";
  }
  if (static_cast<std::size_t>(page.publishRules.GetSize()) > kMaxPublishRules) {
    return TooMany(static_cast<std::size_t>(page.publishRules.GetSize()), kMaxPublishRules,
                   "publish rules", "page");
  }
  if (project.objects.empty()) return "no player object";
  if (project.objects.size() > kMaxProjectObjects) {
    return TooMany(project.objects.size(), kMaxProjectObjects, "objects", "project");
  }
  for (const ProjectObject& object : project.objects) {
    if (object.elementId.IsEmpty()) return "an object without an element id";
    if (static_cast<std::size_t>(object.elementId.GetLength()) > kMaxElementIdLength) {
      return "an element id of " + std::to_string(object.elementId.GetLength()) +
             " characters (at most " + std::to_string(kMaxElementIdLength) + ")";
    }
  }
  return "";
}

std::string ProjectFileTarget(const std::string& path) {
  std::error_code ec;
  if (!std::filesystem::is_symlink(path, ec)) return path;
  std::filesystem::path target = std::filesystem::weakly_canonical(path, ec);
  return ec ? path : target.string();
}

bool ReadProjectFile(const std::string& path, Project& project, std::string& error,
                     ProjectFileStamp* stamp) {
  // Without O_NONBLOCK, opening a FIFO waits for a writer that never comes.
  int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    error = "cannot open " + path + ": " + ErrnoText();
    return false;
  }
  struct FdCloser {
    int fd;
    ~FdCloser() { close(fd); }
  } closer{fd};
  struct stat info;
  if (fstat(fd, &info) != 0) {
    error = "cannot read " + path + ": " + ErrnoText();
    return false;
  }
  if (S_ISDIR(info.st_mode)) {
    error = path + " is a folder, not a project file";
    return false;
  }
  if (!S_ISREG(info.st_mode)) {
    error = path + " is not a regular file";
    return false;
  }
  if (static_cast<std::uintmax_t>(info.st_size) > kMaxProjectFileSize) {
    error = path + ": too large for a project file (over " +
            std::to_string(kMaxProjectFileSize >> 20) + " MB)";
    return false;
  }
  // The size may change while the file is read; read to its end, never more
  // than the limit allows. The byte of room past the size is for the read
  // that finds the end: without it the whole file would be moved to grow.
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(info.st_size) + 1);
  std::size_t done = 0;
  for (;;) {
    if (done == bytes.size()) {
      if (bytes.size() > kMaxProjectFileSize) {
        error = path + ": too large for a project file (over " +
                std::to_string(kMaxProjectFileSize >> 20) + " MB)";
        return false;
      }
      bytes.resize(bytes.size() + 4096);
    }
    ssize_t n = read(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = "cannot read " + path + ": " + ErrnoText();
      return false;
    }
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  bytes.resize(done);
  if (!DecodeProject(bytes, project, error)) {
    error = path + ": " + error;
    return false;
  }
  // As it is now, once read: a change while it was read shows as a change.
  if (stamp && fstat(fd, &info) == 0) {
    *stamp = {info.st_dev, info.st_ino, info.st_size, info.st_mtim};
  }
  return true;
}

std::string ProjectFileChange(const std::string& path, const ProjectFileStamp& stamp) {
  struct stat info;
  if (stat(path.c_str(), &info) != 0) {
    if (errno == ENOENT) return "it was removed since this command read it";
    return "it cannot be looked at any more (" + ErrnoText() + ")";
  }
  if (info.st_dev != stamp.device || info.st_ino != stamp.inode || info.st_size != stamp.size ||
      info.st_mtim.tv_sec != stamp.modified.tv_sec ||
      info.st_mtim.tv_nsec != stamp.modified.tv_nsec) {
    return "it changed since this command read it (another command or program wrote it)";
  }
  return "";
}

void RemoveAbandonedSaves(const std::string& path) {
  RemoveAbandonedPendingFiles(ProjectFileTarget(path), std::string_view(kMagic, sizeof kMagic));
}

namespace {

// The bytes of a project that may be written, else false with one line.
bool EncodeForWriting(const std::string& given_path, const Project& project,
                      std::vector<std::uint8_t>& bytes, std::string& error) {
  if (std::string violation = ProjectLimitViolation(project); !violation.empty()) {
    error = "cannot save " + given_path + ": it would hold " + violation;
    return false;
  }
  bytes = EncodeProject(project);
  if (bytes.size() > kMaxProjectFileSize) {
    error = "cannot save " + given_path + ": it would be " + std::to_string(bytes.size() >> 20) +
            " MB, more than the " + std::to_string(kMaxProjectFileSize >> 20) +
            " MB a project file may hold";
    return false;
  }
  return true;
}

}  // namespace

bool WriteProjectSideFile(const std::string& path, const Project& project, std::string& side,
                          std::string& error) {
  std::vector<std::uint8_t> bytes;
  if (!EncodeForWriting(path, project, bytes, error)) return false;
  // Beside path itself, not where a link leads: relative paths in the
  // project start from path's folder.
  const std::filesystem::path given(path);
  const std::string stem = (given.parent_path() / given.stem()).string();
  const std::string extension = given.extension().string();
  std::vector<std::string> names{stem + ".edited" + extension};
  for (int i = 2; i <= 100; ++i) names.push_back(stem + ".edited-" + std::to_string(i) + extension);
  PendingFile file;
  std::string reason;
  if (!file.Create(names.front(), reason) || !file.Write(bytes.data(), bytes.size(), reason)) {
    error = "cannot write " + names.front() + ": " + reason;
    return false;
  }
  mode_t mask = umask(0);
  umask(mask);
  fchmod(file.fd(), 0666 & ~mask);
  if (!file.CommitUnderNewName(names, side, reason)) {
    error = "cannot write " + names.front() + ": " + reason;
    return false;
  }
  return true;
}

bool WriteProjectFile(const std::string& given_path, const Project& project, std::string& error,
                      const BeforeReplacing& check) {
  std::vector<std::uint8_t> bytes;
  if (!EncodeForWriting(given_path, project, bytes, error)) return false;
  // Through a symbolic link the file it points to is replaced, not the link.
  std::string path = ProjectFileTarget(given_path);
  PendingFile file;
  std::string reason;
  if (!file.Create(path, reason) || !file.Write(bytes.data(), bytes.size(), reason)) {
    error = "cannot write " + given_path + ": " + reason;
    return false;
  }
  TestHook("project-written");
  // The temporary file is its owner's only. A replaced project keeps its
  // permissions; a new one gets those of an ordinary document.
  struct stat old_stat;
  mode_t mode;
  if (stat(path.c_str(), &old_stat) == 0) {
    mode = old_stat.st_mode & 07777;
  } else {
    mode_t mask = umask(0);
    umask(mask);
    mode = 0666 & ~mask;
  }
  fchmod(file.fd(), mode);
  bool refused = false;
  const auto ready = [&](std::string& why) {
    refused = !check(why);
    return !refused;
  };
  if (!file.Commit(reason, check ? BeforeReplacing(ready) : nullptr)) {
    error = refused ? reason : "cannot write " + given_path + ": " + reason;
    return false;
  }
  return true;
}
