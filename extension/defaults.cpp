#include "extension/corvane_extension.h"

namespace {

// The sample playlist of a new object: media, title, artist, cover, genre.
constexpr const char16_t* kSampleTracks[] = {
    u"https://media.lumora-audio.example/support/audio/audio-demo-01.mp3|Midnight Drive|"
    u"Nova Lanes|https://media.lumora-audio.example/support/audio/cover-art-06.jpg|Night",
    u"https://media.lumora-audio.example/support/audio/audio-demo-02.mp3|Soft Focus|"
    u"Juniper Hale|https://media.lumora-audio.example/support/audio/cover-art-07.jpg|Focus",
    u"https://media.lumora-audio.example/support/audio/audio-demo-03.mp3|"
    u"The Most Elegant Girl in the World|The Velvet Orchard|"
    u"https://media.lumora-audio.example/support/audio/cover-art-08.jpg|Chill",
    u"https://media.lumora-audio.example/support/audio/audio-demo-04.mp3|"
    u"A Thousand Elegant Things|Marlow Reyes|"
    u"https://media.lumora-audio.example/support/audio/cover-art-09.jpg|Night",
    u"https://media.lumora-audio.example/support/audio/audio-demo-05.mp3|Elegant Simplicity|"
    u"Sable & Finch|https://media.lumora-audio.example/support/audio/cover-art-10.jpg|Energy",
};

}  // namespace

void CCorvaneExtension::SetDefaults() {
  shellColor = 0x00120807;
  glassColor = 0x00261816;
  glassOpacity = 173;
  glassBlur = 28;
  glassSaturation = 135;
  mobileBreakpoint = 820;
  textColor = 0x00FFF8F8;
  mutedColor = 0x00C3ADA8;
  accentColor = 0x00FCD37D;
  accent2Color = 0x00FC84C0;
  reservedWords[3] = 1;
  borderRadius = 30;
  dockPadding = 24;
  iconSize = 42;

  fontName = u"Inter";
  fontSize = 10;
  displayMode = 1;

  queueTitle = u"Up next";
  searchLabel = u"Search...";
  nowPlayingLabel = u"Now playing";
  allFilterLabel = u"All";
  emptyStateLabel = u"No tracks configured";
  showPlaylistLabel = u"Show Playlist";
  hidePlaylistLabel = u"Hide Playlist";
  shuffleLabel = u"Shuffle";
  loopLabel = u"Loop";

  iconLibrary = u"Font Awesome";
  playIcon = u"play";
  pauseIcon = u"pause";
  prevIcon = u"step-backward";
  nextIcon = u"step-forward";
  shuffleIcon = u"random";
  loopIcon = u"repeat";
  volumeIcon = u"volume-up";
  muteIcon = u"volume-off";

  suppressFontLibrary = 1;

  for (const char16_t* track : kSampleTracks) tracks.Add(track);

  StoreBreakpointData();
}
