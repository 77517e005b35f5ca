/*
 * Checks the text of GetHtml byte for byte. Each test sets up a player, describes its chips and
 * hidden data rows with Chip and Row, lets Expected put them into a frame file, and compares the
 * result or a part of it with Html. Expected asks the same player for its icon paths, so icon
 * settings and the font folder must be in place before it is called. The frame carries the default
 * labels; a test that changes one patches the expected text afterwards. Equal texts alone cannot
 * show that an icon was drawn, so one test checks the outlines themselves.
 */
#include <string>
#include <vector>

#include "extension/corvane_extension.h"
#include "output/test_support.h"

namespace {

// The whole markup of the object: the frame from testdata with the chip rows,
// the data rows and each icon filled in. Icons are the object's own path data,
// wrapped as every inline icon is written.
std::string Expected(CCorvaneExtension& player, const std::vector<std::string>& chips,
                     const std::vector<std::string>& rows) {
  std::string text = ReadTestData("markup_frame.html");
  // An empty list gives empty text. Since the markers are replaced together with their own line
  // end, no blank line stays behind where there are no chips or rows.
  auto block = [](const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines) out += line + "\r\n";
    return out;
  };
  ReplaceOnce(text, "@MOODS@\r\n", block(chips));
  ReplaceOnce(text, "@TRACKS@\r\n", block(rows));
  // The dock shows the first track's title, artist and mood, and its cover.
  if (!rows.empty()) {
    // Reads a value back out of the first row, up to the next quote. That works because a quote
    // inside a value is already written as &quot;, and the value can be reused without escaping it
    // again. The name must be one that Row writes: the result of find is not checked.
    auto field = [&](const std::string& name) {
      const std::string key = " data-" + name + "=\"";
      const size_t from = rows[0].find(key) + key.size();
      return rows[0].substr(from, rows[0].find('"', from) - from);
    };
    // With no tracks the frame's own title stands. The span is part of the searched text because
    // the same words also fill data-empty of the queue list.
    ReplaceOnce(text, "<span id=\"songTitle\">No tracks configured</span>",
                "<span id=\"songTitle\">" + field("title") + "</span>");
    ReplaceOnce(text, "id=\"songArtist\"></div>",
                "id=\"songArtist\">" + field("artist") + " \u00b7 " + field("genre") + "</div>");
    const std::string cover = field("cover");
    // A cover ending in a slash is the shared folder with no file behind it, so the image keeps no
    // src: "shared/" leaves the tag as it is, "../sharedc.jpg" is added.
    if (!cover.empty() && cover.back() != '/') {
      ReplaceOnce(text, "<img id=\"cover\" alt=\"Cover\" />",
                  "<img id=\"cover\" alt=\"Cover\" src=\"" + cover + "\" />");
    }
  }
  // The first text is the marker's name in the frame, the second the setting expected at that
  // place. A button that drew another button's icon would differ here once the two have different
  // outlines.
  const std::pair<const char*, CString*> icons[] = {
      {"shuffleIcon", &player.shuffleIcon}, {"prevIcon", &player.prevIcon},
      {"playIcon", &player.playIcon},       {"pauseIcon", &player.pauseIcon},
      {"nextIcon", &player.nextIcon},       {"loopIcon", &player.loopIcon},
      {"volumeIcon", &player.volumeIcon},   {"muteIcon", &player.muteIcon},
  };
  // The compact dock's toggle has a fixed icon of its own.
  CString dockToggle = u"chevron-up";
  for (const auto& [setting, name] : icons) {
    // Without a readable font GetIconSVG gives empty text and the path is empty on both sides, so
    // the other tests do not depend on an installed font.
    ReplaceOnce(text, std::string("@ICON:") + setting + "@",
                "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 1024 1024\"><path d=\"" +
                    player.GetIconSVG(*name).ToUtf8() + "\"/></svg>");
  }
  ReplaceOnce(text, "@ICON:dockToggle@",
              "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 1024 1024\"><path d=\"" +
                  player.GetIconSVG(dockToggle).ToUtf8() + "\"/></svg>");
  return text;
}

