#include "icons/icon_tables.h"

CString FindFontAwesomeGlyph(const char16_t* name) {
  if (name == nullptr) return CString();
  CString wanted(name);
  int count = FontAwesomeIconCount();
  for (int i = 0; i < count; ++i) {
    if (wanted == fontAwesomeTable[i].name)
      return CString(static_cast<char16_t>(fontAwesomeTable[i].code));
  }
  return CString();
}
