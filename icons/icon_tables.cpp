#include "icons/icon_tables.h"

namespace {

// Exact comparison of two NUL-terminated texts, as the platform's lstrcmpW
// decides equality; stops at the first difference, which for this table is
// almost always the first character.
bool SameText(const char16_t* a, const char16_t* b) {
  while (*a != 0 && *a == *b) {
    ++a;
    ++b;
  }
  return *a == *b;
}

}  // namespace

CString FindFontAwesomeGlyph(const char16_t* name) {
  if (name == nullptr) name = u"";
  int count = FontAwesomeIconCount();
  for (int i = 0; i < count; ++i) {
    if (SameText(name, fontAwesomeTable[i].name)) {
      return CString(static_cast<char16_t>(fontAwesomeTable[i].code));
    }
  }
  return CString();
}
