// Properties: the modal sheet "Lumora" with the Tracks and Settings pages,
// working on copies that reach the object only on OK. The settings with a
// control in the settings table (extension/settings_table.h) travel between
// the object and the Settings page; each is copied in unchanged and written
// back as is, and the limits (extension/settings_limits.h) then clamp the
// ranged numbers.
#pragma once

class CCorvaneExtension;
class CSettingsPage;

// Copies every setting with a control, and fontLibraryFolder, into the
// page's working copies.
void CopySettingsToPage(const CCorvaneExtension& object, CSettingsPage& page);
// Writes the working copy of every setting with a control back into the
// object, unchanged; fontLibraryFolder is not written back.
void CopySettingsFromPage(const CSettingsPage& page, CCorvaneExtension& object);
