// Icon operations that are declared by the interface but not built yet. They
// return empty text until the icon font code replaces this file.
#include "extension/corvane_extension.h"

void CCorvaneExtension::SetFontLibraryFolder(const char16_t*, const char16_t*) {}
CString CCorvaneExtension::GetFontLibrary() { return CString(); }
CString CCorvaneExtension::GetIconFontFileName(const char16_t*) { return CString(); }
CString CCorvaneExtension::GetFamilyName(const char16_t*) { return CString(); }
CString CCorvaneExtension::GetFontAwesomeFileName() { return CString(); }
void CCorvaneExtension::GetIconFontMap(const char16_t*, CStringArray&) {}
CString CCorvaneExtension::GetIconFontGlyph(const char16_t*, const char16_t*) { return CString(); }
CString CCorvaneExtension::GetIconSVG(const char16_t*) { return CString(); }
