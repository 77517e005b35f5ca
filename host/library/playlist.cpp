/*
 * Converts tracks between their line form and separate fields, and prints them for a terminal.
 * Printing splits each line again and passes the fields through TerminalText.
 */
#include "host/library/playlist.h"

#include <cstdio>

#include "host/text/terminal_text.h"
#include "platform/text_helpers.h"

TrackFields TrackFields::FromLine(const CString& line) {
  return {ExtractField(line, 0, u'|'), ExtractField(line, 1, u'|'), ExtractField(line, 2, u'|'),
          ExtractField(line, 3, u'|'), ExtractField(line, 4, u'|')};
}

// The fields must hold no "|": a title "A|B" would put "B" in the artist's place and shift the
// rest.
CString TrackFields::ToLine() const {
  return media + u'|' + title + u'|' + artist + u'|' + cover + u'|' + genre;
}

namespace {

std::string OrDash(const CString& text) { return text.IsEmpty() ? "-" : TerminalText(text); }

}  // namespace

void PrintTracks(const CStringArray& tracks, int indent) {
  if (tracks.IsEmpty()) {
    std::printf("%*s(no tracks)\n", indent, "");
    return;
  }
  for (int i = 0; i < tracks.GetSize(); ++i) {
    TrackFields t = TrackFields::FromLine(tracks[i]);
    std::printf("%*s%d. %s | %s | %s\n", indent, "", i + 1, OrDash(t.title).c_str(),
                OrDash(t.artist).c_str(), OrDash(t.genre).c_str());
    // Lines the details up under the title: with indent 2, track 10 gives 2 + 2 digits + 2 for ".
    // " = 6.
    int pad = indent + static_cast<int>(std::to_string(i + 1).size()) + 2;
    std::printf("%*smedia  %s\n", pad, "", TerminalText(t.media).c_str());
    std::printf("%*scover  %s\n", pad, "", OrDash(t.cover).c_str());
  }
}
