// CCorvaneExtension: one player object, as the host sees it. The host calls
// the virtual operations by position, so their order below is part of the
// interface contract and must never change; a test checks every slot.
//
// The operations are defined in the folder of the subsystem they belong to:
// extension/ (host boundary, settings, breakpoints, record), output/ (markup,
// stylesheets, publishing), icons/ (icon fonts and glyphs), preview/ (Draw)
// and dialogs/ (Properties).
#pragma once

#include "extension/player_settings.h"
#include "platform/archive.h"
#include "platform/collections.h"
#include "platform/cstring.h"
#include "platform/export.h"
#include "platform/win_types.h"

class LUMORA_EXPORT CCorvaneExtension : public CPlayerSettings {
 public:
  CCorvaneExtension();
  CCorvaneExtension(const CCorvaneExtension&) = delete;
  CCorvaneExtension& operator=(const CCorvaneExtension&) = delete;

  virtual ~CCorvaneExtension();                                                        // 1
  virtual int GetVersion();                                                            // 2
  virtual void Draw(HDC hdc, RECT* rect);                                              // 3
  virtual void Properties(HWND parent);                                                // 4
  virtual CString GetHtml(const char16_t* unused);                                     // 5
  virtual CString GetHeaderHtml();                                                     // 6
  virtual int CopyFiles(const char16_t* folder, const char16_t* unused);               // 7
  virtual void Move(RECT* rect);                                                       // 8
  virtual void Serialize(CArchive& ar);                                                // 9
  virtual int UseDIV();                                                                // 10
  virtual void GetMinimumSize(int& width, int& height);                                // 11
  virtual CString GetBkColor();                                                        // 12
  virtual CString GetBkImage();                                                        // 13
  virtual CString GetUniqueName();                                                     // 14
  virtual void SetUniqueName(const char16_t* name);                                    // 15
  virtual void SetSiteStructure(const char16_t* structure);                            // 16
  virtual void SetID(int id);                                                          // 17
  virtual int GetURLCount();                                                           // 18
  virtual int IncludePngFix();                                                         // 19
  virtual CString GetURL(int index);                                                   // 20
  virtual void SetURL(int index, const char16_t* url);                                 // 21
  virtual CString GetBeginOfBodyHTML();                                                // 22
  virtual int GetAssetCount();                                                         // 23
  virtual CString GetAssetFileName(int index);                                         // 24
  virtual void SetAssetFileName(int index, const char16_t* fileName);                  // 25
  virtual CString GetDocumentReadyScript();                                            // 26
  virtual void IncludeFonts(CStringArray& fonts);                                      // 27
  virtual CString GetTheme();                                                          // 28
  virtual void SetPublishFolders(CStringArray& folders);                               // 29
  virtual void SetStyleSheet(const char16_t* styleSheet);                              // 30
  virtual void SetRootFolder(const char16_t* folder);                                  // 31
  virtual void SetSharedFolder(const char16_t* folder);                                // 32
  virtual CString GetEndOfBodyHTML();                                                  // 33
  virtual CString GetStartofPageHTML();                                                // 34
  virtual CString GetCSS();                                                            // 35
  virtual void IncludeResource(CStringArray& resources);                               // 36
  virtual int GetDisplayMode();                                                        // 37
  virtual void LoadBreakpointData(int width, int unused);                              // 38
  virtual CString GetBreakPointCSS(int unused1, int unused2, int width, int unused4);  // 39
  virtual void SetFontLibraryFolder(const char16_t* libraryFolder,
                                    const char16_t* fontAwesomeFolder);  // 40
  virtual CString GetFontLibrary();                                      // 41

  // Settings and breakpoint records.
  void SetDefaults();
  void StoreBreakpointData();

  // Publishing (output/).
  CString GetPublishRoot(const char16_t* folder);
  CString GetPublishSubFolder(const char16_t* fileName);
  CString GetSharedFolder();
  CString PrepareImagesFolder(const char16_t* rootFolder, const char16_t* fileName);

  // Icon fonts and glyphs (icons/).
  CString GetIconFontFileName(const char16_t* library);
  CString GetFamilyName(const char16_t* library);
  CString GetFontAwesomeFileName();
  void GetIconFontMap(const char16_t* library, CStringArray& entries);
  CString GetIconFontGlyph(const char16_t* library, const char16_t* iconName);
  CString GetIconSVG(const char16_t* iconName);

  void LoadLogo();

 protected:
  void SetFont(LOGFONTW font);

 public:
  // The settings are the members of CPlayerSettings, one per row of the
  // settings table (extension/settings_table.h); what follows is the rest of
  // the object's state. The host never touches these; the object's own
  // subsystems read and write them directly.
  RECT objectRect{};
  CStringArray tracks;
  // Reserved words, stored in the project record only; index 3 is 1 in a new
  // object. They sit in one array rather than between the fields they
  // neighbour in the record, which fixes their places on its own.
  std::uint32_t reservedWords[10] = {};
  CStringArray publishFolders;
  CString rootFolder;
  CString sharedFolder;
  int currentBreakpoint = -1;
  CMapStringToString breakpointData{10};
  CString fontLibraryFolder;
  CString fontAwesomeFolder;
  int suppressFontLibrary = 0;
  CMapStringToString glyphCache{10};
};

// Reads a breakpoint entry ("fontSize|dockPadding|trackPaddingX|trackPaddingY|
// iconSize|coverSize") into the six values; an empty or missing field leaves
// its value as it was.
void ReadBreakpointValues(const CString& value, int& fontSize, int& dockPadding, int& trackPaddingX,
                          int& trackPaddingY, int& iconSize, int& coverSize);
