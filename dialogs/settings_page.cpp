#include "dialogs/settings_page.h"

#include "dialogs/help.h"

void CSettingsPage::OnHelp() { OpenHelpFile(); }
