/*
 * Fills a player with its default settings and sample playlist. Most values come from the settings
 * table, whose rows point at the members to write; two members outside the table are set by hand.
 * The constructor runs this once, and it may also be called on an object already in use.
 */
#include "extension/corvane_extension.h"
#include "extension/settings_fields.h"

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

// Not a full reset: tracks are appended, and the map entries of other breakpoints stay.
void CCorvaneExtension::SetDefaults() {
  // The settings table's defaults; a Kept field stays as it is.
  for (const SettingsField& field : SettingsFields()) {
    if (!field.initial.set) continue;
    // The kind decides which member pointer of the row is used, and the stored number is converted
    // to that member's type.
    switch (field.kind) {
      case FieldKind::kInteger:
        this->*field.integer = static_cast<int>(field.initial.number);
        break;
      case FieldKind::kColor:
        this->*field.color = static_cast<COLORREF>(field.initial.number);
        break;
      case FieldKind::kText:
        this->*field.text = field.initial.text;
        break;
    }
  }
  reservedWords[3] = 1;
  suppressFontLibrary = 1;

  // The list is not cleared first, so a second call on a new object would leave ten tracks.
  for (const char16_t* track : kSampleTracks) tracks.Add(track);

  // Comes last because it copies the six layout fields as they are now; earlier, the entry would
  // hold the values from before the defaults.
  StoreBreakpointData();
}
