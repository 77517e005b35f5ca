#include "dialogs/property_sheet.h"

#include <string>

#include "dialogs/settings_page.h"
#include "dialogs/tracks_page.h"
#include "extension/corvane_extension.h"
#include "extension/settings_fields.h"
#include "extension/settings_limits.h"
#include "platform/qt_application.h"

void CopySettingsToPage(const CCorvaneExtension& object, CSettingsPage& page) {
  for (const SettingsField& field : SettingsFields()) {
    if (field.control != SettingControl::kNone) CopyField(field, object, page.values);
  }
  page.fontLibraryFolder = object.fontLibraryFolder;
}

void CopySettingsFromPage(const CSettingsPage& page, CCorvaneExtension& object) {
  for (const SettingsField& field : SettingsFields()) {
    if (field.control != SettingControl::kNone) CopyField(field, page.values, object);
  }
}

void CCorvaneExtension::Properties(HWND parent) {
  // Without a display there is nothing to show, and the object stays as it
  // was.
  std::string error;
  if (!EnsureWidgetsApplication(error)) return;

  // The pages outlive the sheet that shows them.
  CLumoraDlg tracksPage;
  CSettingsPage settingsPage;
  CPropertySheet sheet(QStringLiteral("Lumora"), parent, 0);
  sheet.flags |= PSH_HASHELP | PSH_NOAPPLYNOW;
  tracksPage.flags |= PSP_HASHELP;
  settingsPage.flags |= PSP_HASHELP;
  tracksPage.playlist.Copy(tracks);
  CopySettingsToPage(*this, settingsPage);
  sheet.AddPage(&tracksPage);
  sheet.AddPage(&settingsPage);
  if (sheet.DoModal() != IDOK) return;

  // An unchanged playlist is left alone, exact texts compared.
  if (!(tracksPage.playlist == tracks)) tracks.Copy(tracksPage.playlist);
  CopySettingsFromPage(settingsPage, *this);
  ApplySettingsLimits(*this);
}
