/*
 * Runs the text helpers on small tables of inputs and compares the results with literals. Two
 * tests use a slower reference instead: SplitFields is held against ExtractField, and IsUrl
 * against a lower-case copy searched with Find. The URL and escaping tests also run the UTF-8
 * forms, so the two encodings must keep giving the same answers.
 */
#include "platform/text_helpers.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

TEST(TextHelpersTest, IntToStringIsPlainDecimal) {
  EXPECT_EQ(IntToString(0), u"0");
  EXPECT_EQ(IntToString(-1), u"-1");
  EXPECT_EQ(IntToString(768), u"768");
  EXPECT_EQ(IntToString(INT_MAX), u"2147483647");
  // INT_MIN has no positive counterpart in int, and with its sign it is the longest text, eleven
  // characters, that AppendInt must fit into its buffer.
  EXPECT_EQ(IntToString(INT_MIN), u"-2147483648");
}

TEST(TextHelpersTest, ColorToHexIsRedGreenBlueUpperCase) {
  // Red is the low byte of a COLORREF, so 0x00120807 is red 07, green 08, blue 12.
  EXPECT_EQ(ColorToHex(0x00120807), u"#070812");
  EXPECT_EQ(ColorToHex(0x00FCD37D), u"#7DD3FC");
  EXPECT_EQ(ColorToHex(0x00FFFFFF), u"#FFFFFF");
}

// 173 / 255 is 0.678 and prints as 0.68; 300 and -10 show that an alpha outside 0 to 255 is scaled
// like the others, not clamped.
TEST(TextHelpersTest, ColorToRgbaScalesAnUnlimitedAlpha) {
  const struct {
    int alpha;
    const char16_t* expected;
  } cases[] = {
      {0, u"rgba(22,24,38,0.00)"},   {173, u"rgba(22,24,38,0.68)"},  {255, u"rgba(22,24,38,1.00)"},
      {300, u"rgba(22,24,38,1.18)"}, {-10, u"rgba(22,24,38,-0.04)"},
  };
  for (const auto& c : cases) EXPECT_EQ(ColorToRgba(0x00261816, c.alpha), c.expected) << c.alpha;
}

TEST(TextHelpersTest, ExtractFieldGivesEmptyTextPastTheLastPiece) {
  EXPECT_EQ(ExtractField(u"a.mp3|Song", 1, u'|'), u"Song");
  EXPECT_EQ(ExtractField(u"a.mp3|Song", 2, u'|'), u"");
  EXPECT_EQ(ExtractField(u"a.mp3|Song", 4, u'|'), u"");
}

TEST(TextHelpersTest, SplitFieldsReadsThePiecesExtractFieldReads) {
  // Covers empty pieces at the start, middle and end, and seven pieces for six slots. The last
  // text needs its explicit length to carry the NUL, where reading stops: "a", "b", then empty
  // pieces.
  const CString texts[] = {u"a.mp3|Song|Artist||Rock",
                           u"|lead|",
                           u"",
                           u"one",
                           u"a|b|c|d|e|f|g",
                           CString(std::u16string(u"a|b\0c|d", 7))};
  for (const CString& text : texts) {
    // The slots start out filled because a slot that SplitFields forgot to write would otherwise
    // pass for an empty piece.
    std::u16string_view pieces[6] = {u"stale", u"stale", u"stale", u"stale", u"stale", u"stale"};
    SplitFields(text, u'|', pieces, 6);
    for (int n = 0; n < 6; ++n) {
      EXPECT_EQ(CString(pieces[n]), ExtractField(text, n, u'|')) << text.ToUtf8() << " piece " << n;
    }
  }
}

TEST(TextHelpersTest, FileNameOfTakesEitherSeparator) {
  EXPECT_EQ(FileNameOf(u"C:\\Music\\song.mp3"), u"song.mp3");
  EXPECT_EQ(FileNameOf(u"/home/me/music/song.mp3"), u"song.mp3");
  EXPECT_EQ(FileNameOf(u"C:\\Music/mixed\\last.ogg"), u"last.ogg");
  EXPECT_EQ(FileNameOf(u"mixed/dir\\x/y.wav"), u"y.wav");
  EXPECT_EQ(FileNameOf(u"plain.mp3"), u"plain.mp3");
  EXPECT_EQ(FileNameOf(u"folder/"), u"");
}

