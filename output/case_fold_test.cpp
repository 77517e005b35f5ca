#include "output/case_fold.h"

#include <gtest/gtest.h>

namespace {

TEST(CaseFold, FoldsEveryAlphabetOneCodePointForOne) {
  const struct {
    const char16_t* text;
    const char16_t* key;
  } cases[] = {
      {u"Rock & Roll 42", u"rock & roll 42"},
      {u"\u00C9T\u00C9 \u00DF", u"\u00E9t\u00E9 \u00DF"},  // Latin-1; sharp s stays
      {u"\u0130I\u0131", u"ii\u0131"},                     // dotted capital I to i; dotless i stays
      {u"\u03A3\u03C2\u03C3", u"\u03C3\u03C3\u03C3"},      // every sigma alike
      {u"\u1E9E", u"\u00DF"},                              // capital sharp s
      {u"\u212A\u00B5\u017F", u"k\u03BCs"},                // Kelvin, micro, long s
      {u"\u0414\u0416\u0401", u"\u0434\u0436\u0451"},      // Cyrillic
      {u"\u13A0\uAB70", u"\u13A0\u13A0"},                  // Cherokee folds upward
      {u"\U00010400\U0001E900", u"\U00010428\U0001E922"},  // Deseret, Adlam
      {u"A\xD800-\xDC00", u"a\xD800-\xDC00"},              // unpaired surrogates stay
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FoldCase(c.text), CString(c.key)) << CString(c.text).ToUtf8();
  }
}

}  // namespace
