// The colours of the colour popup's grid, one line of the grid per 14 rows.
// The grid and the cell tooltips both read this table, so they cannot drift
// apart. Three rows keep values that differ from the web colours of the same
// names ("Fuchsia" #FE00FE, "Aqua" #00FEFE, "Dark Slate Gray" #4F4F4F);
// colours already stored in projects depend on them.
#include "extension/named_colors.h"

#include <string>

// Holds the 140 fixed colours and finds one by a typed name. FindNamedColor brings the wanted text
// and the row names to one spelling through NameKey and compares them from the top down. Colours
// are 0x00BBGGRR: Midnight Blue, 0x00701919, is red 0x19, green 0x19, blue 0x70. A row's index is
// its place in the grid (row 40 is grid row 2, column 12), so a row put in or moved shifts the
// cells after it. With a row too few the array still compiles, but ends in a zeroed row whose name
// is null.
const NamedColor namedColorTable[kNamedColorCount] = {
    {0x00000000, u"Black"},
    {0x00701919, u"Midnight Blue"},
    {0x0082004B, u"Indigo"},
    {0x00800080, u"Purple"},
    {0x00000080, u"Maroon"},
    {0x002A2AA5, u"Brown"},
    {0x008F8FBC, u"Rosy Brown"},
    {0x006BB7BD, u"Dark Khaki"},
    {0x00578B2E, u"Sea Green"},
    {0x00006400, u"Dark Green"},
    {0x00908070, u"Slate Gray"},
    {0x008B8B00, u"Dark Cyan"},
    {0x009314FF, u"Deep Pink"},
    {0x008515C7, u"Medium Violet Red"},
    {0x004F4F4F, u"Dark Slate Gray"},
    {0x00800000, u"Navy"},
    {0x008B3D48, u"Dark Slate Blue"},
    {0x008B008B, u"Dark Magenta"},
    {0x0000008B, u"Dark Red"},
    {0x002222B2, u"Firebrick"},
    {0x0087B8DE, u"Burly Wood"},
    {0x008CE6F0, u"Khaki"},
    {0x0071B33C, u"Medium Sea Green"},
    {0x00808000, u"Teal"},
    {0x00998877, u"Light Slate Gray"},
    {0x00AAB220, u"Light Sea Green"},
    {0x00B469FF, u"Hot Pink"},
    {0x009370DB, u"Pale Violet Red"},
    {0x00696969, u"Dim Gray"},
    {0x008B0000, u"Dark Blue"},
    {0x00CD5A6A, u"Slate Blue"},
    {0x00E22B8A, u"Blue Violet"},
    {0x0013458B, u"Saddle Brown"},
    {0x005C5CCD, u"Indian Red"},
    {0x00B3DEF5, u"Wheat"},
    {0x00AAE8EE, u"Pale Goldenrod"},
    {0x0032CD32, u"Lime Green"},
    {0x002F6B55, u"Dark Olive Green"},
    {0x00A09E5F, u"Cadet Blue"},
    {0x00D1CE00, u"Dark Turquoise"},
    {0x00FE00FE, u"Fuchsia"},
    {0x008080F0, u"Light Coral"},
    {0x00808080, u"Gray"},
    {0x00CD0000, u"Medium Blue"},
    {0x00EE687B, u"Medium Slate Blue"},
    {0x00D30094, u"Dark Violet"},
    {0x002D52A0, u"Sienna"},
    {0x003C14DC, u"Crimson"},
    {0x00ADDEFF, u"Navajo White"},
    {0x00E0FFFF, u"Light Yellow"},
    {0x0090EE90, u"Light Green"},
    {0x00008080, u"Olive"},
    {0x00B48246, u"Steel Blue"},
    {0x00AACD66, u"Medium Aquamarine"},
    {0x00FF00FF, u"Magenta"},
    {0x007A96E9, u"Dark Salmon"},
    {0x00A9A9A9, u"Dark Gray"},
    {0x00FF0000, u"Blue"},
    {0x00DB7093, u"Medium Purple"},
    {0x00CC3299, u"Dark Orchid"},
    {0x001E69D2, u"Chocolate"},
    {0x000000FF, u"Red"},
    {0x00B9DAFF, u"Peach Puff"},
    {0x00D2FAFA, u"Light Goldenrod Yellow"},
    {0x0098FB98, u"Pale Green"},
    {0x00238E6B, u"Olive Drab"},
    {0x00ED9564, u"Cornflower Blue"},
    {0x00CCD148, u"Medium Turquoise"},
    {0x00C1B6FF, u"Light Pink"},
    {0x008CB4D2, u"Tan"},
    {0x00C0C0C0, u"Silver"},
    {0x00E16941, u"Royal Blue"},
    {0x00D8BFD8, u"Thistle"},
    {0x00D355BA, u"Medium Orchid"},
    {0x003F85CD, u"Peru"},
    {0x000045FF, u"Orange Red"},
    {0x00B5E4FF, u"Moccasin"},
    {0x00CDFAFF, u"Lemon Chiffon"},
    {0x007FFF00, u"Spring Green"},
    {0x00008000, u"Green"},
    {0x00DEC4B0, u"Light Steel Blue"},
    {0x00D0E040, u"Turquoise"},
    {0x00E1E4FF, u"Misty Rose"},
    {0x0000A5FF, u"Orange"},
    {0x00D3D3D3, u"Light Gray"},
    {0x00FF901E, u"Dodger Blue"},
    {0x00FAE6E6, u"Lavender"},
    {0x00D670DA, u"Orchid"},
    {0x000B86B8, u"Dark Goldenrod"},
    {0x004763FF, u"Tomato"},
    {0x00C4E4FF, u"Bisque"},
    {0x00E6F5FD, u"Old Lace"},
    {0x0000FF00, u"Lime"},
    {0x00228B22, u"Forest Green"},
    {0x00E6D8AD, u"Light Blue"},
    {0x00D4FF7F, u"Aquamarine"},
    {0x00D5EFFF, u"Papaya Whip"},
    {0x0000D7FF, u"Gold"},
    {0x00DCDCDC, u"Gainsboro"},
    {0x00FFBF00, u"Deep Sky Blue"},
    {0x00FFF8F0, u"Alice Blue"},
    {0x00EE82EE, u"Violet"},
    {0x0020A5DA, u"Goldenrod"},
    {0x00507FFF, u"Coral"},
    {0x00CDEBFF, u"Blanched Almond"},
    {0x00E6F0FA, u"Linen"},
    {0x0000FC7C, u"Lawn Green"},
    {0x008FBC8F, u"Dark Sea Green"},
    {0x00E6E0B0, u"Powder Blue"},
    {0x00EEEEAF, u"Pale Turquoise"},
    {0x00F5F0FF, u"Lavender Blush"},
    {0x0000FFFF, u"Yellow"},
    {0x00F5F5F5, u"White Smoke"},
    {0x00FACE87, u"Light Sky Blue"},
    {0x00F0FFF0, u"Honeydew"},
    {0x00DDA0DD, u"Plum"},
    {0x00008CFF, u"Dark Orange"},
    {0x007280FA, u"Salmon"},
    {0x00DCF8FF, u"Cornsilk"},
    {0x00FAFAFF, u"Snow"},
    {0x0000FF7F, u"Chartreuse"},
    {0x0032CD9A, u"Yellow Green"},
    {0x00FFFFE0, u"Light Cyan"},
    {0x00FEFE00, u"Aqua"},
    {0x00F0FAFF, u"Floral White"},
    {0x00D7EBFA, u"Antique White"},
    {0x00FFFFFF, u"White"},
    {0x00EBCE87, u"Sky Blue"},
    {0x00FAFFF5, u"Mint Cream"},
    {0x00CBC0FF, u"Pink"},
    {0x0060A4F4, u"Sandy Brown"},
    {0x007AA0FF, u"Light Salmon"},
    {0x00DCF5F5, u"Beige"},
    {0x00FFF8F8, u"Ghost White"},
    {0x002FFFAD, u"Green Yellow"},
    {0x009AFA00, u"Medium Spring Green"},
    {0x00FFFFF0, u"Azure"},
    {0x00FFFF00, u"Cyan"},
    {0x00F0FFFF, u"Ivory"},
    {0x00EEF5FF, u"Sea Shell"},
};

