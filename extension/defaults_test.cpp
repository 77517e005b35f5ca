/*
 * Pins down what SetDefaults gives a player. Three tests look at a freshly constructed object: its
 * settings, its sample tracks and its single breakpoint entry. The last one calls SetDefaults
 * again on an object with changed state, to separate what is overwritten, what is appended and
 * what survives.
 */
#include <gtest/gtest.h>

#include "extension/corvane_extension.h"
#include "platform/text_helpers.h"

namespace {

TEST(DefaultsTest, ANewObjectHasTheDefaultSettings) {
  CCorvaneExtension o;
  // Colours are COLORREF values with red in the lowest byte, so 0x00FCD37D further down is #7DD3FC
  // in web notation.
  EXPECT_EQ(o.shellColor, 0x00120807u);
  EXPECT_EQ(o.glassColor, 0x00261816u);
  EXPECT_EQ(o.textColor, 0x00FFF8F8u);
  EXPECT_EQ(o.mutedColor, 0x00C3ADA8u);
  EXPECT_EQ(o.accentColor, 0x00FCD37Du);
  EXPECT_EQ(o.accent2Color, 0x00FC84C0u);
  const int numbers[][2] = {
      {o.glassOpacity, 173},
      {o.glassBlur, 28},
      {o.glassSaturation, 135},
      {o.mobileBreakpoint, 820},
      {o.borderRadius, 30},
      {o.dockPadding, 24},
      {o.iconSize, 42},
      {o.fontSize, 10},
      {o.displayMode, 1},
      {o.suppressFontLibrary, 1},
      {static_cast<int>(o.reservedWords[3]), 1},
  };
  for (const auto& n : numbers) EXPECT_EQ(n[0], n[1]);
  // The first half of each pair is a reference to the object's own member, so nothing is copied
  // and the object must outlive the table.
  const std::pair<const CString&, const char16_t*> texts[] = {
      {o.fontName, u"Inter"},
      {o.queueTitle, u"Up next"},
      {o.searchLabel, u"Search..."},
      {o.nowPlayingLabel, u"Now playing"},
      {o.allFilterLabel, u"All"},
      {o.emptyStateLabel, u"No tracks configured"},
      {o.showPlaylistLabel, u"Show Playlist"},
      {o.hidePlaylistLabel, u"Hide Playlist"},
      {o.shuffleLabel, u"Shuffle"},
      {o.loopLabel, u"Loop"},
      {o.iconLibrary, u"Font Awesome"},
      {o.playIcon, u"play"},
      {o.pauseIcon, u"pause"},
      {o.prevIcon, u"step-backward"},
      {o.nextIcon, u"step-forward"},
      {o.shuffleIcon, u"random"},
      {o.loopIcon, u"repeat"},
      {o.volumeIcon, u"volume-up"},
      {o.muteIcon, u"volume-off"},
  };
  for (const auto& [actual, expected] : texts) EXPECT_EQ(actual, expected);
}

TEST(DefaultsTest, TheFiveSampleTracksInOrder) {
  CCorvaneExtension o;
  // Asserted rather than expected, because the loop below indexes five tracks.
  ASSERT_EQ(o.tracks.GetSize(), 5);
  // Holds only the paths; the server part is taken from the first track, so the expectations do
  // not depend on its name.
  const struct {
    const char16_t* title;
    const char16_t* genre;
    const char16_t* media_path;
    const char16_t* cover_path;
  } expected[] = {
      {u"Midnight Drive", u"Night", u"/support/audio/audio-demo-01.mp3",
       u"/support/audio/cover-art-06.jpg"},
      {u"Soft Focus", u"Focus", u"/support/audio/audio-demo-02.mp3",
       u"/support/audio/cover-art-07.jpg"},
      {u"The Most Elegant Girl in the World", u"Chill", u"/support/audio/audio-demo-03.mp3",
       u"/support/audio/cover-art-08.jpg"},
      {u"A Thousand Elegant Things", u"Night", u"/support/audio/audio-demo-04.mp3",
       u"/support/audio/cover-art-09.jpg"},
      {u"Elegant Simplicity", u"Energy", u"/support/audio/audio-demo-05.mp3",
       u"/support/audio/cover-art-10.jpg"},
  };
  CString server;
  for (int i = 0; i < 5; ++i) {
    const CString& line = o.tracks[i];
    CString media = ExtractField(line, 0, u'|');
    CString cover = ExtractField(line, 3, u'|');
    EXPECT_EQ(ExtractField(line, 1, u'|'), expected[i].title);
    EXPECT_FALSE(ExtractField(line, 2, u'|').IsEmpty()) << i;
    EXPECT_EQ(ExtractField(line, 4, u'|'), expected[i].genre);
    // ExtractField gives an empty text past the last field, so an empty field 5 means the line
    // ends with the genre at index 4.
    EXPECT_TRUE(ExtractField(line, 5, u'|').IsEmpty()) << "exactly five fields";
    // Media and cover are URLs on one web server with the paths above.
    ASSERT_TRUE(IsUrl(media));
    ASSERT_TRUE(IsUrl(cover));
    CString path(expected[i].media_path);
    // Has to hold before the path's length is cut off below, or the rest would not be the server
    // part.
    ASSERT_EQ(media.Right(path.GetLength()), path);
    CString host = media.Left(media.GetLength() - path.GetLength());
    // The first track sets the reference; later tracks must match it, and each cover must equal it
    // plus the expected path.
    if (i == 0) server = host;
    EXPECT_EQ(host, server);
    EXPECT_EQ(cover, server + expected[i].cover_path);
  }
}

TEST(DefaultsTest, ANewObjectHasOnlyTheBaseLayoutEntry) {
  CCorvaneExtension o;
  EXPECT_EQ(o.currentBreakpoint, -1);
  ASSERT_EQ(o.breakpointData.GetCount(), 1);
  // The base layout is filed under the text -1, the value of currentBreakpoint during
  // construction.
  const CString* base = o.breakpointData.PLookup(u"-1");
  ASSERT_NE(base, nullptr);
  EXPECT_EQ(*base, u"10|24|0|0|42|0");
}

TEST(DefaultsTest, SetDefaultsAppendsTheSamplesAndKeepsWhatItDoesNotSet) {
  CCorvaneExtension o;
  // Drops the five samples added by the constructor, so that the three tracks below get indexes 0
  // to 2.
  o.tracks.RemoveAll();
  for (const char16_t* t : {u"a.mp3|A", u"b.mp3|B", u"c.mp3|C"}) o.tracks.Add(t);
  o.coverSize = 11;
  o.trackPaddingX = 22;
  o.reservedWords[0] = 5;
  o.objectId = 9;
  o.rootFolder = u"/site/";
  // A value the table does set, in contrast to those around it; it must return to 173.
  o.glassOpacity = 1;
  o.currentBreakpoint = 768;
  o.breakpointData.SetAt(u"480", u"1|2|3|4|5|6");
  o.SetDefaults();
  // Three own tracks plus five samples; the samples start at index 3.
  ASSERT_EQ(o.tracks.GetSize(), 8);
  EXPECT_EQ(o.tracks[0], u"a.mp3|A");
  EXPECT_EQ(o.tracks[2], u"c.mp3|C");
  EXPECT_EQ(ExtractField(o.tracks[3], 1, u'|'), u"Midnight Drive");
  EXPECT_EQ(o.coverSize, 11);
  EXPECT_EQ(o.trackPaddingX, 22);
  EXPECT_EQ(o.reservedWords[0], 5u);
  EXPECT_EQ(o.objectId, 9);
  EXPECT_EQ(o.rootFolder, u"/site/");
  EXPECT_EQ(o.glassOpacity, 173);
  EXPECT_EQ(o.currentBreakpoint, 768);
  // The entry of the current breakpoint is written; the others stay.
  EXPECT_EQ(*o.breakpointData.PLookup(u"768"), u"10|24|22|0|42|11");
  EXPECT_EQ(*o.breakpointData.PLookup(u"480"), u"1|2|3|4|5|6");
  // Written by the constructor, before coverSize and trackPaddingX were changed, so it still shows
  // zeros for them.
  EXPECT_EQ(*o.breakpointData.PLookup(u"-1"), u"10|24|0|0|42|0");
}

}  // namespace
