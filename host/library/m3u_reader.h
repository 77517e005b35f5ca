// M3U and M3U8 playlists as the import reads them. One location a line;
// "#EXTINF:SECONDS,TITLE" names the location on the next line; every other
// line starting with "#" is a comment; blank lines are ignored. An M3U8 file
// is UTF-8; an M3U file is UTF-8 when its bytes are valid UTF-8 and
// Windows-1252 otherwise, the two encodings such files are written in.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct M3uEntry {
  // UTF-8: a URL, or a local path as written (either separator); a
  // "file:" URL is given here as its local path.
  std::string location;
  std::string title;  // from #EXTINF, else empty
};

std::vector<M3uEntry> ParseM3u(std::string_view bytes);
