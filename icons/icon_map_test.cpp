/*
 * Checks how a library name becomes a list of "name|value" entries and how an icon name becomes a
 * glyph. The fixture points an extension object at a temporary folder, tests write map files below
 * it, and Map returns the listing as UTF-8 text for comparison. Libraries without a usable map are
 * recognised by the fallback alphabet. The glyph tests go through the object's cache, so the order
 * of their calls matters, while the last test calls the value conversion directly.
 */
#include "icons/icon_map.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "extension/corvane_extension.h"
#include "platform/test_folder.h"

namespace {

namespace fs = std::filesystem;

class IconMapTest : public testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("lumora_maps_" + std::to_string(::getpid()));
    // The process number keeps parallel runs apart; clearing first removes what an earlier process
    // with the same number may have left.
    fs::remove_all(root_);
    fs::create_directories(root_);
    // The closing slash is needed because the library name is appended to this text as it stands.
    object_.SetFontLibraryFolder(CString::FromUtf8(root_.string() + "/"), u"");
  }
  void TearDown() override { RemoveUnlessFailed(root_); }

  void Write(const std::string& relative, const std::string& text) {
    fs::create_directories((root_ / relative).parent_path());
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the extension reads the file.
    std::ofstream(root_ / relative, std::ios::binary) << text;
  }
  std::vector<std::string> Map(const char* library) {
    CStringArray entries;
    object_.GetIconFontMap(CString::FromUtf8(library), entries);
    std::vector<std::string> out;
    for (const CString& entry : entries) out.push_back(entry.ToUtf8());
    return out;
  }
  // There are 94 entries because printable ASCII has 95 characters and the space is left out.
  // Index 62 is the first place after the 52 letters and 10 digits.
  bool IsAlphabet(const std::vector<std::string>& entries) {
    return entries.size() == 94 && entries.front() == "a|a" && entries[62] == "`|`" &&
           entries.back() == "?|?";
  }

  fs::path root_;
  CCorvaneExtension object_;
};

TEST_F(IconMapTest, BuiltInTables) {
  std::vector<std::string> fa = Map("Font Awesome");
  ASSERT_EQ(fa.size(), 636u);
  EXPECT_EQ(fa.front(), "500px|f26e");
  EXPECT_EQ(fa.back(), "youtube-square|f166");
  std::vector<std::string> mi = Map("Material Icons");
  ASSERT_EQ(mi.size(), 932u);
  EXPECT_EQ(mi.front(), "3d rotation|e84d");
  EXPECT_EQ(mi.back(), "zoom out map|e56b");
  // Unlike the other two built-in names, this one is matched without regard to case.
  for (const char* name : {"Glyphicons Halflings", "GLYPHICONS HALFLINGS"}) {
    std::vector<std::string> gl = Map(name);
    ASSERT_EQ(gl.size(), 260u) << name;
    EXPECT_EQ(gl.front(), "002a|002a");
    EXPECT_EQ(gl.back(), "e260|e260");
  }
  EXPECT_EQ(GlyphiconsCodeCount(), 260);
}

// A name in the wrong case or spelling is treated as a folder; with no such folder, the alphabet
// is listed.
TEST_F(IconMapTest, TableNamesRegardCase) {
  EXPECT_TRUE(IsAlphabet(Map("FontAwesome")));
  EXPECT_TRUE(IsAlphabet(Map("font awesome")));
  EXPECT_TRUE(IsAlphabet(Map("")));
}

TEST_F(IconMapTest, MapFileEntriesInOrder) {
  Write("Stars/map.json",
        R"({"icons": {"e006": {"name": "Star", "alias": "Favourite"}, "e88a": {"n": "Home"}}})");
  EXPECT_EQ(Map("Stars"), (std::vector<std::string>{"Star|e006", "Favourite|e006", "Home|e88a"}));
  Write("Caps/map.json", R"({"ICONS": {"e006": {"name": "Star"}}})");
  EXPECT_EQ(Map("Caps"), (std::vector<std::string>{"Star|e006"}));
  // An array must not add a level of its own: "e1" still has to appear directly below a node named
  // "icons" for its name to become the value.
  Write("Arrays/map.json", R"({"icons": [{"e1": {"n": "One"}}, {"e2": {"n": "Two"}}]})");
  EXPECT_EQ(Map("Arrays"), (std::vector<std::string>{"One|e1", "Two|e2"}));
  // The entity is decoded, while an ampersand that starts no entity stays as it is.
  Write("Entities/map.json", R"({"icons": {"e1": {"n": "Tom &amp; Jerry", "m": "Q&A"}}})");
  EXPECT_EQ(Map("Entities"), (std::vector<std::string>{"Tom & Jerry|e1", "Q&A|e1"}));
}