TEST(TextHelpersTest, IsUrlFindsTheSchemeAnywhereInUtf16AndUtf8) {
  const struct {
    const char16_t* text;
    bool url;
  } kCases[] = {
      {u"https://example.org/a.mp3", true},
      {u"HTTP://EXAMPLE.ORG", true},
      {u"see http:here", true},
      {u"C:\\links\\https:file", true},
      {u"C:\\Music\\song.mp3", false},
      {u"ftp://example.org", false},
      {u"http", false},
      {u"", false},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(IsUrl(c.text), c.url) << CString(c.text).ToUtf8();
    EXPECT_EQ(IsUrlUtf8(CString(c.text).ToUtf8()), c.url) << CString(c.text).ToUtf8();
  }
}

// IsUrl folds ASCII letters only; no other character may lower-case into
// the scheme, whatever stands in for each of its letters.
TEST(TextHelpersTest, IsUrlAgreesWithALowerCaseCopyForEveryCharacter) {
  for (const std::u16string scheme : {u"http:", u"https:"}) {
    for (size_t at = 0; at < scheme.size(); ++at) {
      // The counter is wider than char16_t; a 16-bit one would wrap to 0 after 0xFFFF and the loop
      // would not end.
      for (char32_t c = 1; c <= 0xFFFF; ++c) {
        std::u16string text = u"x" + scheme + u"y";
        text[1 + at] = static_cast<char16_t>(c);
        CString lower(text);
        lower.MakeLower();
        // A replaced character can still leave a URL: ":" in place of the "s" of "https:" gives
        // "http::", so the answer is computed for each text.
        const bool expected = lower.Find(u"http:") >= 0 || lower.Find(u"https:") >= 0;
        ASSERT_EQ(IsUrl(CString(text)), expected)
            << "U+" << std::hex << static_cast<unsigned>(c) << " at " << at;
        ASSERT_EQ(IsUrlUtf8(CString(text).ToUtf8()), expected)
            << "UTF-8 of U+" << std::hex << static_cast<unsigned>(c) << " at " << at;
      }
    }
  }
}

TEST(TextHelpersTest, HtmlEscapeReplacesTheFiveCharactersOnly) {
  EXPECT_EQ(HtmlEscape(u"Sable & Finch <\"live\"> 'mix'"),
            u"Sable &amp; Finch &lt;&quot;live&quot;&gt; &#39;mix&#39;");
  EXPECT_EQ(HtmlEscape(u"&amp;"), u"&amp;amp;");  // escaped again, not recognised
  EXPECT_EQ(HtmlEscape(u"caf\u00E9 / \\ | %"), u"caf\u00E9 / \\ | %");
  // The UTF-8 form: bytes above ASCII pass as they are.
  std::string utf8;
  AppendHtmlEscaped(utf8, "caf\xC3\xA9 & <b \"x\"> '\xF0\x9F\x8E\xB5'");
  EXPECT_EQ(utf8, "caf\xC3\xA9 &amp; &lt;b &quot;x&quot;&gt; &#39;\xF0\x9F\x8E\xB5&#39;");
}

TEST(TextHelpersTest, ParseLeadingIntReadsAsAtoiDoes) {
  const struct {
    const char16_t* text;
    int expected;
  } cases[] = {
      {u"x12", 0},     {u"-3", -3},
      {u" 5", 5},      {u"7abc", 7},
      {u"+8", 8},      {u"", 0},
      {u"- 4", 0},     {u"99999999999", INT_MAX},
      {u"\t\n42", 42}, {u"-99999999999", INT_MIN},
  };
  for (const auto& c : cases) {
    // "- 4" gives 0 because the space after the sign ends the number before its first digit.
    EXPECT_EQ(ParseLeadingInt(c.text), c.expected) << CString(c.text).ToUtf8();
  }
}

}  // namespace