// Both arguments are inserted as they are, so the caller escapes them: mood is the folded key,
// text the first spelling, as in "rock &amp; roll" and "Rock &amp; Roll". The "all" chip belongs
// to the frame.
std::string Chip(const std::string& mood, const std::string& text) {
  return "        <button class=\"chip\" type=\"button\" data-mood=\"" + mood +
         "\" aria-pressed=\"false\">" + text + "</button>";
}

// The order is that of the attributes, genre before cover, whereas a stored track has its cover
// before its genre. Values must be given escaped, and the genre trimmed or replaced by "Chill".
std::string Row(const std::string& url, const std::string& title, const std::string& artist,
                const std::string& genre, const std::string& cover) {
  return "    <span class=\"track-row-data\" data-url=\"" + url + "\" data-title=\"" + title +
         "\" data-artist=\"" + artist + "\" data-genre=\"" + genre + "\" data-cover=\"" + cover +
         "\"></span>";
}

// GetHtml does not use its argument, so its text must not show up in the result.
std::string Html(CCorvaneExtension& player) { return player.GetHtml(u"ignored").ToUtf8(); }

TEST(Markup, DefaultObjectWholeText) {
  // Five tracks give four chips, because the fourth track repeats the genre Night. The chips
  // follow the order of first appearance.
  CCorvaneExtension player;
  const std::string base = "https://media.lumora-audio.example/support/audio/";
  const std::string expected =
      Expected(player,
               {Chip("night", "Night"), Chip("focus", "Focus"), Chip("chill", "Chill"),
                Chip("energy", "Energy")},
               {Row(base + "audio-demo-01.mp3", "Midnight Drive", "Nova Lanes", "Night",
                    base + "cover-art-06.jpg"),
                Row(base + "audio-demo-02.mp3", "Soft Focus", "Juniper Hale", "Focus",
                    base + "cover-art-07.jpg"),
                Row(base + "audio-demo-03.mp3", "The Most Elegant Girl in the World",
                    "The Velvet Orchard", "Chill", base + "cover-art-08.jpg"),
                Row(base + "audio-demo-04.mp3", "A Thousand Elegant Things", "Marlow Reyes",
                    "Night", base + "cover-art-09.jpg"),
                Row(base + "audio-demo-05.mp3", "Elegant Simplicity", "Sable &amp; Finch", "Energy",
                    base + "cover-art-10.jpg")});
  EXPECT_EQ(Html(player), expected);
  EXPECT_EQ(Html(player), expected) << "a second call must give the same text";
}

TEST(Markup, IconsAreTheFontAwesomeOutlines) {
  const std::string font = LUMORA_FONT_AWESOME_FILE;
  if (font.empty()) GTEST_SKIP() << "fontawesome-webfont.ttf is not installed";
  CCorvaneExtension player;
  player.tracks.RemoveAll();
  // Keeps the trailing slash. For a bare file name find_last_of gives npos, which plus one wraps
  // to 0, so the folder is empty.
  const std::string folder = font.substr(0, font.find_last_of('/') + 1);
  player.SetFontLibraryFolder(u"", CString::FromUtf8(folder));
  // Every button gets its own outline; a swapped setting would show here.
  for (const CString* name :
       {&player.playIcon, &player.pauseIcon, &player.prevIcon, &player.nextIcon,
        &player.shuffleIcon, &player.loopIcon, &player.volumeIcon, &player.muteIcon}) {
    // Needed besides the comparison below: Expected calls the same GetIconSVG, so icons that
    // failed to load would be empty on both sides and still compare equal.
    EXPECT_FALSE(player.GetIconSVG(*name).IsEmpty()) << name->ToUtf8();
  }
  const std::string html = Html(player);
  EXPECT_EQ(html, Expected(player, {}, {}));
  // Path data has to begin with a move command, so an M directly after the quote shows that the
  // play outline reached the page.
  EXPECT_NE(html.find("<span class=\"play\"><svg xmlns=\"http://www.w3.org/2000/svg\" "
                      "viewBox=\"0 0 1024 1024\"><path d=\"M"),
            std::string::npos);
}

