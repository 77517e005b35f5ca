/*
 * Turns a playlist's bytes into entries of location and title. The text is brought to UTF-8 as a
 * whole, then cut into trimmed lines. A title is held until the next location line takes it, then
 * cleared so that later entries don't inherit it.
 */
#include "host/library/m3u_reader.h"

#include "platform/codepage.h"
#include "platform/cstring.h"

namespace {

std::string_view Trim(std::string_view s) {
  const char* space = " \t\r";
  size_t first = s.find_first_not_of(space);
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(space) - first + 1);
}

// Counts as UTF-8 only if the trip through CString and back gives the same bytes.
bool IsUtf8(std::string_view s) { return CString::FromUtf8(s).ToUtf8() == s; }

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "file:///music/a%20b.mp3" and "file://localhost/music/..." give
// "/music/a b.mp3"; anything else is returned unchanged.
std::string FromFileUrl(std::string_view location) {
  constexpr std::string_view kScheme = "file://";
  if (location.size() < kScheme.size()) return std::string(location);
  std::string lower(location.substr(0, kScheme.size()));
  for (char& c : lower) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  if (lower != kScheme) return std::string(location);
  std::string_view rest = location.substr(kScheme.size());
  if (rest.substr(0, 9) == "localhost") rest.remove_prefix(9);
  std::string path;
  for (size_t i = 0; i < rest.size(); ++i) {
    int high = 0, low = 0;
    // Both digits must lie inside the text, so a cut-off or malformed escape stays as written.
    // "%20" gives 2 * 16 + 0 = 32, a space.
    if (rest[i] == '%' && i + 2 < rest.size() && (high = HexDigit(rest[i + 1])) >= 0 &&
        (low = HexDigit(rest[i + 2])) >= 0) {
      path += static_cast<char>(high * 16 + low);
      i += 2;
    } else {
      path += rest[i];
    }
  }
  return path;
}

}  // namespace

std::vector<M3uEntry> ParseM3u(std::string_view bytes) {
  std::string text;
  // The byte order mark would otherwise stay in front of the first line and hide its "#".
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
  if (IsUtf8(bytes)) {
    text = bytes;
  } else {
    text =
        Cp1252ToString(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()).ToUtf8();
  }
  std::vector<M3uEntry> entries;
  std::string title;
  std::string_view rest = text;
  while (!rest.empty()) {
    size_t end = rest.find('\n');
    std::string_view line = Trim(rest.substr(0, end));
    // Without a last newline, end is npos and end + 1 would wrap to 0, reading the same text
    // forever.
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    if (line.empty()) continue;
    if (line[0] == '#') {
      if (line.substr(0, 8) == "#EXTINF:") {
        size_t comma = line.find(',');
        // Only the first comma separates, so a title may hold commas itself.
        title = comma == std::string_view::npos ? "" : std::string(Trim(line.substr(comma + 1)));
      }
      continue;
    }
    entries.push_back({FromFileUrl(line), title});
    title.clear();
  }
  return entries;
}
