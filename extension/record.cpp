// The project record: what Serialize writes into the host's project file and
// reads back. It has no length prefix and no tags; the host relies on the
// object reading exactly the bytes it wrote, so one table drives both
// directions. Encodings are CArchive's (platform/archive.h).
//
//   1 format version (integer, always 100; read and ignored)
//   2 objectId   3 fontName   4 fontSize   5 shellColor   6 textColor
//   7 glassColor   8 mutedColor   9 reservedWords[3]   10 borderRadius
//   11 glassOpacity   12 coverSize   13 dockPadding   14 iconSize
//   15 reservedWords[4]   16 trackPaddingX   17 trackPaddingY
//   18 reservedWords[0]   19 accentColor   20 accent2Color
//   21 reservedWords[1]   22 reservedWords[2]   23 iconLibrary
//   24 playIcon   25 pauseIcon   26 prevIcon   27 nextIcon   28 queueTitle
//   29 searchLabel   30 showPlaylistLabel   31 hidePlaylistLabel
//   32 shuffleLabel   33 loopLabel   34-38 reservedWords[5..9]
//   39 tracks (string array)   40 displayMode   41 shuffleIcon   42 loopIcon
//   43 volumeIcon   44 muteIcon   45 breakpointData (string map)
//   46 glassBlur   47 glassSaturation   48 mobileBreakpoint
//   49 nowPlayingLabel   50 allFilterLabel   51 emptyStateLabel
//
// Loading replaces the tracks, adds the stored breakpoint entries to the map
// (keeping the base-layout entry of a new object unless replaced) and sets
// iconLibrary back to "Font Awesome" after item 44. No limit is applied.

#include "extension/corvane_extension.h"

namespace {

constexpr int kRecordVersion = 100;

// Moves one value in the archive's direction.
void Exchange(CArchive& ar, int& value) {
  if (ar.IsStoring()) {
    ar << static_cast<std::int32_t>(value);
  } else {
    std::int32_t v;
    ar >> v;
    value = v;
  }
}

void Exchange(CArchive& ar, std::uint32_t& value) {
  if (ar.IsStoring()) {
    ar << value;
  } else {
    ar >> value;
  }
}

void Exchange(CArchive& ar, CString& value) {
  if (ar.IsStoring()) {
    ar << value;
  } else {
    ar >> value;
  }
}

void Exchange(CArchive& ar, CStringArray& value) {
  if (ar.IsStoring()) {
    ar.Store(value);
  } else {
    ar.Load(value);
  }
}

void Exchange(CArchive& ar, CMapStringToString& value) {
  if (ar.IsStoring()) {
    ar.Store(value);
  } else {
    ar.Load(value);
  }
}

}  // namespace

void CCorvaneExtension::Serialize(CArchive& ar) {
  int version = kRecordVersion;
  Exchange(ar, version);
  Exchange(ar, objectId);
  Exchange(ar, fontName);
  Exchange(ar, fontSize);
  Exchange(ar, shellColor);
  Exchange(ar, textColor);
  Exchange(ar, glassColor);
  Exchange(ar, mutedColor);
  Exchange(ar, reservedWords[3]);
  Exchange(ar, borderRadius);
  Exchange(ar, glassOpacity);
  Exchange(ar, coverSize);
  Exchange(ar, dockPadding);
  Exchange(ar, iconSize);
  Exchange(ar, reservedWords[4]);
  Exchange(ar, trackPaddingX);
  Exchange(ar, trackPaddingY);
  Exchange(ar, reservedWords[0]);
  Exchange(ar, accentColor);
  Exchange(ar, accent2Color);
  Exchange(ar, reservedWords[1]);
  Exchange(ar, reservedWords[2]);
  Exchange(ar, iconLibrary);
  Exchange(ar, playIcon);
  Exchange(ar, pauseIcon);
  Exchange(ar, prevIcon);
  Exchange(ar, nextIcon);
  Exchange(ar, queueTitle);
  Exchange(ar, searchLabel);
  Exchange(ar, showPlaylistLabel);
  Exchange(ar, hidePlaylistLabel);
  Exchange(ar, shuffleLabel);
  Exchange(ar, loopLabel);
  for (int i = 5; i <= 9; ++i) Exchange(ar, reservedWords[i]);
  Exchange(ar, tracks);
  Exchange(ar, displayMode);
  Exchange(ar, shuffleIcon);
  Exchange(ar, loopIcon);
  Exchange(ar, volumeIcon);
  Exchange(ar, muteIcon);
  if (ar.IsLoading()) iconLibrary = u"Font Awesome";
  Exchange(ar, breakpointData);
  Exchange(ar, glassBlur);
  Exchange(ar, glassSaturation);
  Exchange(ar, mobileBreakpoint);
  Exchange(ar, nowPlayingLabel);
  Exchange(ar, allFilterLabel);
  Exchange(ar, emptyStateLabel);
}