TEST(Markup, NoTracksLeavesOnlyTheAllChipAndNoRows) {
  CCorvaneExtension player;
  player.tracks.RemoveAll();
  const std::string html = Html(player);
  EXPECT_EQ(html, Expected(player, {}, {}));
  // Independent of the frame file: a leftover row or blank line inside the hidden block would
  // break this match.
  EXPECT_NE(html.find("  <div style=\"display:none\">\r\n  </div>\r\n</div>\r\n"),
            std::string::npos);
}

TEST(Markup, MoodListHoldsEachGenreOnceAsFirstSpelled) {
  CCorvaneExtension player;
  player.tracks.RemoveAll();
  // The fields are media, title, artist, cover and genre. The lines e, i and j have an empty, a
  // blank and an absent genre, and all three count as Chill, which c has already listed. "night"
  // folds to the key of "Night" and adds no chip. Both spellings of "all" are left out of the
  // chips, yet their rows keep them, trimmed.
  for (const char16_t* line :
       {u"a.mp3|A|X||Night", u"b.mp3|B|X||focus", u"c.mp3|C|X||Chill", u"d.mp3|D|X||night",
        u"e.mp3|E|X||", u"f.mp3|F|X||  all ", u"g.mp3|G|X||ALL", u"h.mp3|H|X||Rock & Roll",
        u"i.mp3|I|X|| \t", u"j.mp3"}) {
    player.tracks.Add(line);
  }
  // The "all" chip's label plays no part in leaving out the word All.
  player.allFilterLabel = u"Every <mood>";
  std::string expected =
      Expected(player,
               {Chip("night", "Night"), Chip("focus", "focus"), Chip("chill", "Chill"),
                Chip("rock &amp; roll", "Rock &amp; Roll")},
               {Row("a.mp3", "A", "X", "Night", ""), Row("b.mp3", "B", "X", "focus", ""),
                Row("c.mp3", "C", "X", "Chill", ""), Row("d.mp3", "D", "X", "night", ""),
                Row("e.mp3", "E", "X", "Chill", ""), Row("f.mp3", "F", "X", "all", ""),
                Row("g.mp3", "G", "X", "ALL", ""), Row("h.mp3", "H", "X", "Rock &amp; Roll", ""),
                Row("i.mp3", "I", "X", "Chill", ""), Row("j.mp3", "", "", "Chill", "")});
  // The "all" chip is the one chip written as pressed, which ties the replacement to it.
  ReplaceOnce(expected, "aria-pressed=\"true\">All</button>",
              "aria-pressed=\"true\">Every &lt;mood&gt;</button>");
  EXPECT_EQ(Html(player), expected);
}

