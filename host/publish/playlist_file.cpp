/*
 * Builds the playlist text in one pass, in the order given, flattening names and web addresses to
 * one line and percent-encoding relative paths.
 */
#include "host/publish/playlist_file.h"

#include "host/publish/site_address.h"

namespace {

// A line end or control character would end or break a line of the file.
std::string OneLine(const std::string& text) {
  std::string out;
  // Without the cast, where char is signed, a UTF-8 byte such as 0xC3 would compare as negative
  // and become a space.
  for (char c : text) out += static_cast<unsigned char>(c) < 0x20 ? ' ' : c;
  return out;
}

bool IsAddress(const std::string& location) {
  return location.rfind("http://", 0) == 0 || location.rfind("https://", 0) == 0;
}

}  // namespace

std::string BuildPlaylistFile(const std::vector<PlaylistEntry>& entries) {
  std::string text = "#EXTM3U\n";
  for (const PlaylistEntry& entry : entries) {
    const std::string name =
        entry.artist.empty() ? entry.title : entry.artist + " - " + entry.title;
    // Any negative length is written as -1; 0 stays 0.
    text += "#EXTINF:" + std::to_string(entry.seconds < 0 ? -1 : entry.seconds) + "," +
            OneLine(name) + "\n";
    text +=
        (IsAddress(entry.location) ? OneLine(entry.location) : PercentEncodePath(entry.location)) +
        "\n";
  }
  return text;
}
