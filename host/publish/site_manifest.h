// The list of files a publish wrote into its OUTDIR, kept there as
// OUTDIR/.lumora.manifest, so that 'publish --clean' can remove what a later
// publish no longer writes and nothing else. It is lumora's own bookkeeping,
// not part of the site: its name starts with a dot, which upload tools and
// web servers commonly leave out, and it says what it is in its first line.
// (Not ".lumora-...": that prefix names a publish's temporary files.)
//
// Text, one entry a line, then a closing line:
//   lumora publish manifest 1
//   SIZE MTIME_SECONDS MTIME_NANOSECONDS PATH   (PATH relative to OUTDIR, '/')
//   end COUNT CRC32                              (the CRC-32 of every byte before)
// A file is removed only when it is still the one written: a regular file
// (no link) of the recorded size and modification time, below OUTDIR through
// no link. A manifest that is missing, of another version or damaged in any
// way removes nothing.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

constexpr const char* kManifestName = ".lumora.manifest";

struct ManifestEntry {
  std::string path;  // relative to OUTDIR, with '/'
  off_t size = 0;
  std::int64_t seconds = 0;
  long nanoseconds = 0;
  bool operator==(const ManifestEntry&) const = default;
};

std::string EncodeManifest(const std::vector<ManifestEntry>& entries);
// False with what is wrong in problem for text that is not a whole
// manifest of this version.
bool DecodeManifest(const std::string& text, std::vector<ManifestEntry>& entries,
                    std::string& problem);

// Reads OUTDIR's manifest: false when there is none (problem empty) or it
// cannot be used (problem says why).
bool ReadManifest(const std::filesystem::path& outFolder, std::vector<ManifestEntry>& entries,
                  std::string& problem);

// The entry of the file at OUTDIR/relative as it is now; false when it is
// no regular file there.
bool EntryOf(const std::filesystem::path& outFolder, const std::string& relative,
             ManifestEntry& entry);

// Whether something stands at path in OUTDIR that lumora did not write: not
// the file an earlier publish wrote there, as its manifest knows it.
bool NotWrittenByLumora(const std::filesystem::path& outFolder, const std::filesystem::path& path);

// Whether the file an entry names is still the one written, at a place
// inside OUTDIR that no link leads to: the only files --clean removes.
bool StillAsWritten(const std::filesystem::path& outFolder, const ManifestEntry& entry);

enum class Removal { kRemoved, kNotAsWritten, kFailed };

// Removes the file an entry names if it is still the one written, and the
// folders of OUTDIR that this leaves empty. The check and the removal go
// through descriptors of the folders on the way, each opened in the one
// before without following a link, so that a folder swapped for a link
// after the check leads the removal nowhere else. kFailed leaves the
// system's error in errno.
Removal RemoveIfStillAsWritten(const std::filesystem::path& outFolder, const ManifestEntry& entry);