// Genres of other alphabets are told apart and written by their folded keys,
// which the script computes the same way: the dotted capital I folds to i, a
// final sigma to sigma, a capital sharp s to the small one, and a pair of
// surrogates (Deseret) folds as one code point. Sharp s does not become ss.
TEST(Markup, MoodChipsOfEveryAlphabetCarryTheirFoldedKey) {
  CCorvaneExtension player;
  player.tracks.RemoveAll();
  // Nine genres come down to five keys: a and b share "izmir", c and d the key with plain sigmas,
  // e and f the one with sharp s, h and i the small Deseret letter. STRASSE stays on its own. The
  // text of a chip is the spelling met first.
  for (const char16_t* line :
       {u"a.mp3|A|X||\u0130zmir", u"b.mp3|B|X||IZMIR", u"c.mp3|C|X||\u03A3\u039F\u03A6\u039F\u03A3",
        u"d.mp3|D|X||\u03C3\u03BF\u03C6\u03BF\u03C2", u"e.mp3|E|X||Stra\u00DFe",
        u"f.mp3|F|X||STRA\u1E9EE", u"g.mp3|G|X||STRASSE", u"h.mp3|H|X||\U00010400",
        u"i.mp3|I|X||\U00010428"}) {
    player.tracks.Add(line);
  }
  const std::string html = Html(player);
  const std::string chips[] = {
      Chip("izmir", "\u0130zmir"),
      Chip("\u03C3\u03BF\u03C6\u03BF\u03C3", "\u03A3\u039F\u03A6\u039F\u03A3"),
      Chip("stra\u00DFe", "Stra\u00DFe"),
      Chip("strasse", "STRASSE"),
      Chip("\U00010428", "\U00010400"),
  };
  std::string expected;
  for (const std::string& chip : chips) expected += chip + "\r\n";
  // The "all" chip has the class "chip is-active", so this finds the first genre chip. The end is
  // the closing tag of the chip group, and the cut text therefore includes the last chip's line
  // end.
  const size_t start = html.find("        <button class=\"chip\" type");
  const size_t end = html.find("      </div>", start);
  // Stops the test here when there is no chip, since substr would throw for a start of npos.
  ASSERT_NE(start, std::string::npos);
  EXPECT_EQ(html.substr(start, end - start), expected);
}

TEST(Markup, LabelsAreEscapedEverywhereTheyAppear) {
  CCorvaneExtension player;
  player.tracks.RemoveAll();
  player.queueTitle = u"<b>Next</b>";
  player.emptyStateLabel = u"Nothing & none";
  player.nowPlayingLabel = u"It's on";
  player.shuffleLabel = u"Mix \"it\"";
  player.loopLabel = u"A>B";
  player.showPlaylistLabel = u"Show \"list\" 'now'";
  player.hidePlaylistLabel = u"Hide & seek";
  player.searchLabel = u"Find \"it\" <now>";
  // Built with the frame's default labels, whatever the player holds; the replacements below bring
  // in the changed ones.
  std::string expected = Expected(player, {}, {});
  ReplaceOnce(expected, ">Up next<", ">&lt;b&gt;Next&lt;/b&gt;<");
  ReplaceOnce(expected, "data-empty=\"No tracks configured\"", "data-empty=\"Nothing &amp; none\"");
  // Without tracks the empty-state label is also the dock's title, so it has to be replaced a
  // second time, apart from data-empty.
  ReplaceOnce(expected, ">No tracks configured<", ">Nothing &amp; none<");
  ReplaceOnce(expected, ">Now playing<", ">It&#39;s on<");
  ReplaceOnce(expected, "aria-label=\"Shuffle\" aria-pressed=\"false\" title=\"Shuffle\"",
              "aria-label=\"Mix &quot;it&quot;\" aria-pressed=\"false\" "
              "title=\"Mix &quot;it&quot;\"");
  ReplaceOnce(expected, "aria-label=\"Loop\" aria-pressed=\"false\" title=\"Loop\"",
              "aria-label=\"A&gt;B\" aria-pressed=\"false\" title=\"A&gt;B\"");
  // The show label appears twice, as data for the script and as the button's first text; the hide
  // label is only data.
  ReplaceOnce(expected, "data-show=\"Show Playlist\" data-hide=\"Hide Playlist\">Show Playlist<",
              "data-show=\"Show &quot;list&quot; &#39;now&#39;\" data-hide=\"Hide &amp; seek\">"
              "Show &quot;list&quot; &#39;now&#39;<");
  ReplaceOnce(expected, "placeholder=\"Search...\" aria-label=\"Search...\"",
              "placeholder=\"Find &quot;it&quot; &lt;now&gt;\" "
              "aria-label=\"Find &quot;it&quot; &lt;now&gt;\"");
  EXPECT_EQ(Html(player), expected);
}

