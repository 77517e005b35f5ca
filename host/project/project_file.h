// The host's project file: one page and the player objects placed on it.
//
// Byte format (versions 1 to 3). Every number is little-endian; strings,
// counts and string arrays use CArchive's encodings (platform/archive.h), so
// a string is FF FE FF, a length and UTF-16 code units.
//
//   magic        8 bytes, "LUMORAPJ"
//   version      32-bit, 1 to 3. A reader refuses a version it does not know.
//   page length  32-bit, the byte length of the page section that follows
//   page         title (string), breakpoint count (count) and that many
//                breakpoint widths (32-bit signed each), publish rules
//                (string array, each "extension|folder"); in version 2 then
//                the description (string, not empty); in version 3 then the
//                description (string, may be empty), the site's address
//                (string, not empty) and the sharing picture (string, may be
//                empty). A reader skips bytes
//                it does not know at the end of the page section, which the
//                page length makes possible.
//
// Version 2 added the page's description. A writer writes version 2 only for
// a page that has one, and version 1, as before, for one without: an older
// lumora then keeps reading every file that it can read whole, and refuses
// one with a description with "unsupported project file version 2", rather
// than skipping the description and dropping it at its next save. Version 3
// added the site's public address and the picture its sharing cards show,
// and is written, by the same rule, only for a page with an address.
//   object count 32-bit, at least 1
//   objects      for each: element id (string, not empty), record length
//                (32-bit), then the record exactly as Serialize wrote it.
//                The length lets the host tell a damaged record from a good
//                one: Serialize must consume it exactly.
//   checksum     32-bit CRC-32 (the zlib polynomial) of every byte before it
//
// Nothing follows the checksum. A file is written to a temporary file in the
// same folder and renamed over the old one, so a failed or interrupted write
// never leaves half a project behind (host/project/pending_file.h).
//
// The counts and sizes above are bounded by host/project/project_limits.h. The reader
// refuses a file beyond a limit, and the writer refuses to write one, so that
// whatever is saved can be opened again.
#pragma once

#include <sys/types.h>
#include <time.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/collections.h"
#include "platform/cstring.h"

struct ProjectPage {
  CString title;
  CString description;  // the page's <meta name="description">; may be empty
  CString siteUrl;      // the site's public address ("https://example.org/music/"), or empty
  CString shareImage;   // the picture of the sharing cards (a local file), or empty: the
                        // first track's cover
  std::vector<int> breakpoints;  // widths in pixels, as the host lays out
  CStringArray publishRules;     // "extension|folder"
};

struct ProjectObject {
  CString elementId;
  std::vector<std::uint8_t> record;
};

struct Project {
  ProjectPage page;
  std::vector<ProjectObject> objects;
};

// A page with the defaults of a new project.
ProjectPage DefaultProjectPage();

std::vector<std::uint8_t> EncodeProject(const Project& project);
// Returns false with one line in error for a foreign, damaged or truncated
// file or one beyond the limits; never throws for bad bytes. Takes time in
// proportion to the size of the file.
bool DecodeProject(const std::vector<std::uint8_t>& bytes, Project& project, std::string& error);
// The checks of the page and the object list that DecodeProject applies
// after the bytes: "" when the project may be written, else what is wrong
// ("101 breakpoints (at most 100 per page)").
std::string ProjectLimitViolation(const Project& project);

// Which file a command read, and as it was: a save renames a new file into
// place, and any other writer changes its size or time.
struct ProjectFileStamp {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = -1;
  timespec modified{};
};

// Reads a regular file only: a FIFO, a device or a folder is refused without
// waiting for it. stamp, when not null, gets the file's stamp.
bool ReadProjectFile(const std::string& path, Project& project, std::string& error,
                     ProjectFileStamp* stamp = nullptr);
// Called once the new file is complete, just before it replaces the old one;
// false (with one line in error) leaves the old file as it is.
using BeforeReplacing = std::function<bool(std::string& error)>;
// Refuses, leaving the file as it was, a project that ReadProjectFile would
// refuse (over a limit, or larger than the largest file it reads).
bool WriteProjectFile(const std::string& path, const Project& project, std::string& error,
                      const BeforeReplacing& check = nullptr);
// Writes project as a new file beside path, never over one: PATH's name with
// ".edited" before its extension ("p.edited.lum", then "p.edited-2.lum" ...).
// side gets the name written.
bool WriteProjectSideFile(const std::string& path, const Project& project, std::string& side,
                          std::string& error);

// "" when the file at path is still the one stamped, unchanged; else why not
// ("it changed since ...").
std::string ProjectFileChange(const std::string& path, const ProjectFileStamp& stamp);

// Removes what saves of path that were killed left beside it (see
// RemoveAbandonedPendingFiles). Only under the project's lock.
void RemoveAbandonedSaves(const std::string& path);

// The file that saving path replaces: where a symbolic link leads, else path.
std::string ProjectFileTarget(const std::string& path);

std::uint32_t Crc32(const std::uint8_t* data, std::size_t size);
