// CSettingsPage: the sheet's second page, which edits every setting but the
// playlist. It works only on its working copies: Properties fills them before
// the sheet opens and writes them back after OK (dialogs/property_sheet.h).
//
// The page is template 31930. Its controls take their values from the
// working copies when the tab is first shown; the edits, spins and colour
// pickers give theirs back when the page is left or OK is pressed, while the
// drop-down lists write their working copy as soon as the user picks an
// entry. A list shows the nearest entry it has for a stored name or size
// (dialogs/settings_choices.h) without changing the stored value.
#pragma once

#include "dialogs/dialog_classes.h"
#include "platform/cstring.h"
#include "platform/win_types.h"

class QLineEdit;

class CSettingsPage : public CPropertyPage {
 public:
  static constexpr int kTemplateId = 31930;

  // Control ids.
  static constexpr int kFontName = 9001;
  static constexpr int kFontSize = 9002;
  static constexpr int kBorderRadius = 9003;
  static constexpr int kDockPadding = 9005;
  static constexpr int kShellColor = 9007;
  static constexpr int kGlassColor = 9008;
  static constexpr int kTextColor = 9009;
  static constexpr int kMutedColor = 9010;
  static constexpr int kAccentColor = 9011;
  static constexpr int kAccent2Color = 9012;
  static constexpr int kGlassOpacity = 9013;
  static constexpr int kPlayIcon = 9016;
  static constexpr int kPauseIcon = 9017;
  static constexpr int kPrevIcon = 9018;
  static constexpr int kNextIcon = 9019;
  static constexpr int kQueueTitle = 9020;
  static constexpr int kNowPlaying = 9021;
  static constexpr int kShowPlaylist = 9022;
  static constexpr int kHidePlaylist = 9023;
  static constexpr int kShuffleLabel = 9024;
  static constexpr int kLoopLabel = 9025;
  static constexpr int kShuffleIcon = 10000;
  static constexpr int kLoopIcon = 10001;
  static constexpr int kVolumeIcon = 10002;
  static constexpr int kMuteIcon = 10003;
  static constexpr int kIconSize = 10004;
  static constexpr int kGlassBlur = 10006;
  static constexpr int kGlassSaturation = 10008;
  static constexpr int kMobileBreakpoint = 10010;
  static constexpr int kAllFilter = 10012;
  static constexpr int kEmptyState = 10013;

  CSettingsPage() : CPropertyPage(kTemplateId) {}

  bool OnKillActive() override;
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

 protected:
  bool OnInitDialog() override;
  QWidget* CreateControl(const DialogControl& control, QWidget* parent) override;

 private:
  // The transfer between the working copies and the edits and pickers;
  // towards the members it stops at the first edit that holds no integer,
  // says so and puts the focus there.
  bool DoDataExchange(bool saveAndValidate);
  void BindSpins();
  void FillIconLists();
  QLineEdit* Edit(int id) const;
};
