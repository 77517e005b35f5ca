/*
 * Picks one readable name out of a font's name table. Each request for a name id walks the records
 * once, ranks them by platform and encoding, and decodes only those that beat the best so far. An
 * empty result sends the caller on to the next source. The face, and with it the process-wide
 * FreeType lock, is held until the function returns.
 */
#include "icons/font_name.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SFNT_NAMES_H
#include FT_TRUETYPE_IDS_H

#include "icons/freetype_face.h"
#include "platform/codepage.h"

namespace {

CString DecodeUtf16BigEndian(const FT_Byte* bytes, FT_UInt length) {
  std::u16string text;
  text.reserve(length / 2);
  // The bound drops an odd trailing byte. Bytes 00 41 become U+0041, and a surrogate pair passes
  // through as two units.
  for (FT_UInt i = 0; i + 1 < length; i += 2) {
    text += static_cast<char16_t>((bytes[i] << 8) | bytes[i + 1]);
  }
  return CString(std::move(text));
}

// Lower is better; -1 for names that cannot be decoded.
int Rank(const FT_SfntName& name) {
  if (name.platform_id == TT_PLATFORM_MICROSOFT &&
      (name.encoding_id == TT_MS_ID_UNICODE_CS || name.encoding_id == TT_MS_ID_UCS_4 ||
       name.encoding_id == TT_MS_ID_SYMBOL_CS)) {
    return name.language_id == TT_MS_LANGID_ENGLISH_UNITED_STATES ? 0 : 1;
  }
  if (name.platform_id == TT_PLATFORM_APPLE_UNICODE) return 2;
  if (name.platform_id == TT_PLATFORM_MACINTOSH && name.encoding_id == TT_MAC_ID_ROMAN) return 3;
  return -1;
}

CString Decode(const FT_SfntName& name) {
  if (name.platform_id == TT_PLATFORM_MACINTOSH) {
    // Close enough to Macintosh Roman for the ASCII names fonts carry.
    return Cp1252ToString(name.string, name.string_len);
  }
  return DecodeUtf16BigEndian(name.string, name.string_len);
}

CString FindName(FT_Face face, FT_UShort nameId) {
  FT_UInt count = FT_Get_Sfnt_Name_Count(face);
  int bestRank = -1;
  CString best;
  for (FT_UInt i = 0; i < count; ++i) {
    FT_SfntName name;
    if (FT_Get_Sfnt_Name(face, i, &name) != 0 || name.name_id != nameId) continue;
    int rank = Rank(name);
    // A tie keeps the earlier record: with ranks 1, 3, 1, 0 only the first and the last are
    // decoded, and the last wins.
    if (rank < 0 || (bestRank >= 0 && rank >= bestRank)) continue;
    CString text = Decode(name);
    // The rank is recorded only with real text, so a blank record of a preferred platform does not
    // shut out a lower-ranked one.
    if (text.IsEmpty()) continue;
    best = text;
    bestRank = rank;
  }
  return best;
}

}  // namespace

CString ReadFontDescriptiveName(const CString& fontFile) {
  CFreeTypeFace font(fontFile);
  FT_Face face = font.get();
  if (face == nullptr) return CString();
  CString name = FindName(face, TT_NAME_ID_FULL_NAME);
  if (name.IsEmpty()) name = FindName(face, TT_NAME_ID_FONT_FAMILY);
  if (name.IsEmpty() && face->family_name != nullptr) name = CString::FromUtf8(face->family_name);
  return name;
}
