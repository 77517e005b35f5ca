// Where an icon library's font file lies and which family name it goes by.
#include "icons/icon_fonts.h"

#include "extension/corvane_extension.h"
#include "icons/font_name.h"
#include "platform/file_find.h"

namespace {

// Both pointers refer to string literals, which live as long as the program, so the table can be
// constexpr and needs no ownership.
struct FamilyRow {
  const char16_t* library;
  const char16_t* family;
};

// Searched from the first row down; the disk is consulted only for libraries
// not listed.
constexpr FamilyRow iconFamilyTable[] = {
    {u"Font Awesome", u"FontAwesome"},
    {u"Material Icons", u"Material Icons"},
    {u"Drip Icons", u"dripicons-v2"},
    {u"Elusive Icons", u"elusiveicons"},
    {u"Feather", u"feathericon"},
    {u"Font Awesome 5 Brands", u"Font Awesome 5 Brands"},
    {u"Font Awesome 5 Regular", u"Font Awesome 5 Free"},
    {u"Font Awesome 5 Solid", u"Font Awesome 5 Free Solid"},
    {u"Foundation Icons", u"fontcustom"},
    {u"Glyphicons Halflings", u"GLYPHICONS Halflings"},
    {u"Ionicons", u"Ionicons"},
    {u"Linea Arrows", u"linea-arrows-10"},
    {u"Linea Basic", u"linea-basic-10"},
    {u"Linea Basic Elaboration", u"linea-basic-elaboration-10"},
    {u"Linea Ecommerce", u"linea-ecommerce-10"},
    {u"Linea Music", u"linea-music-10"},
    {u"Linea Software", u"linea-software-10"},
    {u"Linea Weather", u"linea-weather-10"},
    {u"Linearicons Free", u"Linearicons-Free"},
    {u"LineAwesome", u"LineAwesome"},
    {u"Open Iconic", u"Icons iconic"},
};

// Lets the functions below take a null library or folder and treat it as empty text.
CString TextOf(const char16_t* text) { return text == nullptr ? CString() : CString(text); }

}  // namespace

// Both folders are stored as given and later joined to names by plain concatenation, so each must
// already end with a separator: "D:\IconFonts\" works, while "D:\IconFonts" would run into the
// library name.
void CCorvaneExtension::SetFontLibraryFolder(const char16_t* libraryFolder,
                                             const char16_t* fontAwesomeFolder) {
  fontLibraryFolder = TextOf(libraryFolder);
  // The parameter hides the member of the same name, so this-> is needed to reach the member.
  this->fontAwesomeFolder = TextOf(fontAwesomeFolder);
}

// The flag only hides the name; iconLibrary itself is left as it is.
CString CCorvaneExtension::GetFontLibrary() {
  if (suppressFontLibrary) return CString();
  return iconLibrary;
}

// For "D:\IconFonts\" and "Drip Icons" the pattern is "D:\IconFonts\Drip Icons\*.ttf". A directory
// can match it too, so directories are passed over, and the first remaining match wins in the
// order the search returns them.
CString IconFontFileName(const CString& fontLibraryFolder, const char16_t* library) {
  for (const CFileFindMatch& match :
       FindMatchingFiles(fontLibraryFolder + TextOf(library) + u"\\*.ttf")) {
    if (!match.isDirectory) return match.path;
  }
  return CString();
}

CString IconFamilyName(const CString& fontLibraryFolder, const char16_t* library) {
  CString name = TextOf(library);
  for (const FamilyRow& row : iconFamilyTable) {
    // The library name has to equal the row's text in full; a near match goes on to the disk
    // lookup.
    if (name == row.library) return CString(row.family);
  }
  CString fontFile = IconFontFileName(fontLibraryFolder, name);
  // Without a file, or with a file that yields no name, the caller gets the library name back, so
  // a failed lookup is not reported as an error.
  if (fontFile.IsEmpty()) return name;
  CString description = ReadFontDescriptiveName(fontFile);
  return description.IsEmpty() ? name : description;
}

CString CCorvaneExtension::GetIconFontFileName(const char16_t* library) {
  return IconFontFileName(fontLibraryFolder, library);
}

// Joins the text without looking at the disk; with an empty folder the result is the bare file
// name.
CString CCorvaneExtension::GetFontAwesomeFileName() {
  return fontAwesomeFolder + u"fontawesome-webfont.ttf";
}

CString CCorvaneExtension::GetFamilyName(const char16_t* library) {
  return IconFamilyName(fontLibraryFolder, library);
}
