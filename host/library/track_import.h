// lumora track import: tracks from audio files, folders and M3U playlists,
// with their titles, artists, genres and covers taken from the files.
//
// Folders are read recursively: a folder's own files first, ordered by disc,
// then track number, then file name (numbers in names compared as numbers),
// then its subfolders in name order. Playlist entries keep the playlist's
// order; a relative entry starts from the playlist's folder and a URL stays
// a URL. An embedded picture is written once, under a name made from a hash
// of its bytes, into the covers folder beside the project; a track without
// one takes cover.jpg, folder.jpg or cover.png from its own folder. Only
// regular files are opened, without blocking, so a pipe or a device is
// skipped, never waited on. Texts and pictures over the import limits of
// host/project/project_limits.h are cut or left out with a warning.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "host/library/playlist.h"

struct ImportResult {
  std::vector<TrackFields> tracks;  // in play order
  // One line each: files skipped and why, tags changed, missing entries.
  std::vector<std::string> warnings;
  size_t skipped = 0;
  // Files this import added to the covers folder.
  std::vector<std::filesystem::path> coversWritten;
};

// Called as files are read: how many so far, of how many.
using ImportProgress = std::function<void(size_t done, size_t total)>;

// Reads inputs (paths from the current folder, or URLs) into tracks for the
// project at projectPath. Returns false with one line in error when the
// import fails as a whole: an input that names nothing, no track found, or
// a cover that cannot be written (a covers folder that is a link leading
// out of the project's folder included); covers written until then are
// removed.
bool ImportTracks(const std::vector<std::string>& inputs, const std::string& projectPath,
                  const ImportProgress& progress, ImportResult& result, std::string& error);

// Removes the covers an import wrote, for a command that fails after it.
void RemoveWrittenCovers(const ImportResult& result);

// File-name order: case-insensitive, with runs of digits compared as numbers,
// so "2 b.ogg" comes before "10 a.ogg".
bool NaturalLess(std::string_view a, std::string_view b);
