// The player's settings, one row per field: the single list from which the
// members, the defaults, the limits, the project record, the host's show and
// set and the Settings page's transfer are all made. Adding a setting is one
// row here and the code that uses its value.
//
//   SETTING(name, type, default, record, control, limits)
//
// name     the member of CCorvaneExtension and the name show and set use;
//          the rows stand in the order show lists them
// type     int, COLORREF (shown as #RRGGBB) or CString
// default  what SetDefaults stores; Kept leaves the value as it is (0 in a
//          new object)
// record   the item's number in the project record (extension/record.cpp,
//          where the items that are not settings are numbered too)
// control  the Settings page control that edits it: Edit(id, exchange) and
//          Picker(id, exchange) are read back when the page is left, in the
//          order of their exchange numbers (the first edit without an integer
//          is the one reported); IconList(id), FontList(id) and SizeList(id)
//          store a picked entry at once; NoControl keeps it off the page
// limits   Free; ReadOnly, which set refuses (the host or the object itself
//          writes it); Spin(lo, hi), the range of the spin beside its edit;
//          Clamp(lo, hi), a spin range that confirming the settings applies
#pragma once

// clang-format off
#define LUMORA_SETTINGS(SETTING)                                                                  \
  SETTING(objectId,          int,      Kept,                    2,  NoControl,         ReadOnly)  \
  SETTING(fontName,          CString,  u"Inter",                3,  FontList(9001),    Free)      \
  SETTING(fontSize,          int,      10,                      4,  SizeList(9002),    Free)      \
  SETTING(shellColor,        COLORREF, 0x00120807u,             5,  Picker(9007, 16),  Free)      \
  SETTING(glassOpacity,      int,      173,                     11, Edit(9013, 2),     Clamp(0, 255))     \
  SETTING(glassBlur,         int,      28,                      46, Edit(10006, 5),    Clamp(0, 80))      \
  SETTING(glassSaturation,   int,      135,                     47, Edit(10008, 6),    Clamp(0, 300))     \
  SETTING(mobileBreakpoint,  int,      820,                     48, Edit(10010, 7),    Clamp(320, 1600))  \
  SETTING(textColor,         COLORREF, 0x00FFF8F8u,             6,  Picker(9009, 18),  Free)      \
  SETTING(glassColor,        COLORREF, 0x00261816u,             7,  Picker(9008, 17),  Free)      \
  SETTING(mutedColor,        COLORREF, 0x00C3ADA8u,             8,  Picker(9010, 19),  Free)      \
  SETTING(accentColor,       COLORREF, 0x00FCD37Du,             19, Picker(9011, 20),  Free)      \
  SETTING(accent2Color,      COLORREF, 0x00FC84C0u,             20, Picker(9012, 21),  Free)      \
  SETTING(borderRadius,      int,      30,                      10, Edit(9003, 1),     Spin(0, 999))      \
  SETTING(coverSize,         int,      Kept,                    12, NoControl,         Free)      \
  SETTING(iconSize,          int,      42,                      14, Edit(10004, 4),    Clamp(28, 72))     \
  SETTING(dockPadding,       int,      24,                      13, Edit(9005, 3),     Spin(0, 999))      \
  SETTING(trackPaddingX,     int,      Kept,                    16, NoControl,         Free)      \
  SETTING(trackPaddingY,     int,      Kept,                    17, NoControl,         Free)      \
  SETTING(playIcon,          CString,  u"play",                 24, IconList(9016),    Free)      \
  SETTING(pauseIcon,         CString,  u"pause",                25, IconList(9017),    Free)      \
  SETTING(prevIcon,          CString,  u"step-backward",        26, IconList(9018),    Free)      \
  SETTING(nextIcon,          CString,  u"step-forward",         27, IconList(9019),    Free)      \
  SETTING(shuffleIcon,       CString,  u"random",               41, IconList(10000),   Free)      \
  SETTING(loopIcon,          CString,  u"repeat",               42, IconList(10001),   Free)      \
  SETTING(volumeIcon,        CString,  u"volume-up",            43, IconList(10002),   Free)      \
  SETTING(muteIcon,          CString,  u"volume-off",           44, IconList(10003),   Free)      \
  SETTING(queueTitle,        CString,  u"Up next",              28, Edit(9020, 8),     Free)      \
  SETTING(searchLabel,       CString,  u"Search...",            29, NoControl,         Free)      \
  SETTING(nowPlayingLabel,   CString,  u"Now playing",          49, Edit(9021, 9),     Free)      \
  SETTING(allFilterLabel,    CString,  u"All",                  50, Edit(10012, 10),   Free)      \
  SETTING(emptyStateLabel,   CString,  u"No tracks configured", 51, Edit(10013, 11),   Free)      \
  SETTING(showPlaylistLabel, CString,  u"Show Playlist",        30, Edit(9022, 12),    Free)      \
  SETTING(hidePlaylistLabel, CString,  u"Hide Playlist",        31, Edit(9023, 13),    Free)      \
  SETTING(shuffleLabel,      CString,  u"Shuffle",              32, Edit(9024, 14),    Free)      \
  SETTING(loopLabel,         CString,  u"Loop",                 33, Edit(9025, 15),    Free)      \
  SETTING(displayMode,       int,      1,                       40, NoControl,         ReadOnly)  \
  SETTING(iconLibrary,       CString,  u"Font Awesome",         23, NoControl,         ReadOnly)
// clang-format on
