// Web output operations that are declared by the interface but not built yet.
// They return empty text or 0 until the markup, stylesheet and publishing
// code replaces this file.
#include "extension/corvane_extension.h"

CString CCorvaneExtension::GetHtml(const char16_t*) { return CString(); }
CString CCorvaneExtension::GetHeaderHtml() { return CString(); }
int CCorvaneExtension::CopyFiles(const char16_t*, const char16_t*) { return 0; }
int CCorvaneExtension::GetAssetCount() { return 0; }
CString CCorvaneExtension::GetAssetFileName(int) { return CString(); }
void CCorvaneExtension::SetAssetFileName(int, const char16_t*) {}
CString CCorvaneExtension::GetDocumentReadyScript() { return CString(); }
void CCorvaneExtension::SetPublishFolders(CStringArray&) {}
void CCorvaneExtension::SetRootFolder(const char16_t*) {}
void CCorvaneExtension::SetSharedFolder(const char16_t*) {}
CString CCorvaneExtension::GetCSS() { return CString(); }
CString CCorvaneExtension::GetBreakPointCSS(int, int, int, int) { return CString(); }
CString CCorvaneExtension::GetPublishRoot(const char16_t*) { return CString(); }
CString CCorvaneExtension::GetPublishSubFolder(const char16_t*) { return CString(); }
CString CCorvaneExtension::GetSharedFolder() { return CString(); }
CString CCorvaneExtension::PrepareImagesFolder(const char16_t*, const char16_t*) { return CString(); }
