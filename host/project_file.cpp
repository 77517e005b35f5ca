/*
 * Converts a project to and from one checksummed run of bytes and moves it to and from disk. The
 * layout is magic, version, page length, page and object count, then an id, a record length and a
 * record for each object, and last a CRC of everything before it. Reading collects the bytes and
 * decodes them into a local project that reaches the caller only on success. Writing encodes
 * first, fills a temporary file and renames it over the target.
 */
#include "host/project_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "platform/archive.h"

namespace {

// An array of characters, not a string: there is no closing null, so its size is 8 and the version
// starts at byte 8.
constexpr char kMagic[8] = {'L', 'U', 'M', 'O', 'R', 'A', 'P', 'J'};
constexpr std::uint32_t kVersion = 1;
// A project is a page and a few players; anything near this is not ours.
constexpr std::uintmax_t kMaxFileSize = 256u << 20;

// Low byte first whatever the host's order: 0x01020304 goes out as 04 03 02 01. GetU32 is the
// inverse.
void PutU32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8)
    out.push_back(static_cast<std::uint8_t>(value >> shift));
}

std::uint32_t GetU32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// The fields carry no tags, so DecodePage must read them in this same order, and a new field can
// only go at the end.
std::vector<std::uint8_t> EncodePage(const ProjectPage& page) {
  std::vector<std::uint8_t> bytes;
  CArchive ar(bytes, CArchive::store);
  ar << page.title;
  ar.WriteCount(static_cast<std::uint32_t>(page.breakpoints.size()));
  for (int width : page.breakpoints) ar << static_cast<std::int32_t>(width);
  ar.Store(page.publishRules);
  return bytes;
}

void DecodePage(std::vector<std::uint8_t>& bytes, ProjectPage& page) {
  CArchive ar(bytes, CArchive::load);
  ar >> page.title;
  std::uint32_t count = ar.ReadCount();
  // Each width takes four bytes, so with 10 bytes left a count above 2 cannot be true. Testing
  // before the resize keeps a false count from allocating memory.
  if (count > ar.GetRemaining() / 4) throw CArchiveException(CArchiveException::endOfFile);
  page.breakpoints.resize(count);
  for (int& width : page.breakpoints) {
    std::int32_t w;
    ar >> w;
    width = w;
  }
  ar.Load(page.publishRules);
  // Bytes left over belong to fields of a later version of the page.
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

// The common CRC-32, as used by zip and PNG: the text "123456789" gives 0xCBF43926. The table is
// built on the first call and kept.
std::uint32_t Crc32(const std::uint8_t* data, std::size_t size) {
  static const std::array<std::uint32_t, 256> kTable = [] {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t i = 0; i < 256; ++i) {
      std::uint32_t c = i;
      // Shifts out the eight bits of the index one by one, mixing in the polynomial whenever a 1
      // falls out.
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      table[i] = c;
    }
    return table;
  }();
  std::uint32_t crc = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < size; ++i) crc = kTable[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
  return crc ^ 0xFFFFFFFFu;
}

std::vector<std::uint8_t> EncodeProject(const Project& project) {
  std::vector<std::uint8_t> out(kMagic, kMagic + sizeof kMagic);
  PutU32(out, kVersion);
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
  // Must stay last: the sum is computed over all bytes so far, before its own four are appended.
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
  // Comes before the checksum test, so a file of another version is reported by its version and
  // not as damaged.
  if (version != kVersion) {
    error = "unsupported project file version " + std::to_string(version) + " (this lumora reads " +
            std::to_string(kVersion) + ")";
    return false;
  }
  // The closing four bytes are the checksum; no section may reach into them.
  std::size_t body_end = bytes.size() - 4;
  if (Crc32(bytes.data(), body_end) != GetU32(bytes.data() + body_end)) {
    error = "the project file is damaged or truncated (checksum mismatch)";
    return false;
  }
  // The checksum matched, so what follows is as written; the checks below
  // still refuse a file that a faulty writer produced.
  std::size_t pos = sizeof kMagic + 4;
  // Hands out the next n bytes and steps past them. Comparing n with what is left, instead of
  // adding it to pos, cannot overflow, and pos never passes body_end, so the subtraction cannot
  // wrap.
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
    std::vector<std::uint8_t> page_bytes(page, page + page_length);
    DecodePage(page_bytes, result.page);
    std::uint32_t count = GetU32(take(4));
    if (count == 0) {
      error = "the project file holds no player object";
      return false;
    }
    // No memory is reserved from the count: one that is too large simply runs out of bytes and
    // ends in the catch below.
    for (std::uint32_t i = 0; i < count; ++i) {
      // The element id is a CArchive string; read it from what is left.
      std::vector<std::uint8_t> rest(bytes.begin() + static_cast<std::ptrdiff_t>(pos),
                                     bytes.begin() + static_cast<std::ptrdiff_t>(body_end));
      CArchive ar(rest, CArchive::load);
      ProjectObject object;
      ar >> object.elementId;
      // The archive read from a copy, so the position here has to move by what it consumed.
      take(ar.GetPosition());
      if (object.elementId.IsEmpty()) {
        error = "the project file holds an object without an element id";
        return false;
      }
      std::uint32_t length = GetU32(take(4));
      const std::uint8_t* record = take(length);
      object.record.assign(record, record + length);
      result.objects.push_back(std::move(object));
    }
  } catch (const CArchiveException&) {
    error = "the project file is damaged: a section runs past its end";
    return false;
  }
  // Unlike the page section, the object list has no room for additions: every byte up to the
  // checksum must be used.
  if (pos != body_end) {
    error = "the project file is damaged: unexpected bytes after the last object";
    return false;
  }
  project = std::move(result);
  return true;
}

