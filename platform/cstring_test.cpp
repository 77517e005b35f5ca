/*
 * Checks CString through its public interface, from UTF-8 conversion and searching to editing,
 * trimming, case mapping and formatting. Each test builds its own strings, so no state passes
 * between tests and their order does not matter. U8 turns a result into UTF-8 for failure
 * messages, and Fmt wraps the member Format so that a formatted result can stand in a table of
 * expected values.
 */
#include "platform/cstring.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

std::string U8(const CString& s) { return s.ToUtf8(); }

TEST(CStringTest, CopyKeepsItsValueWhenTheSourceChanges) {
  CString a(u"glass");
  CString b = a;
  // The source is changed both by appending and by writing in place, so a buffer shared between
  // the two would show in b.
  a += u" player";
  a.SetAt(0, u'G');
  EXPECT_EQ(b, u"glass");
  EXPECT_EQ(a, u"Glass player");
}

TEST(CStringTest, LengthCountsUtf16Units) {
  CString s = CString::FromUtf8("a\xC3\xA9\xF0\x9F\x8E\xB5");  // a, e acute, a musical note
  // Seven UTF-8 bytes become four units: one for a, one for the accented letter and a surrogate
  // pair for the note.
  EXPECT_EQ(s.GetLength(), 4);
  EXPECT_EQ(U8(s), "a\xC3\xA9\xF0\x9F\x8E\xB5");
  EXPECT_TRUE(CString().IsEmpty());
  EXPECT_EQ(CString(static_cast<const char16_t*>(nullptr)).GetLength(), 0);
}

TEST(CStringTest, FromUtf8ReplacesBrokenSequences) {
  // The literal is split because a hex escape takes in every hex digit that follows it, so an
  // adjoining b would become part of the escape.
  EXPECT_EQ(CString::FromUtf8("a\xFF"
                              "b"),
            u"a\uFFFDb");
  EXPECT_EQ(CString::FromUtf8("a\xC3"), u"a\uFFFD");  // cut off by the end
  // E2 announces three bytes, but 28 cannot continue it. E2 alone is replaced, the parenthesis
  // survives, and A1, a continuation byte with no lead, gets its own replacement.
  EXPECT_EQ(CString::FromUtf8("\xE2\x28\xA1"), u"\uFFFD(\uFFFD");
}

// The conversion sizes its output before writing it: every width of
// sequence, and a surrogate without its partner, must come out whole.
TEST(CStringTest, ToUtf8WritesEveryWidthAndReplacesLoneSurrogates) {
  const struct {
    std::u16string text;
    std::string utf8;
  } cases[] = {
      {u"", ""},
      {u"plain ascii", "plain ascii"},
      {u"\u00E9", "\xC3\xA9"},
      {u"\u20AC1",
       "\xE2\x82\xAC"
       "1"},
      {u"\U0001F3B5", "\xF0\x9F\x8E\xB5"},
      {std::u16string(1, u'\xD83C'), "\xEF\xBF\xBD"},  // a high one at the end
      {std::u16string{u'\xD83C', u'a'},
       "\xEF\xBF\xBD"
       "a"},
      {std::u16string{u'\xDFB5', u'\xD83C'}, "\xEF\xBF\xBD\xEF\xBF\xBD"},
      {u"a\u00E9\u20AC\U0001F3B5z", "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x8E\xB5z"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CString(c.text).ToUtf8(), c.utf8) << c.utf8;
    // Replacement loses information: a lone surrogate comes back as U+FFFD, so only rows without
    // one can make the round trip.
    if (c.utf8.find("\xEF\xBF\xBD") == std::string::npos) {
      EXPECT_EQ(CString::FromUtf8(c.utf8), CString(c.text)) << c.utf8;
    }
  }
}

TEST(CStringTest, FindAndReverseFindReturnMinusOneWhenAbsent) {
  CString s(u"a|b|c");
  EXPECT_EQ(s.Find(u'|'), 1);
  EXPECT_EQ(s.Find(u'|', 2), 3);
  EXPECT_EQ(s.Find(u'x'), -1);
  // A start beyond the end counts as absent and must not read past the text.
  EXPECT_EQ(s.Find(u'|', 99), -1);
  EXPECT_EQ(s.Find(u"b|c"), 2);
  EXPECT_EQ(s.Find(u"zz"), -1);
  EXPECT_EQ(s.ReverseFind(u'|'), 3);
  EXPECT_EQ(s.ReverseFind(u'x'), -1);
  EXPECT_EQ(CString().Find(u'a'), -1);
}

TEST(CStringTest, ReplaceIsLeftToRightAndNonOverlapping) {
  CString s(u"aaaa");
  // Matches are taken at 0 and 2; counting overlaps would give three.
  EXPECT_EQ(s.Replace(u"aa", u"b"), 2);
  EXPECT_EQ(s, u"bb");
  CString t(u"aaa");
  EXPECT_EQ(t.Replace(u"aa", u"aab"), 1);  // the replacement is not searched again
  EXPECT_EQ(t, u"aaba");
  CString u(u"x\\y\\z");
  EXPECT_EQ(u.Replace(u'\\', u'/'), 2);
  EXPECT_EQ(u, u"x/y/z");
  CString v(u"abc");
  // An empty search text matches nothing, although it could be found at every position.
  EXPECT_EQ(v.Replace(u"", u"x"), 0);
  EXPECT_EQ(v, u"abc");
}

TEST(CStringTest, RemoveDeletesEveryOccurrence) {
  CString s(u"#12#34#");
  EXPECT_EQ(s.Remove(u'#'), 3);
  EXPECT_EQ(s, u"1234");
}

