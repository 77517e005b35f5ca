#include "dialogs/property_sheet.h"

#include <string>

#include "dialogs/settings_page.h"
#include "dialogs/tracks_page.h"
#include "extension/corvane_extension.h"
#include "extension/settings_limits.h"
#include "platform/qt_application.h"

namespace {

template <typename T>
struct Transfer {
  T CCorvaneExtension::*object;
  T CSettingsPage::*page;
};

using E = CCorvaneExtension;
using P = CSettingsPage;

constexpr Transfer<COLORREF> kColors[] = {
    {&E::shellColor, &P::shellColor},   {&E::glassColor, &P::glassColor},
    {&E::textColor, &P::textColor},     {&E::mutedColor, &P::mutedColor},
    {&E::accentColor, &P::accentColor}, {&E::accent2Color, &P::accent2Color},
};

// glassOpacity, glassBlur, glassSaturation, mobileBreakpoint and iconSize are
// clamped after the transfer back; the others are stored as the page holds
// them.
constexpr Transfer<int> kNumbers[] = {
    {&E::borderRadius, &P::borderRadius},
    {&E::glassOpacity, &P::glassOpacity},
    {&E::glassBlur, &P::glassBlur},
    {&E::glassSaturation, &P::glassSaturation},
    {&E::mobileBreakpoint, &P::mobileBreakpoint},
    {&E::dockPadding, &P::dockPadding},
    {&E::iconSize, &P::iconSize},
    {&E::fontSize, &P::fontSize},
};

constexpr Transfer<CString> kTexts[] = {
    {&E::fontName, &P::fontName},
    {&E::playIcon, &P::playIcon},
    {&E::pauseIcon, &P::pauseIcon},
    {&E::prevIcon, &P::prevIcon},
    {&E::nextIcon, &P::nextIcon},
    {&E::shuffleIcon, &P::shuffleIcon},
    {&E::loopIcon, &P::loopIcon},
    {&E::volumeIcon, &P::volumeIcon},
    {&E::muteIcon, &P::muteIcon},
    {&E::queueTitle, &P::queueTitle},
    {&E::nowPlayingLabel, &P::nowPlayingLabel},
    {&E::allFilterLabel, &P::allFilterLabel},
    {&E::emptyStateLabel, &P::emptyStateLabel},
    {&E::showPlaylistLabel, &P::showPlaylistLabel},
    {&E::hidePlaylistLabel, &P::hidePlaylistLabel},
    {&E::shuffleLabel, &P::shuffleLabel},
    {&E::loopLabel, &P::loopLabel},
};

template <typename T, std::size_t N>
void CopyIn(const Transfer<T> (&table)[N], const CCorvaneExtension& object, CSettingsPage& page) {
  for (const Transfer<T>& entry : table) page.*entry.page = object.*entry.object;
}

template <typename T, std::size_t N>
void CopyOut(const Transfer<T> (&table)[N], const CSettingsPage& page, CCorvaneExtension& object) {
  for (const Transfer<T>& entry : table) object.*entry.object = page.*entry.page;
}

}  // namespace

void CopySettingsToPage(const CCorvaneExtension& object, CSettingsPage& page) {
  CopyIn(kColors, object, page);
  CopyIn(kNumbers, object, page);
  CopyIn(kTexts, object, page);
  page.fontLibraryFolder = object.fontLibraryFolder;
}

void CopySettingsFromPage(const CSettingsPage& page, CCorvaneExtension& object) {
  CopyOut(kColors, page, object);
  CopyOut(kNumbers, page, object);
  CopyOut(kTexts, page, object);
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
