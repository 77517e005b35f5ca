// The asset list: with n tracks, asset i (0 to n-1) is the media reference of
// track i and asset n + i its cover reference, as stored.
#include "extension/corvane_extension.h"
#include "platform/text_helpers.h"

namespace {

constexpr int kMediaField = 0;
constexpr int kCoverField = 3;
constexpr int kTrackFields = 5;

}  // namespace

int CCorvaneExtension::GetAssetCount() { return 2 * tracks.GetSize(); }

CString CCorvaneExtension::GetAssetFileName(int index) {
  const int n = tracks.GetSize();
  if (index < 0 || index >= 2 * n) return CString();
  return index < n ? ExtractField(tracks[index], kMediaField, u'|')
                   : ExtractField(tracks[index - n], kCoverField, u'|');
}

void CCorvaneExtension::SetAssetFileName(int index, const char16_t* fileName) {
  const int n = tracks.GetSize();
  if (index < 0 || index >= 2 * n) return;
  const int track = index < n ? index : index - n;
  const int field = index < n ? kMediaField : kCoverField;
  CString line;
  for (int i = 0; i < kTrackFields; ++i) {
    if (i > 0) line += u'|';
    line += i == field ? CString(fileName) : ExtractField(tracks[track], i, u'|');
  }
  tracks.SetAt(track, line);
}
