// lumora track import: tracks from audio files, folders and M3U playlists,
// with their titles, artists, genres and covers taken from the files.
//
// Folders are read recursively: a folder's own files first, by album (its
// tag; files without one after the albums), then disc, then track number,
// then file name, then its subfolders; names compare as NameOrder says.
// Playlist entries keep the playlist's order; a relative entry starts from
// the playlist's folder and a URL stays a URL, and an entry naming no file
// is skipped unless asked for. A file the playlist already has, or that
// this import met before, is not added again: the same file is the same
// device and inode (another path or a link to it), or for a file that does
// not exist the same absolute path. An embedded picture is written once,
// under a name made from a hash of its bytes, into the covers folder beside
// the project; a track without one takes its album's picture (the first
// track of the same album tag in the same folder that has one), else
// cover.jpg, folder.jpg or cover.png from its own folder. Only regular files
// are opened, without blocking, so a pipe or a device is skipped, never
// waited on. Texts and pictures over the import limits of
// host/project/project_limits.h are cut or left out with a warning.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "host/library/playlist.h"

struct ImportResult {
  std::vector<TrackFields> tracks;  // in play order
  // One line each: files skipped and why, tags changed, missing entries.
  std::vector<std::string> warnings;
  size_t skipped = 0;
  // Files left out because the playlist has them already.
  size_t duplicates = 0;
  // Files this import added to the covers folder.
  std::vector<std::filesystem::path> coversWritten;
};

struct ImportOptions {
  bool keepMissing = false;      // add playlist entries that name no file
  bool allowDuplicates = false;  // add files the playlist has already
  // The media of the playlist's tracks, as the project stores them.
  std::vector<std::string> existingMedia;
};

// Called as files are read: how many so far, of how many.
using ImportProgress = std::function<void(size_t done, size_t total)>;

// Reads inputs (paths from the current folder, or URLs) into tracks for the
// project at projectPath. Returns false with one line in error when the
// import fails as a whole: an input that names nothing, no track found, or
// a cover that cannot be written (a covers folder that is a link leading
// out of the project's folder included); covers written until then are
// removed. Finding only files the playlist has already is no failure.
bool ImportTracks(const std::vector<std::string>& inputs, const std::string& projectPath,
                  const ImportProgress& progress, ImportResult& result, std::string& error,
                  const ImportOptions& options = {});

// Removes the covers an import wrote, for a command that fails after it.
void RemoveWrittenCovers(const ImportResult& result);
