// CopyFiles: the object's part of publishing. It copies every local media and
// cover file of the playlist to where the markup refers to it and writes the
// embedded player script and its late parts. Failures are silent by contract: the host checks
// afterwards what arrived.
#include "output/publishing.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "extension/corvane_extension.h"
#include "platform/resources.h"
#include "platform/text_helpers.h"

int WriteResourceFile(const char16_t* name, const char16_t* type, const CString& folder) {
  auto bytes = FindModuleResource(name, type);
  if (bytes.data() == nullptr) return 1;
  CString path(folder);
  while (!path.IsEmpty() && IsPathSeparator(path[path.GetLength() - 1])) {
    path = path.Left(path.GetLength() - 1);
  }
  // An empty folder means the current one, not the root of the file system.
  if (!path.IsEmpty() || !folder.IsEmpty()) path += u'/';
  // Only the name the object makes up is lower-cased: folders given by the
  // host keep their case on a file system that tells cases apart.
  CString fileName(name);
  path += fileName.MakeLower();
  const std::string diskPath = DiskPath(path);
  std::ofstream file(diskPath, std::ios::binary | std::ios::trunc);
  if (!file) return 0;
  file.write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  file.close();
  if (file) return 1;
  // A script cut short (a full disk) must not pass for the player: without
  // it the host sees that the script did not arrive.
  std::error_code ignored;
  std::filesystem::remove(diskPath, ignored);
  return 0;
}

int CCorvaneExtension::CopyFiles(const char16_t* folder, const char16_t*) {
  auto copy = [this, folder](const CString& source) {
    const CString root = GetPublishRoot(folder);
    const CString destination = root + PrepareImagesFolder(root, source) + FileNameOf(source);
    std::error_code ignored;
    std::filesystem::copy_file(DiskPath(source), DiskPath(destination),
                               std::filesystem::copy_options::overwrite_existing, ignored);
  };
  for (int i = 0; i < tracks.GetSize(); ++i) {
    const CString media = ExtractField(tracks[i], 0, u'|');
    const CString cover = ExtractField(tracks[i], 3, u'|');
    if (!IsUrl(media)) copy(media);
    if (!cover.IsEmpty() && !IsUrl(cover)) copy(cover);
  }
  // The script goes below the folder argument, never below the root folder.
  const CString scriptFolder = CString(folder) + PrepareImagesFolder(folder, u"x.js");
  WriteResourceFile(u"lumora.min.js", u"JS", scriptFolder);
  // The parts the script loads later, from its own folder.
  for (const char16_t* part :
       {u"lumora-late.min.js", u"lumora-lengths.min.js", u"lumora-visual.min.js"}) {
    WriteResourceFile(part, u"JS", scriptFolder);
  }
  return 1;
}
