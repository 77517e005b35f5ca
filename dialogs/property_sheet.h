// Properties: the modal sheet "Lumora" with the Tracks and Settings pages,
// working on copies that reach the object only on OK. The transfer table
// below says which settings travel between the object and the Settings
// page; every entry is copied in unchanged and written back as is, and the
// limits (extension/settings_limits.h) then clamp the five ranged numbers.
#pragma once

class CCorvaneExtension;
class CSettingsPage;

// Copies every setting of the transfer table, and fontLibraryFolder, into
// the page's working copies.
void CopySettingsToPage(const CCorvaneExtension& object, CSettingsPage& page);
// Writes every working copy of the transfer table back into the object,
// unchanged; fontLibraryFolder is not written back.
void CopySettingsFromPage(const CSettingsPage& page, CCorvaneExtension& object);