struct ReferenceCase {
  // Becomes part of the test's name, so it must be unique and hold only characters that GoogleTest
  // accepts there.
  const char* name;
  const char16_t* media;
  const char16_t* cover;
  const char16_t* shared;
  // Each rule is "extension|folder". Case does not matter for the extension: "jpg|images" also
  // places c.JPG.
  std::vector<const char16_t*> rules;
  // The expected values are written as they stand in the markup, already escaped, while media and
  // cover above are raw.
  std::string url;
  std::string coverRef;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ReferenceCase. Failures then show the case name.
void PrintTo(const ReferenceCase& c, std::ostream* os) { *os << c.name; }

class MarkupReferences : public testing::TestWithParam<ReferenceCase> {};

TEST_P(MarkupReferences, PointWherePublishingPutsTheFile) {
  const ReferenceCase& c = GetParam();
  CCorvaneExtension player;
  player.tracks.RemoveAll();
  // The bar separates the fields, so neither reference of a case may contain one.
  player.tracks.Add(CString(c.media) + u"|T|A|" + c.cover + u"|Pop");
  CStringArray rules;
  for (const char16_t* rule : c.rules) rules.Add(rule);
  player.SetPublishFolders(rules);
  // The prefix is joined without adding a slash: "../shared", "media/" and "a.ogg" give
  // "../sharedmedia/a.ogg".
  player.SetSharedFolder(c.shared);
  EXPECT_EQ(Html(player),
            Expected(player, {Chip("pop", "Pop")}, {Row(c.url, "T", "A", "Pop", c.coverRef)}));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MarkupReferences,
    testing::Values(ReferenceCase{"UrlsUnchanged",
                                  u"https://x.example/a b.mp3",
                                  u"HTTP://x.example/c.jpg",
                                  u"shared/",
                                  {u"mp3|media"},
                                  "https://x.example/a b.mp3",
                                  "HTTP://x.example/c.jpg"},
                    ReferenceCase{"SchemeInTheMiddleStillCountsAsUrl",
                                  u"see http://x.example/a.mp3",
                                  u"",
                                  u"",
                                  {u"mp3|media"},
                                  "see http://x.example/a.mp3",
                                  ""},
                    // Escaped like every attribute: a quote cannot end the attribute, and
                    // "&" decodes back to the same URL.
                    ReferenceCase{"UrlsAreEscaped",
                                  u"https://x.example/a.mp3?a=1&b=\"><script>",
                                  u"https://x.example/c.jpg?w=1&h=2",
                                  u"",
                                  {},
                                  "https://x.example/a.mp3?a=1&amp;b=&quot;&gt;&lt;script&gt;",
                                  "https://x.example/c.jpg?w=1&amp;h=2"},
                    ReferenceCase{"LocalWithSubFolder",
                                  u"D:\\Music\\Track 1.mp3",
                                  u"D:\\Art\\c.JPG",
                                  u"",
                                  {u"mp3|media", u"jpg|images"},
                                  "media/Track 1.mp3",
                                  "images/c.JPG"},
                    ReferenceCase{"LocalWithoutSubFolder",
                                  u"D:\\Music\\Track 1.mp3",
                                  u"c.png",
                                  u"",
                                  {u"jpg|images"},
                                  "Track 1.mp3",
                                  "c.png"},
                    ReferenceCase{"SharedPrefixAddedAsGiven",
                                  u"/home/ann/music/a.ogg",
                                  u"/home/ann/c.jpg",
                                  u"../shared",
                                  {u"ogg|media"},
                                  "../sharedmedia/a.ogg",
                                  "../sharedc.jpg"},
                    ReferenceCase{"LocalNamesAreEscaped",
                                  u"/music/a&b\".mp3",
                                  u"",
                                  u"s&t/",
                                  {u"mp3|m\"q"},
                                  "s&amp;t/m&quot;q/a&amp;b&quot;.mp3",
                                  "s&amp;t/"},
                    ReferenceCase{"EmptyCoverIsTheSharedPrefixAlone",
                                  u"a.mp3",
                                  u"",
                                  u"shared/",
                                  {},
                                  "shared/a.mp3",
                                  "shared/"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
