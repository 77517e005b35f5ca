// Listing an icon library's icons and resolving an icon name to its glyph.
#include "icons/icon_map.h"

#include "extension/corvane_extension.h"
#include "icons/data_reader.h"
#include "icons/icon_tables.h"
#include "platform/file_find.h"
#include "platform/text_helpers.h"

const char16_t kFallbackAlphabet[] =
    u"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ1234567890`-=[]\\;',./"
    u"~!@#$%^&*()_+{}|:\"<>?";

namespace {

CString TextOf(const char16_t* text) { return text == nullptr ? CString() : CString(text); }

// The zero padding matters to GlyphFromMapValue, which takes a one-character value as the glyph
// itself: without it a code below 0x10 would no longer be read as a number. Code 0xF26E gives
// "f26e".
void AppendTable(const IconTableRow* table, int count, CStringArray& entries) {
  for (int i = 0; i < count; ++i) {
    CString entry;
    entry.Format(u"%s|%04x", table[i].name, static_cast<unsigned>(table[i].code));
    entries.Add(entry);
  }
}

// The first match of the pattern that is not a directory, or empty text.
// Returns true when the search found anything at all.
bool FirstFile(const CString& pattern, CString& file) {
  std::vector<CFileFindMatch> matches = FindMatchingFiles(pattern);
  for (const CFileFindMatch& match : matches) {
    if (!match.isDirectory) {
      file = match.path;
      break;
    }
  }
  return !matches.empty();
}

}  // namespace

// For {"icons": {"e006": {"name": "Star"}}} q is "icons", r is "e006" and s is "name", which gives
// "Star|e006". The name of s is not used, and an r without children adds nothing.
bool AppendMapFileEntries(const CString& mapFile, CStringArray& entries) {
  CDataReader reader;
  if (reader.LoadFile(mapFile) != CDataReader::kOk) return false;
  CDataNode* root = &reader.Root();
  for (CDataNode* q = reader.FirstChild(root); q != nullptr; q = reader.NextChild(root)) {
    if (q->GetName().CompareNoCase(u"icons") != 0) continue;
    for (CDataNode* r = reader.FirstChild(q); r != nullptr; r = reader.NextChild(q)) {
      for (CDataNode* s = reader.FirstChild(r); s != nullptr; s = reader.NextChild(r)) {
        entries.Add(s->GetValue() + u"|" + r->GetName());
      }
    }
  }
  return true;
}

CString GlyphFromMapValue(const CString& value) {
  // A hexadecimal digit on its own also stands for itself: "7" gives the character 7, not code 7.
  if (value.GetLength() == 1) return value;
  // As C's wcstol with base 16 reads it, saturating at the 32-bit limits of
  // the platform's long.
  const char16_t* p = value.GetString();
  while (IsWhiteSpace(*p)) ++p;
  bool negative = false;
  if (*p == u'+' || *p == u'-') negative = *p++ == u'-';
  auto hexDigit = [](char16_t c) -> int {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
  };
  // The prefix is skipped only when a digit follows it; a bare "0x" is read as the digit 0 and
  // ends at the x.
  if (p[0] == u'0' && (p[1] == u'x' || p[1] == u'X') && hexDigit(p[2]) >= 0) p += 2;
  long long number = 0;
  for (; hexDigit(*p) >= 0; ++p) {
    number = number * 16 + hexDigit(*p);
    // Capping after each digit keeps a long text from overflowing the 64-bit number. The cap is
    // one above the positive limit so that a negative value can still reach -0x80000000.
    if (number > 0x80000000LL) number = 0x80000000LL;
  }
  if (negative) number = -number;
  if (number > 0x7FFFFFFFLL) number = 0x7FFFFFFFLL;
  return CString(static_cast<char16_t>(static_cast<unsigned long long>(number) & 0xFFFF));
}

// Entries are added without clearing the array, and the alphabet follows only if the whole array
// is empty at the end, so a caller that wants the fallback must pass an empty one.
void CCorvaneExtension::GetIconFontMap(const char16_t* library, CStringArray& entries) {
  CString name = TextOf(library);
  if (name == u"Font Awesome") {
    AppendTable(fontAwesomeTable, FontAwesomeIconCount(), entries);
  } else if (name == u"Material Icons") {
    AppendTable(materialIconsTable, MaterialIconCount(), entries);
  } else if (name.CompareNoCase(u"glyphicons halflings") == 0) {
    for (int i = 0; i < GlyphiconsCodeCount(); ++i) {
      CString entry;
      entry.Format(u"%04x|%04x", static_cast<unsigned>(glyphiconsCodes[i]),
                   static_cast<unsigned>(glyphiconsCodes[i]));
      entries.Add(entry);
    }
  } else {
    // Only the first file of the first pattern that finds anything is read;
    // a ".json" search that finds only folders does not fall back.
    CString mapFile;
    // The name is joined on directly, so the folder text has to end with its own separator.
    CString folder = fontLibraryFolder + name;
    if (!FirstFile(folder + u"\\*.json", mapFile)) FirstFile(folder + u"\\*.ijmap", mapFile);
    if (!mapFile.IsEmpty()) AppendMapFileEntries(mapFile, entries);
  }

  if (entries.GetSize() == 0) {
    for (const char16_t* c = kFallbackAlphabet; *c != 0; ++c) {
      CString entry;
      entry.Format(u"%c|%c", *c, *c);
      entries.Add(entry);
    }
  }
}

// The cache key keeps the case of both names although the match ignores it, so "home" and "HOME"
// are stored apart with the same glyph. A name that is not found is not stored, and the next call
// lists the map again.
CString CCorvaneExtension::GetIconFontGlyph(const char16_t* library, const char16_t* iconName) {
  CString name = TextOf(iconName);
  CString key = TextOf(library) + u"|" + name;
  CString cached;
  if (glyphCache.Lookup(key, cached)) return cached;

  CStringArray entries;
  GetIconFontMap(library, entries);
  for (const CString& entry : entries) {
    // The first match wins: in the alphabet "Q" meets "q|q" before "Q|Q" and so gives a small q.
    if (ExtractField(entry, 0, u'|').CompareNoCase(name) != 0) continue;
    CString glyph = GlyphFromMapValue(ExtractField(entry, 1, u'|'));
    glyphCache.SetAt(key, glyph);
    return glyph;
  }
  return CString();
}
