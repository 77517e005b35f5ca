// The site's playlist file, playlist.m3u8: every published track, so that
// the whole page opens in a desktop player. Extended M3U in UTF-8: a
// header line, then for each track "#EXTINF:" its length in seconds (-1
// where unknown) and "artist - title", then its address relative to the
// playlist, or as it stands for a track that is an address already.
#pragma once

#include <string>
#include <vector>

struct PlaylistEntry {
  std::string title;
  std::string artist;    // may be empty: the title alone is shown
  std::string location;  // relative to OUTDIR with '/', or an http(s) address
  int seconds = -1;
};

std::string BuildPlaylistFile(const std::vector<PlaylistEntry>& entries);
