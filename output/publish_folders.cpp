// Where published files go. The host hands over its publish rules
// ("extension|folder", the folder relative to the publish folder), the publish
// root and the shared-folder prefix the page uses for shared files; the markup
// and CopyFiles place every local file by the same rules.
#include <filesystem>
#include <system_error>

#include "extension/corvane_extension.h"
#include "output/publishing.h"
#include "platform/text_helpers.h"

namespace {

// The extension of the last path component without its dots, lower case;
// empty when the component has no ".".
CString ExtensionOf(const CString& path) {
  int start = 0;
  for (int i = path.GetLength() - 1; i >= 0; --i) {
    if (IsPathSeparator(path[i])) {
      start = i + 1;
      break;
    }
  }
  int dot = path.ReverseFind(u'.');
  if (dot < start) return CString();
  CString extension = path.Mid(dot);
  extension.MakeLower();
  extension.Remove(u'.');
  return extension;
}

}  // namespace

void CreateFolderPath(const CString& path) {
  std::error_code ignored;
  for (int i = 1; i < path.GetLength(); ++i) {
    if (IsPathSeparator(path[i]))
      std::filesystem::create_directory(DiskPath(path.Left(i)), ignored);
  }
  std::filesystem::create_directory(DiskPath(path), ignored);
}

void CCorvaneExtension::SetPublishFolders(CStringArray& folders) {
  publishFolders.RemoveAll();
  publishFolders.Copy(folders);
}

void CCorvaneExtension::SetRootFolder(const char16_t* folder) { rootFolder = folder; }

void CCorvaneExtension::SetSharedFolder(const char16_t* folder) { sharedFolder = folder; }

CString CCorvaneExtension::GetPublishRoot(const char16_t* folder) {
  return rootFolder.IsEmpty() ? CString(folder) : rootFolder;
}

CString CCorvaneExtension::GetSharedFolder() { return sharedFolder; }

CString CCorvaneExtension::GetPublishSubFolder(const char16_t* fileName) {
  const CString extension = ExtensionOf(fileName);
  if (extension.IsEmpty()) return CString();
  // Rules are kept in lower case from the first lookup on; every rule is
  // visited, so the last one that matches wins.
  CString folder;
  for (int i = 0; i < publishFolders.GetSize(); ++i) {
    CString& rule = publishFolders.ElementAt(i);
    rule.MakeLower();
    // Field 0 compared in place: the markup asks this for every reference.
    const std::u16string_view text = rule.view();
    if (text.substr(0, text.find(u'|')) == extension.view()) folder = ExtractField(rule, 1, u'|');
  }
  return folder;
}

CString CCorvaneExtension::PrepareImagesFolder(const char16_t* rootFolder,
                                               const char16_t* fileName) {
  const CString sub = GetPublishSubFolder(fileName);
  CreateFolderPath(CString(rootFolder) + sub);
  return sub.IsEmpty() ? CString() : sub + u'\\';
}