TEST(CStringTest, TrimRemovesWhiteSpaceOrOneCharacter) {
  CString s(u" \t\r\n padded \u00A0\n");
  s.TrimLeft();
  EXPECT_EQ(s, u"padded \u00A0\n");
  // The no-break space U+00A0 counts as white space, so the trim passes through it to the space
  // before.
  s.TrimRight();
  EXPECT_EQ(s, u"padded");
  CString t(u"//folder///");
  t.TrimRight(u'/');
  EXPECT_EQ(t, u"//folder");
  t.TrimLeft(u'/');
  EXPECT_EQ(t, u"folder");
  CString all(u"   ");
  all.TrimLeft();
  EXPECT_TRUE(all.IsEmpty());
}

TEST(CStringTest, LeftMidRightClampToTheText) {
  CString s(u"Lumora");
  EXPECT_EQ(s.Left(3), u"Lum");
  EXPECT_EQ(s.Left(99), u"Lumora");
  EXPECT_EQ(s.Left(-1), u"");
  EXPECT_EQ(s.Mid(2), u"mora");
  EXPECT_EQ(s.Mid(2, 2), u"mo");
  EXPECT_EQ(s.Mid(4, 99), u"ra");
  EXPECT_EQ(s.Mid(6), u"");
  // A negative first moves to 0 and the count stays whole, giving two characters rather than none.
  EXPECT_EQ(s.Mid(-3, 2), u"Lu");
  EXPECT_EQ(s.Right(2), u"ra");
}

TEST(CStringTest, CaseMappingCoversLatinGreekAndCyrillic) {
  // The pairs lie at different distances: U+0416 maps to U+0436, U+0401 to U+0451, and U+0178 down
  // to U+00FF, so one fixed offset cannot serve.
  CString s(u"HTTPS://\u00C9T\u00C9 \u0391\u0392 \u0416\u0401 \u0178");
  s.MakeLower();
  EXPECT_EQ(s, u"https://\u00E9t\u00E9 \u03B1\u03B2 \u0436\u0451 \u00FF");
  s.MakeUpper();
  EXPECT_EQ(s, u"HTTPS://\u00C9T\u00C9 \u0391\u0392 \u0416\u0401 \u0178");
  EXPECT_EQ(CString(u"ABC").CompareNoCase(u"abc"), 0);
  EXPECT_LT(CString(u"abc").Compare(u"abd"), 0);
}

struct FormatCase {
  const char16_t* expected;
  CString actual;
};

CString Fmt(const char16_t* format, auto... args) {
  CString s;
  s.Format(format, args...);
  return s;
}

TEST(CStringTest, FormatConversionsTheObjectUses) {
  // Width is a minimum, so 0x12345 keeps five digits under %04x. A sign counts towards the width
  // and precedes the zeros, so -7 under %03d gives -07.
  const FormatCase cases[] = {
      {u"42 -7 0", Fmt(u"%d %d %d", 42, -7, 0)},
      {u"-2147483648", Fmt(u"%d", INT32_MIN)},
      {u"#070812", Fmt(u"#%02X%02X%02X", 7, 8, 18)},
      {u"FF 0A", Fmt(u"%02X %02X", 255, 10)},
      {u"e0f0 12345 000a", Fmt(u"%04x %04x %04x", 0xE0F0, 0x12345, 10)},
      {u"0.68 1.00 -0.04 3.14", Fmt(u"%0.2f %0.2f %0.2f %0.2f", 0.678, 1.0, -0.039, 3.14159)},
      {u"A \uF04B", Fmt(u"%c %c", u'A', char16_t{0xF04B})},
      {u"4294967295 7", Fmt(u"%lu %lu", std::uint32_t{0xFFFFFFFF}, 7UL)},
      {u"[Inter] [x]", Fmt(u"[%s] [%s]", CString(u"Inter"), u"x")},
      {u"100%", Fmt(u"%d%%", 100)},
      {u"  7|7  |-07", Fmt(u"%3d|%-3d|%03d", 7, 7, -7)},
  };
  for (const FormatCase& c : cases) EXPECT_EQ(c.actual, c.expected) << U8(c.actual);
}

TEST(CStringTest, FormatWithoutAnArgumentWritesNothingForIt) {
  EXPECT_EQ(Fmt(u"a%db%sc"), u"abc");
  EXPECT_EQ(Fmt(u"%d %d", 1), u"1 ");
}

TEST(CStringTest, AppendFormatKeepsTheText) {
  CString s(u"rgba(");
  s.AppendFormat(u"%d,%d", 1, 2);
  EXPECT_EQ(s, u"rgba(1,2");
}

TEST(CStringTest, FormatMayReadTheTextItWrites) {
  CString s(CString(u'a', 100));
  // The argument is a view of the text being changed, so the output must be complete before that
  // text is touched. The lengths go from 100 to 200, then to 202 with the brackets.
  s.AppendFormat(u"%s", s);
  EXPECT_EQ(s, CString(u'a', 200));
  s.Format(u"[%s]", s);
  EXPECT_EQ(s.GetLength(), 202);
  EXPECT_EQ(s.Left(2), u"[a");
}

TEST(CStringTest, InsertAndDeleteClampIndexes) {
  CString s(u"ac");
  s.Insert(1, u"b");
  // An index past the end inserts at the end, while the later Delete(5) on two characters removes
  // nothing.
  s.Insert(99, u"d");
  EXPECT_EQ(s, u"abcd");
  s.Delete(1, 2);
  EXPECT_EQ(s, u"ad");
  s.Delete(5);
  EXPECT_EQ(s, u"ad");
}

}  // namespace