TEST_F(IconMapTest, JsonIsPreferredAndOnlyTheFirstFileIsRead) {
  Write("Both/b.ijmap", R"({"icons": {"e2": {"n": "FromIjmap"}}})");
  Write("Both/a.json", R"({"icons": {"e1": {"n": "FromJson"}}})");
  Write("Both/c.json", R"({"icons": {"e3": {"n": "Second"}}})");
  EXPECT_EQ(Map("Both"), (std::vector<std::string>{"FromJson|e1"}));
  Write("Ijmap/b.ijmap", R"({"icons": {"e2": {"n": "FromIjmap"}}})");
  EXPECT_EQ(Map("Ijmap"), (std::vector<std::string>{"FromIjmap|e2"}));
}

// The folder x.json counts as a match of the first pattern, so the .ijmap file is never searched
// for, yet it gives no file to read.
TEST_F(IconMapTest, JsonFolderOnlyDoesNotFallBackToIjmap) {
  fs::create_directories(root_ / "Dirs" / "x.json");
  Write("Dirs/b.ijmap", R"({"icons": {"e2": {"n": "FromIjmap"}}})");
  EXPECT_TRUE(IsAlphabet(Map("Dirs")));
}

// Both ways to an empty listing are covered: text that does not parse, and text that parses but
// has no value at the third level, such as "e1" with a flat text.
TEST_F(IconMapTest, UnusableMapFilesGiveTheAlphabet) {
  const char* texts[] = {R"({"icons": {)", R"({"other": {"e1": {"n": "x"}}})",
                         "\xEF\xBB\xBF{\"icons\": {}}", R"({"icons": {"e1": "flat"}})", "}"};
  int i = 0;
  for (const char* text : texts) {
    std::string library = "Bad" + std::to_string(i++);
    Write(library + "/map.json", text);
    EXPECT_TRUE(IsAlphabet(Map(library.c_str()))) << text;
  }
}

TEST_F(IconMapTest, GlyphFromMapFileIgnoresCaseAndIsCached) {
  Write("Home/map.json", R"({"icons": {"e88a": {"n": "Home"}, "x": {"n": "Letter"}}})");
  for (const char16_t* name : {u"home", u"HOME", u"Home"}) {
    EXPECT_EQ(object_.GetIconFontGlyph(u"Home", name), CString(u"\uE88A"));
  }
  EXPECT_EQ(object_.GetIconFontGlyph(u"Home", u"letter"), CString(u"x"));
  // Three spellings of "Home" and one "letter" make four keys, since keys keep the case they were
  // asked with.
  EXPECT_EQ(object_.glyphCache.GetCount(), 4);
  // Answered from the cache even once the file is gone.
  fs::remove(root_ / "Home" / "map.json");
  // The spelling must be one already asked for; another case would be a new key and need the file.
  EXPECT_EQ(object_.GetIconFontGlyph(u"Home", u"home"), CString(u"\uE88A"));
  // With the file gone the alphabet is searched, where no entry has this name, and the miss leaves
  // the count at four.
  EXPECT_TRUE(object_.GetIconFontGlyph(u"Home", u"missing").IsEmpty());
  EXPECT_EQ(object_.glyphCache.GetCount(), 4);
}

TEST_F(IconMapTest, GlyphFromBuiltInTables) {
  EXPECT_EQ(object_.GetIconFontGlyph(u"Font Awesome", u"PLAY"), CString(u"\uF04B"));
  EXPECT_EQ(object_.GetIconFontGlyph(u"Material Icons", u"play arrow"), CString(u"\uE037"));
  EXPECT_EQ(object_.GetIconFontGlyph(u"glyphicons halflings", u"e001"), CString(u"\uE001"));
  EXPECT_TRUE(object_.GetIconFontGlyph(u"Font Awesome", u"no-such-icon").IsEmpty());
  // A library without a map lists the alphabet, each letter its own glyph.
  EXPECT_EQ(object_.GetIconFontGlyph(u"Nothing", u"Q"), CString(u"q"));
}

TEST(GlyphFromMapValueTest, Cases) {
  struct Case {
    const char16_t* value;
    char16_t glyph;
  };
  const Case cases[] = {
      {u"e88a", 0xE88A}, {u"x", u'x'},           {u"0xF04B", 0xF04B}, {u"  +f04b", 0xF04B},
      {u"-1", 0xFFFF},   {u"12345", 0x2345},     {u"zz", 0},          {u"", 0},
      {u"0x", 0},        {u"fffffffff", 0xFFFF}, {u"e88az", 0xE88A},  {u"-fffffffff", 0},
  };
  for (const Case& c : cases) {
    CString glyph = GlyphFromMapValue(c.value);
    // Code 0 must also give a text of length one, holding a NUL, and the next line needs that
    // character to exist.
    ASSERT_EQ(glyph.GetLength(), 1) << CString(c.value).ToUtf8();
    EXPECT_EQ(glyph[0], c.glyph) << CString(c.value).ToUtf8();
  }
}

}  // namespace
