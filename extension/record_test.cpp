/*
 * Checks the project record from both sides: the bytes Serialize writes, and what an object holds
 * after reading them. Most tests store a prepared object with Store, sometimes alter the bytes
 * with Replace or MutateBytes, and read them into a fresh object with Load, whose result of 0
 * means that the record was used up exactly. Because one table drives both directions, a wrong
 * item order would still survive a round trip; the tests with expected bytes are there to catch
 * that.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "extension/corvane_extension.h"
#include "extension/record_golden.h"
#include "platform/test_mutations.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// The object cannot be const, since Serialize also loads. The vector is returned while the archive
// is still open, so this relies on the archive writing straight into it.
Bytes Store(CCorvaneExtension& object) {
  Bytes bytes;
  CArchive ar(bytes, CArchive::store);
  object.Serialize(ar);
  return bytes;
}

// Loads into the object and returns the bytes left over.
std::size_t Load(CCorvaneExtension& object, Bytes bytes) {
  // The archive reads from this function's own copy of the bytes, which outlives it; callers can
  // pass temporaries and reuse their record.
  CArchive ar(bytes, CArchive::load);
  object.Serialize(ar);
  return ar.GetRemaining();
}

// Swaps the first occurrence only, so the pattern must be distinctive enough to hit the intended
// item. The two lengths may differ, as the record has no overall length to adjust. A failed ASSERT
// leaves this helper, not the calling test.
void Replace(Bytes& bytes, const Bytes& from, const Bytes& to) {
  auto at = std::search(bytes.begin(), bytes.end(), from.begin(), from.end());
  ASSERT_NE(at, bytes.end());
  at = bytes.erase(at, at + static_cast<std::ptrdiff_t>(from.size()));
  bytes.insert(at, to.begin(), to.end());
}

TEST(RecordTest, ANewObjectsRecordStartsWithVersionIdAndFont) {
  CCorvaneExtension object;
  Bytes bytes = Store(object);
  const Bytes start = {0x64, 0x00, 0x00, 0x00,                          // version 100
                       0x00, 0x00, 0x00, 0x00,                          // objectId
                       0xFF, 0xFE, 0xFF, 0x05, 0x49, 0x00, 0x6E, 0x00,  // "Inter"
                       0x74, 0x00, 0x65, 0x00, 0x72, 0x00,              //
                       0x0A, 0x00, 0x00, 0x00};                         // fontSize 10
  // The slice below needs at least this many bytes, so a shorter record has to stop the test here.
  ASSERT_GE(bytes.size(), start.size());
  EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(start.size())), start);
}

TEST(RecordTest, ItemsFollowInTheirOrder) {
  // A record built by hand from the item table, for an object with chosen
  // values; Serialize must write exactly these bytes.
  CCorvaneExtension o;
  o.objectId = 3;
  // A new object comes with sample tracks and a base-layout entry; both are cleared so that the
  // expected bytes hold just one of each.
  o.tracks.RemoveAll();
  o.tracks.Add(u"a");
  o.breakpointData.RemoveAll();
  o.breakpointData.SetAt(u"-1", u"b");
  // Each word carries its own index, which exposes the scattered order in the record: 0xA3 comes
  // first as item 9, then 0xA4 as item 15, and 0xA0 only as item 18.
  for (int i = 0; i < 10; ++i) o.reservedWords[i] = 0xA0u + static_cast<unsigned>(i);
  Bytes expected;
  CArchive ar(expected, CArchive::store);
  auto i32 = [&](int v) { ar << static_cast<std::int32_t>(v); };
  auto u32 = [&](std::uint32_t v) { ar << v; };
  auto str = [&](const char16_t* s) { ar << CString(s); };
  // The comma operator evaluates from left to right, so the bytes are appended in the order
  // written. This line gives items 1 to 4, the next three items 5 to 22.
  i32(100), i32(3), str(u"Inter"), i32(10);
  u32(0x00120807), u32(0x00FFF8F8), u32(0x00261816), u32(0x00C3ADA8), u32(0xA3);
  i32(30), i32(173), i32(0), i32(24), i32(42), u32(0xA4), i32(0), i32(0), u32(0xA0);
  u32(0x00FCD37D), u32(0x00FC84C0), u32(0xA1), u32(0xA2);
  for (const char16_t* s :
       {u"Font Awesome", u"play", u"pause", u"step-backward", u"step-forward", u"Up next",
        u"Search...", u"Show Playlist", u"Hide Playlist", u"Shuffle", u"Loop"}) {
    str(s);
  }
  for (std::uint32_t w = 0xA5; w <= 0xA9; ++w) u32(w);
  ar.WriteCount(1), str(u"a");
  i32(1);
  for (const char16_t* s : {u"random", u"repeat", u"volume-up", u"volume-off"}) str(s);
  ar.WriteCount(1), str(u"-1"), str(u"b");
  i32(28), i32(135), i32(820);
  str(u"Now playing"), str(u"All"), str(u"No tracks configured");
  EXPECT_EQ(Store(o), expected);
}

// Gives every stored field a value no default has.
void SetEveryStoredField(CCorvaneExtension& o) {
  // The icon library is left to the callers, because loading resets it and it cannot be compared
  // like the other fields.
  o.objectId = 41;
  o.fontName = u"Fira Sans";
  o.fontSize = 13;
  o.shellColor = 0x00010203;
  o.textColor = 0x00040506;
  o.glassColor = 0x00070809;
  o.mutedColor = 0x000A0B0C;
  o.accentColor = 0x000D0E0F;
  o.accent2Color = 0x00101112;
  o.borderRadius = 501;  // out of range values load as they are
  o.glassOpacity = 300;
  o.coverSize = 64;
  o.dockPadding = -3;
  o.iconSize = 100;
  o.trackPaddingX = 12;
  o.trackPaddingY = 14;
  o.glassBlur = 81;
  o.glassSaturation = 299;
  o.mobileBreakpoint = 900;
  o.displayMode = 2;
  for (int i = 0; i < 10; ++i) o.reservedWords[i] = 0xDEAD0000u + static_cast<unsigned>(i);
  CString* texts[] = {&o.playIcon,        &o.pauseIcon,         &o.prevIcon,
                      &o.nextIcon,        &o.shuffleIcon,       &o.loopIcon,
                      &o.volumeIcon,      &o.muteIcon,          &o.queueTitle,
                      &o.searchLabel,     &o.nowPlayingLabel,   &o.allFilterLabel,
                      &o.emptyStateLabel, &o.showPlaylistLabel, &o.hidePlaylistLabel,
                      &o.shuffleLabel,    &o.loopLabel};
  int n = 0;
  // Yields "value AAA", "value BBB" and so on up to "value QQQ", so no two of the 17 texts are
  // alike and a mix-up between them is visible.
  for (CString* text : texts) *text = CString(u"value ") + CString(u'A' + n++, 3);
  o.tracks.RemoveAll();
  o.tracks.Add(u"C:\\Music\\one.mp3|One|Artist \u00E9|cover.png|Rock");
  o.tracks.Add(u"two.ogg|Two");
  // A length of 300 does not fit the one-byte length field, so this track exercises the wider form
  // of the string prefix.
  o.tracks.Add(CString(u'x', 300));
  o.breakpointData.SetAt(u"768", u"12|8|4|4|36|50");
  o.breakpointData.SetAt(u"-1", u"11|20|1|2|40|48");
}

TEST(RecordTest, StoreAndLoadGiveBackEveryField) {
  CCorvaneExtension a;
  SetEveryStoredField(a);
  a.iconLibrary = u"Material Icons";
  Bytes bytes = Store(a);
  CCorvaneExtension b;
  b.SetID(0);
  // Bytes left over would mean that the reader lost its place, which makes the field comparisons
  // below pointless, hence ASSERT.
  ASSERT_EQ(Load(b, bytes), 0u);

  EXPECT_EQ(b.objectId, a.objectId);
  EXPECT_EQ(b.fontName, a.fontName);
  const std::pair<int, int> numbers[] = {
      {b.fontSize, a.fontSize},
      {b.borderRadius, a.borderRadius},
      {b.glassOpacity, a.glassOpacity},
      {b.coverSize, a.coverSize},
      {b.dockPadding, a.dockPadding},
      {b.iconSize, a.iconSize},
      {b.trackPaddingX, a.trackPaddingX},
      {b.trackPaddingY, a.trackPaddingY},
      {b.glassBlur, a.glassBlur},
      {b.glassSaturation, a.glassSaturation},
      {b.mobileBreakpoint, a.mobileBreakpoint},
      {b.displayMode, a.displayMode},
  };
  for (std::size_t i = 0; i < std::size(numbers); ++i) {
    EXPECT_EQ(numbers[i].first, numbers[i].second) << "number " << i;
  }
  const std::pair<COLORREF, COLORREF> colours[] = {
      {b.shellColor, a.shellColor},   {b.textColor, a.textColor},
      {b.glassColor, a.glassColor},   {b.mutedColor, a.mutedColor},
      {b.accentColor, a.accentColor}, {b.accent2Color, a.accent2Color},
  };
  for (std::size_t i = 0; i < std::size(colours); ++i) {
    EXPECT_EQ(colours[i].first, colours[i].second) << "colour " << i;
  }
  for (int i = 0; i < 10; ++i) EXPECT_EQ(b.reservedWords[i], a.reservedWords[i]) << i;
  const std::pair<const CString&, const CString&> texts[] = {
      {b.playIcon, a.playIcon},
      {b.pauseIcon, a.pauseIcon},
      {b.prevIcon, a.prevIcon},
      {b.nextIcon, a.nextIcon},
      {b.shuffleIcon, a.shuffleIcon},
      {b.loopIcon, a.loopIcon},
      {b.volumeIcon, a.volumeIcon},
      {b.muteIcon, a.muteIcon},
      {b.queueTitle, a.queueTitle},
      {b.searchLabel, a.searchLabel},
      {b.nowPlayingLabel, a.nowPlayingLabel},
      {b.allFilterLabel, a.allFilterLabel},
      {b.emptyStateLabel, a.emptyStateLabel},
      {b.showPlaylistLabel, a.showPlaylistLabel},
      {b.hidePlaylistLabel, a.hidePlaylistLabel},
      {b.shuffleLabel, a.shuffleLabel},
      {b.loopLabel, a.loopLabel},
  };
  for (const auto& [loaded, stored] : texts) EXPECT_EQ(loaded, stored);
  EXPECT_EQ(b.tracks, a.tracks);
  // Two entries, not three: the stored "-1" replaces the one the new object already had.
  ASSERT_EQ(b.breakpointData.GetCount(), 2);
  EXPECT_EQ(*b.breakpointData.PLookup(u"768"), u"12|8|4|4|36|50");
  EXPECT_EQ(*b.breakpointData.PLookup(u"-1"), u"11|20|1|2|40|48");
  // Not stored, or reset on loading.
  EXPECT_EQ(b.iconLibrary, u"Font Awesome");
  EXPECT_EQ(b.currentBreakpoint, -1);
  // And the loaded object stores the same bytes again, but for the library.
  a.iconLibrary = u"Font Awesome";
  EXPECT_EQ(Store(b), Store(a));
}

// The record of an object with a value no default has in every item, as
// this format has always written it: a change of item order, encoding or
// width shows here as one differing byte.
TEST(RecordTest, ARecordOfEveryItemIsByteForByteAsEverWritten) {
  CCorvaneExtension o;
  SetEveryStoredField(o);
  o.iconLibrary = u"Material Icons";
  const Bytes bytes = Store(o);
  std::string hex;
  for (std::uint8_t b : bytes) {
    // The high half of a byte comes first, so the text starts with 64000000 for version 100 and
    // 29000000 for objectId 41. The digits are lower case, and the golden text must match that.
    static const char kDigits[] = "0123456789abcdef";
    hex += kDigits[b >> 4];
    hex += kDigits[b & 15];
  }
  EXPECT_EQ(hex, kGoldenRecordHex);
}

TEST(RecordTest, FieldsOutsideTheRecordKeepTheirNewObjectValues) {
  CCorvaneExtension a;
  RECT rect{1, 2, 3, 4};
  a.Move(&rect);
  a.rootFolder = u"/site/";
  a.publishFolders.Add(u"js|js");
  a.glyphCache.SetAt(u"Font Awesome|play", u"x");
  a.currentBreakpoint = 768;
  CCorvaneExtension b;
  Load(b, Store(a));
  EXPECT_EQ(b.objectRect.right, 0);
  EXPECT_TRUE(b.rootFolder.IsEmpty());
  EXPECT_TRUE(b.publishFolders.IsEmpty());
  EXPECT_TRUE(b.glyphCache.IsEmpty());
  EXPECT_EQ(b.currentBreakpoint, -1);
  EXPECT_EQ(b.suppressFontLibrary, 1);
}

TEST(RecordTest, AnyIconLibraryLoadsAsFontAwesome) {
  CCorvaneExtension a;
  Bytes bytes = Store(a);
  // Both names are encoded by an archive so that their prefixes are right. They have 12 and 14
  // characters, so the swap makes the record longer and shifts the items behind it.
  Bytes font_awesome;
  CArchive ar(font_awesome, CArchive::store);
  ar << CString(u"Font Awesome");
  Bytes material;
  CArchive mr(material, CArchive::store);
  mr << CString(u"Material Icons");
  Replace(bytes, font_awesome, material);
  CCorvaneExtension b;
  // A value found neither in the record nor in a new object shows that the final name is set
  // during loading.
  b.iconLibrary = u"Something Else";
  EXPECT_EQ(Load(b, bytes), 0u);
  EXPECT_EQ(b.iconLibrary, u"Font Awesome");
}

TEST(RecordTest, AnEmptyTrackArrayLoadsWithoutTheSamples) {
  CCorvaneExtension a;
  a.tracks.RemoveAll();
  CCorvaneExtension b;
  // Without samples in the new object, the empty array after loading would prove nothing.
  ASSERT_EQ(b.tracks.GetSize(), 5);
  EXPECT_EQ(Load(b, Store(a)), 0u);
  EXPECT_EQ(b.tracks.GetSize(), 0);
}

TEST(RecordTest, AMapWithoutTheBaseLayoutKeepsTheNewObjectsEntry) {
  CCorvaneExtension a;
  a.breakpointData.RemoveAll();
  a.breakpointData.SetAt(u"480", u"9|9|9|9|30|9");
  CCorvaneExtension b;
  EXPECT_EQ(Load(b, Store(a)), 0u);
  EXPECT_EQ(b.breakpointData.GetCount(), 2);
  EXPECT_EQ(*b.breakpointData.PLookup(u"-1"), u"10|24|0|0|42|0");
  EXPECT_EQ(*b.breakpointData.PLookup(u"480"), u"9|9|9|9|30|9");
}

TEST(RecordTest, ARecordCutAtAnyLengthRaisesEndOfFile) {
  CCorvaneExtension a;
  Bytes bytes = Store(a);
  // Runs from no bytes at all to one byte short. The last item is a label, so even the longest cut
  // leaves a string incomplete.
  for (std::size_t length = 0; length < bytes.size(); ++length) {
    CCorvaneExtension b;
    try {
      Load(b, Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length)));
      ADD_FAILURE() << "no exception at length " << length;
    } catch (const CArchiveException& e) {
      EXPECT_EQ(e.m_cause, CArchiveException::endOfFile) << length;
    }
  }
}

TEST(RecordTest, AnyDamagedByteLoadsOrRaisesEndOfFile) {
  // Whatever a byte is changed to, loading either reads a record or raises
  // the archive's error; it never reads outside the bytes it was given.
  CCorvaneExtension a;
  const Bytes bytes = Store(a);
  for (std::size_t at = 0; at < bytes.size(); ++at) {
    // 0xFE and 0xFF occur in the string marker and 0xFF also announces a wider length, so these
    // values can turn ordinary bytes into prefixes.
    for (std::uint8_t value : {std::uint8_t{0x00}, std::uint8_t{0xFE}, std::uint8_t{0xFF}}) {
      Bytes damaged = bytes;
      damaged[at] = value;
      CCorvaneExtension b;
      try {
        Load(b, damaged);
      } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::endOfFile) << at;
      }
    }
  }
}

TEST(RecordTest, HugePrefixesInARecordRaiseEndOfFile) {
  // The fontName length promising four billion units, and the track count
  // promising two billion strings (marked by a displayMode no one uses).
  CCorvaneExtension a;
  a.tracks.RemoveAll();
  // The track count is stored right before displayMode, so the unusual value lets Replace find the
  // two zero bytes of the empty array's count.
  a.displayMode = 0x5A5A5A5A;
  Bytes bytes = Store(a);
  Bytes long_name = bytes;
  // After the marker FF FE FF, a length byte of FF defers to a 16-bit field, and FFFF there defers
  // to a 32-bit one, here 4294967295.
  Replace(long_name, {0xFF, 0xFE, 0xFF, 0x05, 0x49},
          {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x49});
  Bytes many_tracks = bytes;
  Replace(many_tracks, {0x00, 0x00, 0x5A, 0x5A, 0x5A, 0x5A},
          {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 0x5A, 0x5A, 0x5A, 0x5A});
  for (const Bytes& damaged : {long_name, many_tracks}) {
    CCorvaneExtension b;
    EXPECT_THROW(Load(b, damaged), CArchiveException);
  }
}

TEST(RecordTest, RandomMutationsLoadStablyOrRaiseTheArchivesError) {
  // A seeded stand-in for the record loader's fuzz target, cheap enough for
  // every build: bytes inserted, removed and changed anywhere in a record.
  // A record that loads must store as bytes that load to the same record.
  CCorvaneExtension seed_object;
  seed_object.tracks.Add(u"s\\song.mp3|T\u00E9|A|c.jpg|Rock");
  seed_object.breakpointData.SetAt(u"768", u"12|20|4|4|36|48");
  const Bytes seed = Store(seed_object);
  // The fixed seed repeats the same sequence on every run. The generator carries on from round to
  // round, so reaching a failing round again means running those before it.
  std::mt19937 random(20261222);
  for (int round = 0; round < 3000; ++round) {
    Bytes bytes = seed;
    MutateBytes(bytes, random);
    CCorvaneExtension loaded;
    try {
      Load(loaded, bytes);
    } catch (const CArchiveException& e) {
      EXPECT_EQ(e.m_cause, CArchiveException::endOfFile) << round;
      continue;
    }
    // The comparison starts from the stored bytes, not the mutated ones: loading ignores the
    // version and resets the icon library, so a damaged record may rightly store differently.
    Bytes stored = Store(loaded);
    CCorvaneExtension again;
    ASSERT_EQ(Load(again, stored), 0u) << round;
    ASSERT_EQ(Store(again), stored) << round;
  }
}

TEST(RecordTest, OlderSingleByteStringsLoad) {
  // fontName written in the single-byte form, as older records hold it.
  CCorvaneExtension a;
  Bytes bytes = Store(a);
  // The short form has no marker: a length byte of 4, then one byte per character. The fontSize
  // check below shows that reading resumes at the right place after it.
  Replace(bytes,
          {0xFF, 0xFE, 0xFF, 0x05, 0x49, 0x00, 0x6E, 0x00, 0x74, 0x00, 0x65, 0x00, 0x72, 0x00},
          {0x04, 'C', 'a', 'f', 0xE9});
  CCorvaneExtension b;
  EXPECT_EQ(Load(b, bytes), 0u);
  EXPECT_EQ(b.fontName, u"Caf\u00E9");
  EXPECT_EQ(b.fontSize, 10);
}

}  // namespace
