// Case folding of mood chips over the generated table of runs.
#include "output/case_fold.h"

#include <algorithm>
#include <string>

char32_t FoldCodePoint(char32_t c) {
  const CaseFoldRun* begin = caseFoldRuns;
  const CaseFoldRun* end = caseFoldRuns + CaseFoldRunCount();
  // The last run starting at or before c is the only one that may hold it.
  const CaseFoldRun* run =
      std::upper_bound(begin, end, c, [](char32_t v, const CaseFoldRun& r) { return v < r.first; });
  if (run == begin) return c;
  --run;
  const char32_t offset = c - run->first;
  if (offset % run->stride != 0 || offset / run->stride >= run->count) return c;
  return static_cast<char32_t>(static_cast<int32_t>(c) + run->delta);
}

CString FoldCase(const CString& text) {
  const std::u16string_view in = text.view();
  std::u16string out;
  out.reserve(in.size());
  for (size_t i = 0; i < in.size(); ++i) {
    const char16_t unit = in[i];
    if (unit < 0x80) {
      out += unit >= u'A' && unit <= u'Z' ? static_cast<char16_t>(unit + 32) : unit;
    } else if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < in.size() && in[i + 1] >= 0xDC00 &&
               in[i + 1] <= 0xDFFF) {
      const char32_t c = 0x10000 + ((char32_t(unit) - 0xD800) << 10) + (in[i + 1] - 0xDC00);
      // The table never moves a code point between the planes, so the
      // key takes two units as well.
      const char32_t key = FoldCodePoint(c) - 0x10000;
      out += static_cast<char16_t>(0xD800 + (key >> 10));
      out += static_cast<char16_t>(0xDC00 + (key & 0x3FF));
      ++i;
    } else {
      out += static_cast<char16_t>(FoldCodePoint(unit));
    }
  }
  return CString(std::move(out));
}
