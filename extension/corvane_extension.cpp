/*
 * Constructs the player object and answers the host calls that need little or no work: fixed
 * numbers, empty strings, and setters that drop their argument. Only Move and SetID keep what the
 * host passes, and GetDisplayMode translates a setting on its way out.
 */
#include "extension/corvane_extension.h"

CCorvaneExtension::CCorvaneExtension() {
  // Must come before SetDefaults, which ends by storing the layout values under this width; -1 is
  // the key of the base entry.
  currentBreakpoint = -1;
  SetDefaults();
  LoadLogo();
}

CCorvaneExtension::~CCorvaneExtension() = default;

int CCorvaneExtension::GetVersion() { return 11; }

// The rectangle is copied, so the caller's may go away afterwards; a null pointer keeps the
// previous one.
void CCorvaneExtension::Move(RECT* rect) {
  if (rect) objectRect = *rect;
}

int CCorvaneExtension::UseDIV() { return 0; }

void CCorvaneExtension::GetMinimumSize(int& width, int& height) {
  width = 280;
  height = 120;
}

CString CCorvaneExtension::GetBkColor() { return CString(); }
CString CCorvaneExtension::GetBkImage() { return CString(); }
CString CCorvaneExtension::GetUniqueName() { return CString(); }
void CCorvaneExtension::SetUniqueName(const char16_t*) {}
void CCorvaneExtension::SetSiteStructure(const char16_t*) {}
void CCorvaneExtension::SetID(int id) { objectId = id; }
int CCorvaneExtension::GetURLCount() { return 0; }
int CCorvaneExtension::IncludePngFix() { return 0; }
CString CCorvaneExtension::GetURL(int) { return CString(); }
void CCorvaneExtension::SetURL(int, const char16_t*) {}
CString CCorvaneExtension::GetBeginOfBodyHTML() { return CString(); }
void CCorvaneExtension::IncludeFonts(CStringArray&) {}
CString CCorvaneExtension::GetTheme() { return CString(); }
void CCorvaneExtension::SetStyleSheet(const char16_t*) {}
CString CCorvaneExtension::GetEndOfBodyHTML() { return CString(); }
CString CCorvaneExtension::GetStartofPageHTML() { return CString(); }
void CCorvaneExtension::IncludeResource(CStringArray&) {}

// A stored 1 is reported as 3, so a new object, whose displayMode is 1, answers 3.
int CCorvaneExtension::GetDisplayMode() { return displayMode == 1 ? 3 : displayMode; }

void CCorvaneExtension::LoadLogo() {}
void CCorvaneExtension::SetFont(LOGFONTW) {}