namespace {

// Lower case without spaces, "grey" read as "gray".
std::u16string NameKey(const CString& text) {
  std::u16string key;
  for (int i = 0; i < text.GetLength(); ++i) {
    char16_t c = text[i];
    // Spaces go before the search for "grey" below, so the words of a name may be run together or
    // split anywhere. Tabs and other white space stay in the key and prevent a match.
    if (c == u' ') continue;
    // Only A to Z are folded, whatever the locale; other characters pass unchanged. The arithmetic
    // is done in int, hence the cast back to char16_t.
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    key += c;
  }
  // Overwrites the third letter of the match, so "slategrey" becomes "slategray". The length stays
  // the same, and a changed spot no longer matches, so the loop ends after the last "grey".
  for (size_t at; (at = key.find(u"grey")) != std::u16string::npos;) key[at + 2] = u'a';
  return key;
}

}  // namespace

// Scans the whole table in the worst case and builds the key of a row anew for each comparison,
// which suits single lookups rather than tight loops.
const NamedColor* FindNamedColor(const CString& text) {
  const std::u16string key = NameKey(text);
  for (const NamedColor& row : namedColorTable) {
    // The result points into the static table, so the caller must not free it, and its distance
    // from the table's start is the grid cell. Were two names to share a key, the upper row would
    // win.
    if (NameKey(row.name) == key) return &row;
  }
  // Empty text, or text of spaces alone, also ends here: its key is empty, and no row has an empty
  // key.
  return nullptr;
}