bool ReadProjectFile(const std::string& path, Project& project, std::string& error) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) {
    error = "cannot open " + path + ": " + ErrnoText();
    return false;
  }
  std::vector<std::uint8_t> bytes;
  std::uint8_t chunk[65536];
  std::size_t got;
  bool too_large = false;
  while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
    bytes.insert(bytes.end(), chunk, chunk + got);
    // A foreign file is refused from its first bytes, not read to its end
    // (it may be a device that never ends).
    if (bytes.size() >= sizeof kMagic && std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
      // Leaves both failure flags unset, so DecodeProject sees the wrong magic and words the
      // error.
      break;
    }
    // Tested after the append, so memory holds at most one chunk more than the limit.
    if (bytes.size() > kMaxFileSize) {
      too_large = true;
      break;
    }
  }
  // Asked before fclose, after which the stream may no longer be used.
  bool read_error = std::ferror(file) != 0;
  std::fclose(file);
  if (read_error) {
    error = "cannot read " + path;
    return false;
  }
  if (too_large) {
    error = path + ": not a Lumora project file (too large)";
    return false;
  }
  if (!DecodeProject(bytes, project, error)) {
    error = path + ": " + error;
    return false;
  }
  return true;
}

bool WriteProjectFile(const std::string& given_path, const Project& project, std::string& error) {
  std::vector<std::uint8_t> bytes = EncodeProject(project);
  // Through a symbolic link the file it points to is replaced, not the link.
  std::string path = given_path;
  std::error_code ec;
  if (std::filesystem::is_symlink(given_path, ec)) {
    std::filesystem::path target = std::filesystem::weakly_canonical(given_path, ec);
    if (!ec) path = target.string();
  }
  // Placed beside the target because rename works only within one file system. mkstemp overwrites
  // the six X's in place, so temp then holds the real name.
  std::string temp = path + ".tmp-XXXXXX";
  int fd = mkstemp(temp.data());
  if (fd < 0) {
    error = "cannot write " + given_path + ": " + ErrnoText();
    return false;
  }
  std::size_t done = 0;
  // write may accept fewer bytes than asked for; the loop goes on from there, and an interrupted
  // call is simply repeated.
  while (done < bytes.size()) {
    ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      break;
    }
    done += static_cast<std::size_t>(n);
  }
  // The data is flushed before the rename, so a crash cannot leave the project's name on contents
  // that never reached the disk.
  bool ok = done == bytes.size() && fsync(fd) == 0;
  // Saved at once, since the calls below may overwrite errno.
  std::string reason = ok ? "" : ErrnoText();
  // mkstemp creates the file for its owner only. A replaced project keeps
  // its permissions; a new one gets those of an ordinary document.
  struct stat old_stat;
  mode_t mode;
  if (stat(path.c_str(), &old_stat) == 0) {
    // Keeps the permission, set-id and sticky bits and drops the file type.
    mode = old_stat.st_mode & 07777;
  } else {
    // The mask can be read only by setting it, so it is put back at once. A mask of 022 turns 0666
    // into 0644.
    mode_t mask = umask(0);
    umask(mask);
    mode = 0666 & ~mask;
  }
  fchmod(fd, mode);
  // close can still report a failed write. The test of ok keeps an earlier reason from being
  // replaced.
  if (close(fd) != 0 && ok) {
    ok = false;
    reason = ErrnoText();
  }
  // The switch is atomic: a reader opens either the old file or the complete new one.
  if (ok && std::rename(temp.c_str(), path.c_str()) != 0) {
    ok = false;
    reason = ErrnoText();
  }
  if (!ok) {
    // After a failure the old project is still in place; only the temporary file goes.
    unlink(temp.c_str());
    error = "cannot write " + given_path + ": " + reason;
  }
  return ok;
}
