// The project record: what Serialize writes into the host's project file and
// reads back. It has no length prefix and no tags; the host relies on the
// object reading exactly the bytes it wrote, so one table drives both
// directions. Encodings are CArchive's (platform/archive.h): integers as
// 32-bit words, colours and reserved words as unsigned 32-bit words.
//
//   1 format version (integer, always 100; read and ignored)
//   2 objectId   3 fontName   4 fontSize   5 shellColor   6 textColor
//   7 glassColor   8 mutedColor   9 reservedWords[3]   10 borderRadius
//   11 glassOpacity   12 coverSize   13 dockPadding   14 iconSize
//   15 reservedWords[4]   16 trackPaddingX   17 trackPaddingY
//   18 reservedWords[0]   19 accentColor   20 accent2Color
//   21 reservedWords[1]   22 reservedWords[2]   23 iconLibrary
//   24 playIcon   25 pauseIcon   26 prevIcon   27 nextIcon   28 queueTitle
//   29 searchLabel   30 showPlaylistLabel   31 hidePlaylistLabel
//   32 shuffleLabel   33 loopLabel   34-38 reservedWords[5..9]
//   39 tracks (string array)   40 displayMode   41 shuffleIcon   42 loopIcon
//   43 volumeIcon   44 muteIcon   45 breakpointData (string map)
//   46 glassBlur   47 glassSaturation   48 mobileBreakpoint
//   49 nowPlayingLabel   50 allFilterLabel   51 emptyStateLabel
//
// Loading replaces the tracks, adds the stored breakpoint entries to the map
// (keeping the base-layout entry of a new object unless replaced) and sets
// iconLibrary back to "Font Awesome" after item 44. No limit is applied.
//
// The settings' item numbers are the record column of the settings table
// (extension/settings_table.h); the other items are numbered below. The
// layout is put together at compile time, which refuses a number given
// twice or left out.

#include <array>
#include <cstddef>

#include "extension/corvane_extension.h"

namespace {

constexpr int kRecordVersion = 100;
// Loading resets the icon library once the icons are read, so a record cut
// short after this item still has it reset.
constexpr int kIconLibraryResetAfter = 44;

// Moves one value in the archive's direction.
void Exchange(CArchive& ar, int& value) {
  if (ar.IsStoring()) {
    ar << static_cast<std::int32_t>(value);
  } else {
    std::int32_t v;
    ar >> v;
    value = v;
  }
}

void Exchange(CArchive& ar, std::uint32_t& value) {
  if (ar.IsStoring()) {
    ar << value;
  } else {
    ar >> value;
  }
}

void Exchange(CArchive& ar, CString& value) {
  if (ar.IsStoring()) {
    ar << value;
  } else {
    ar >> value;
  }
}

void Exchange(CArchive& ar, CStringArray& value) {
  if (ar.IsStoring()) {
    ar.Store(value);
  } else {
    ar.Load(value);
  }
}

void Exchange(CArchive& ar, CMapStringToString& value) {
  if (ar.IsStoring()) {
    ar.Store(value);
  } else {
    ar.Load(value);
  }
}

struct RecordItem {
  int number;
  void (*exchange)(CArchive& ar, CCorvaneExtension& object);
};

void ExchangeVersion(CArchive& ar, CCorvaneExtension&) {
  int version = kRecordVersion;  // read and ignored
  Exchange(ar, version);
}

template <int kIndex>
void ExchangeReserved(CArchive& ar, CCorvaneExtension& object) {
  Exchange(ar, object.reservedWords[kIndex]);
}

#define LUMORA_RECORD_ITEM(name, type, initial, record, ...) \
  {record, [](CArchive& ar, CCorvaneExtension& object) { Exchange(ar, object.name); }},

constexpr RecordItem kItems[] = {
    LUMORA_SETTINGS(LUMORA_RECORD_ITEM){1, ExchangeVersion},
    {9, ExchangeReserved<3>},
    {15, ExchangeReserved<4>},
    {18, ExchangeReserved<0>},
    {21, ExchangeReserved<1>},
    {22, ExchangeReserved<2>},
    {34, ExchangeReserved<5>},
    {35, ExchangeReserved<6>},
    {36, ExchangeReserved<7>},
    {37, ExchangeReserved<8>},
    {38, ExchangeReserved<9>},
    {39, [](CArchive& ar, CCorvaneExtension& object) { Exchange(ar, object.tracks); }},
    {45, [](CArchive& ar, CCorvaneExtension& object) { Exchange(ar, object.breakpointData); }},
};

constexpr std::size_t kItemCount = std::size(kItems);

// The items in record order: item n at index n - 1.
constexpr std::array<RecordItem, kItemCount> RecordLayout() {
  std::array<RecordItem, kItemCount> layout{};
  for (const RecordItem& item : kItems) {
    if (item.number < 1 || item.number > static_cast<int>(kItemCount)) {
      throw "a record item number beyond the record";
    }
    RecordItem& slot = layout[static_cast<std::size_t>(item.number - 1)];
    if (slot.exchange != nullptr) throw "two record items with one number";
    slot = item;
  }
  return layout;
}

constexpr std::array<RecordItem, kItemCount> kRecordLayout = RecordLayout();

}  // namespace

void CCorvaneExtension::Serialize(CArchive& ar) {
  for (const RecordItem& item : kRecordLayout) {
    item.exchange(ar, *this);
    if (item.number == kIconLibraryResetAfter && ar.IsLoading()) iconLibrary = u"Font Awesome";
  }
}
