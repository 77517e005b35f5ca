/*
 * Works out which font folders a command should use and hands them to a plug-in object. A folder
 * given as an option is checked and never replaced by a fallback; without the Font Awesome option,
 * fontconfig is asked first and the Debian folder tried next. ResolveFontFolders fills a
 * FontFolders, which ApplyFontFolders then passes on.
 */
#include "host/cli/font_folders.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace {

namespace fs = std::filesystem;

constexpr const char* kFontAwesomeFile = "fontawesome-webfont.ttf";
constexpr const char* kDebianFontAwesomeFolder = "/usr/share/fonts-font-awesome/fonts/";

// "/a" becomes "/a/" and "/a/" stays as it is. An empty folder stays empty, since adding the
// separator would turn "not found" into the root folder.
std::string WithSeparator(std::string folder) {
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder;
}

bool HoldsFontAwesome(const std::string& folder) {
  // With an error code the check does not throw: a folder that is missing or cannot be read counts
  // as not holding the font.
  std::error_code ec;
  return fs::is_regular_file(fs::path(WithSeparator(folder) + kFontAwesomeFile), ec);
}

// Every file fontconfig knows for the family, one per line; none when
// fontconfig is not installed.
std::string FontconfigFiles() {
  std::string out;
  // The doubled backslash leaves \n for fc-list to expand into a line end. If fc-list is missing,
  // the shell still starts, its complaint is discarded and the output is empty.
  FILE* pipe = ::popen("fc-list -f '%{file}\\n' FontAwesome 2>/dev/null", "r");
  if (pipe == nullptr) return out;
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  ::pclose(pipe);
  return out;
}

bool IsDirectory(const std::string& folder) {
  std::error_code ec;
  return fs::is_directory(fs::path(folder), ec);
}

}  // namespace

const char kFontFolderOptionsHelp[] =
    "  --font-awesome-folder DIR  the folder of fontawesome-webfont.ttf (default:\n"
    "                             found with fontconfig, else Debian's\n"
    "                             /usr/share/fonts-font-awesome/fonts/)\n"
    "  --icon-library-folder DIR  the icon-font library: one subfolder per icon\n"
    "                             library, holding its .ttf and map file\n";

std::string FindFontAwesomeFolder() {
  std::string files = FontconfigFiles();
  for (size_t start = 0; start < files.size();) {
    size_t end = files.find('\n', start);
    // A last line without a newline ends at the end of the text; start then becomes size + 1,
    // which ends the loop.
    if (end == std::string::npos) end = files.size();
    fs::path file(files.substr(start, end - start));
    start = end + 1;
    // fontconfig may list the family in other files, or a file since removed, so both the name and
    // the file on disk are checked.
    if (file.filename() == kFontAwesomeFile && HoldsFontAwesome(file.parent_path().string())) {
      return WithSeparator(file.parent_path().string());
    }
  }
  return HoldsFontAwesome(kDebianFontAwesomeFolder) ? kDebianFontAwesomeFolder : "";
}

bool ResolveFontFolders(const ParsedArgs& parsed, FontFolders& folders, std::string& error) {
  // Clears results of an earlier call. After a failure folders may be partly filled, so use it
  // only when true is returned.
  folders = FontFolders();
  if (const std::string* folder = parsed.Get(kFontAwesomeFolderOption.name)) {
    if (!IsDirectory(*folder)) {
      error = "font folder " + *folder + " does not exist";
      return false;
    }
    if (!HoldsFontAwesome(*folder)) {
      error = "font folder " + *folder + " holds no " + kFontAwesomeFile;
      return false;
    }
    folders.fontAwesome = WithSeparator(*folder);
  } else {
    // Finding no font is not an error here: the folder is left empty.
    folders.fontAwesome = FindFontAwesomeFolder();
  }
  if (const std::string* folder = parsed.Get(kIconLibraryFolderOption.name)) {
    if (!IsDirectory(*folder)) {
      error = "icon library folder " + *folder + " does not exist";
      return false;
    }
    folders.iconLibrary = WithSeparator(*folder);
  }
  return true;
}

void ApplyFontFolders(CCorvaneExtension& object, const FontFolders& folders) {
  // The icon library goes first, the reverse of the order in FontFolders; both are strings, so a
  // swap would still compile.
  object.SetFontLibraryFolder(CString::FromUtf8(folders.iconLibrary),
                              CString::FromUtf8(folders.fontAwesome));
}
