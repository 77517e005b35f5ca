// CSettingsPage: the sheet's second page, which edits every setting but the
// playlist. It works only on its working copies: Properties fills them before
// the sheet opens and writes them back after OK (dialogs/property_sheet.h).
#pragma once

#include "dialogs/dialog_classes.h"
#include "platform/cstring.h"
#include "platform/win_types.h"

class CSettingsPage : public CPropertyPage {
 public:
  static constexpr int kTemplateId = 31930;

  CSettingsPage() : CPropertyPage(kTemplateId) {}

  void OnHelp() override;

  // Working copies, named after the settings they mirror.
  COLORREF shellColor = 0;
  COLORREF glassColor = 0;
  COLORREF textColor = 0;
  COLORREF mutedColor = 0;
  COLORREF accentColor = 0;
  COLORREF accent2Color = 0;
  int borderRadius = 0;
  int glassOpacity = 0;
  int dockPadding = 0;
  int iconSize = 0;
  int glassBlur = 0;
  int glassSaturation = 0;
  int mobileBreakpoint = 0;
  int fontSize = 0;
  CString fontName;
  CString playIcon;
  CString pauseIcon;
  CString prevIcon;
  CString nextIcon;
  CString shuffleIcon;
  CString loopIcon;
  CString volumeIcon;
  CString muteIcon;
  CString queueTitle;
  CString nowPlayingLabel;
  CString allFilterLabel;
  CString emptyStateLabel;
  CString showPlaylistLabel;
  CString hidePlaylistLabel;
  CString shuffleLabel;
  CString loopLabel;
  // Passed on to the icon lists, which draw their glyphs from it.
  CString fontLibraryFolder;
};
