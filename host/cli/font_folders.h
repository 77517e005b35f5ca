// The folders the host hands every object through SetFontLibraryFolder: the
// folder of the installed Font Awesome font and the icon-library folder.
// Every command that publishes or draws icons takes the two options below
// and calls ApplyFontFolders on each object before using it.
#pragma once

#include <string>

#include "extension/corvane_extension.h"
#include "host/text/options.h"

inline constexpr OptionSpec kFontAwesomeFolderOption{
    .name = "font-awesome-folder", .kind = OptionKind::kValue, .value = OptionValue::kFolder};
inline constexpr OptionSpec kIconLibraryFolderOption{
    .name = "icon-library-folder", .kind = OptionKind::kValue, .value = OptionValue::kFolder};

// The usage lines of the two options, for a command's --help text.
extern const char kFontFolderOptionsHelp[];

struct FontFolders {
  std::string fontAwesome;  // ends with "/"; empty when no font was found
  std::string iconLibrary;  // ends with "/"; empty when not given
};

// The folder holding "fontawesome-webfont.ttf": the one fontconfig lists the
// file in, else Debian's /usr/share/fonts-font-awesome/fonts/; empty when
// neither holds it.
std::string FindFontAwesomeFolder();

// The folders from --font-awesome-folder and --icon-library-folder, or found
// as above. Fails with one line in error when a given folder does not exist
// or the given Font Awesome folder lacks the font file.
bool ResolveFontFolders(const ParsedArgs& parsed, FontFolders& folders, std::string& error);

// Hands the folders to the object, each with its trailing separator.
void ApplyFontFolders(CCorvaneExtension& object, const FontFolders& folders);
