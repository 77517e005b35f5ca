// Playlist entries as the host edits and shows them: a TrackLine is five
// fields joined by "|" (media, title, artist, cover, genre), with no escaping.
#pragma once

#include <string>

#include "platform/collections.h"
#include "platform/cstring.h"

struct TrackFields {
  CString media, title, artist, cover, genre;

  static TrackFields FromLine(const CString& line);
  CString ToLine() const;
};

// The track names of the fields, in TrackLine order.
inline constexpr const char* kTrackFieldNames[5] = {"media", "title", "artist", "cover", "genre"};

// Prints the tracks numbered from 1, each indented by indent spaces; an empty
// field shows as "-".
void PrintTracks(const CStringArray& tracks, int indent);
