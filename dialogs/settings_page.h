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
#include "extension/player_settings.h"
#include "platform/cstring.h"
#include "platform/win_types.h"

class QLineEdit;

class CSettingsPage : public CPropertyPage {
 public:
  static constexpr int kTemplateId = 31930;

  // The control ids of the settings are the settings table's control
  // column (extension/settings_table.h).

  CSettingsPage() : CPropertyPage(kTemplateId) {}

  bool OnKillActive() override;
  void OnHelp() override;

  // The working copies. Only the fields with a control in the settings
  // table travel to and from the object; the others stay unused.
  CPlayerSettings values;
  // Passed on to the icon lists, which draw their glyphs from it.
  CString fontLibraryFolder;

 protected:
  bool OnInitDialog() override;
  QWidget* CreateControl(const DialogControl& control, QWidget* parent) override;

 private:
  // The transfer between the working copies and the edits and pickers, in
  // the settings table's exchange order; towards the working copies it
  // stops at the first edit that holds no integer, says so and puts the
  // focus there.
  bool DoDataExchange(bool saveAndValidate);
  void BindSpins();
  void FillIconLists();
  QLineEdit* Edit(int id) const;
};
