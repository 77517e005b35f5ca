// lumora icons: the icon map entries of an icon library.
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "host/cli/command.h"
#include "host/cli/font_folders.h"
#include "host/plugin/exported_members.h"
#include "host/text/closest_names.h"
#include "host/text/options.h"
#include "host/text/terminal_text.h"

namespace {

// The libraries the plug-in holds tables for, as it matches their names.
bool IsBuiltInLibrary(const CString& name) {
  // The first two names must match exactly, while the third ignores case: "GLYPHICONS HALFLINGS"
  // is built in, but "font awesome" is not and passes only if a subfolder has that name.
  return name == u"Font Awesome" || name == u"Material Icons" ||
         name.CompareNoCase(u"glyphicons halflings") == 0;
}

// Whether the plug-in will look for a map file of the library: only in its
// subfolder of the icon library folder.
bool HasLibraryFolder(const FontFolders& folders, const std::string& name) {
  // An empty name must be refused here, since the path would then be the icon library folder
  // itself, which is a directory and would pass as a library.
  if (folders.iconLibrary.empty() || name.empty()) return false;
  std::error_code ec;
  // The name is appended directly, so the folder has to end with its separator. With the error
  // code overload, a path that cannot be examined counts as no folder instead of throwing.
  return std::filesystem::is_directory(folders.iconLibrary + name, ec);
}

constexpr OptionSpec kOptions[] = {kFontAwesomeFolderOption, kIconLibraryFolderOption};

// Settles the folders and the library name before asking the plug-in for entries, so an unknown
// name ends in an error and prints no list.
int RunIcons(CommandContext& context, const std::vector<std::string>& args) {
  ParsedArgs parsed;
  std::string error;
  if (!ParseCommandLine(context, args, parsed)) return kExitUsage;
  // An unquoted Font Awesome arrives as two arguments and is stopped here, which is why the
  // message mentions quoting.
  if (parsed.positional.size() > 1) {
    return UsageError(context, "takes at most one library name (quote a name with spaces)");
  }
  FontFolders folders;
  if (!ResolveFontFolders(parsed, folders, error)) return Fail(kExitBadInput, error);
  ExportedMembers members;
  if (!members.Resolve(context.plugin, error)) return Fail(kExitBadInput, error);
  ObjectPtr object = context.plugin.NewObject();
  if (!object) return Fail(kExitBadInput, "the plug-in could not create an object");
  // The object must have its folders before GetIconFontMap is called below, because a library that
  // is not built in is read from a map file under them.
  ApplyFontFolders(*object, folders);

  CString library = parsed.positional.empty() ? CString(u"Font Awesome")
                                              : CString::FromUtf8(parsed.positional[0]);
  // A library that exists nowhere would list the printable characters, which
  // a typo'd name would pass off as a library of letters.
  if (!IsBuiltInLibrary(library) && !HasLibraryFolder(folders, library.ToUtf8())) {
    std::string suggestion =
        DidYouMean(library.ToUtf8(), {"Font Awesome", "Material Icons", "Glyphicons Halflings"});
    // The separator is added only to a suggestion that exists, so the message does not end in a
    // stray semicolon.
    if (!suggestion.empty()) suggestion = "; " + suggestion;
    return Fail(kExitUsage, "no icon library is named '" + TerminalText(library) +
                                "' (built in: Font Awesome, Material Icons, Glyphicons "
                                "Halflings; others need --icon-library-folder)" +
                                suggestion);
  }
  CStringArray entries;
  // The entries are printed in the order the plug-in fills them in, each already in its NAME|VALUE
  // form.
  members.GetIconFontMap(*object, library, entries);
  for (const CString& entry : entries) std::printf("%s\n", entry.ToUtf8().c_str());
  return kExitOk;
}

const char kIconsUsage[] =
    "usage: lumora icons [LIBRARY] [--font-awesome-folder DIR]\n"
    "                    [--icon-library-folder DIR]\n"
    "\n"
    "Lists the icons of an icon library (default: Font Awesome), one entry a\n"
    "line as NAME|VALUE, where VALUE is the glyph's code in hexadecimal or the\n"
    "glyph itself. Font Awesome, Material Icons and Glyphicons Halflings are\n"
    "built in; any other library is read from the map file (.json, else\n"
    ".ijmap) in its subfolder of --icon-library-folder. A library without one\n"
    "lists the printable ASCII characters as their own glyphs; a library that is\n"
    "neither built in nor a subfolder there is an unknown name, a usage error\n"
    "(exit status 2).\n"
    "\n"
    "options:\n";

}  // namespace

// A const object at namespace scope has internal linkage by default; extern makes this one visible
// to other source files.
extern const Command kIconsCommand{
    .name = "icons",
    .summary = "list the icons of an icon library",
    .arguments = "[LIBRARY]",
    .options = kOptions,
    .help = kIconsUsage,
    .handler = RunIcons,
};
