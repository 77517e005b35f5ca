// lumora edit: opens a player object's property sheet on the desktop, as the
// site builder does when the user edits the player, and saves the project
// when the sheet changed the object.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "host/cli/command.h"
#include "host/cli/font_folders.h"
#include "host/cli/project_session.h"
#include "host/project/project_paths.h"
#include "host/text/options.h"
#include "platform/qt_application.h"

namespace {

namespace fs = std::filesystem;

// A folder named on the command line, as it reaches the disk from any
// current folder; it keeps its closing separator.
std::string AbsoluteFolder(const std::string& folder) {
  if (folder.empty()) return folder;
  std::error_code ec;
  const fs::path absolute = fs::absolute(folder, ec);
  return ec ? folder : absolute.string();
}

// Makes the project's folder the current folder while the sheet is open, as
// a site builder works from the folder of the project it edits: the Track
// dialog's file dialogs start there and a relative path typed into the
// sheet means what it means in the project. The previous folder comes back
// before the project is saved, because the project's path is named from it.
class ProjectFolderScope {
 public:
  explicit ProjectFolderScope(const std::string& projectPath) {
    std::error_code ec;
    previous_ = fs::current_path(ec);
    if (ec) return;
    fs::current_path(ProjectFolder(projectPath), ec);
    entered_ = !ec;
  }
  ~ProjectFolderScope() {
    std::error_code ec;
    if (entered_) fs::current_path(previous_, ec);
  }
  ProjectFolderScope(const ProjectFolderScope&) = delete;
  ProjectFolderScope& operator=(const ProjectFolderScope&) = delete;

 private:
  fs::path previous_;
  bool entered_ = false;
};

constexpr OptionSpec kOptions[] = {{"object", OptionKind::kValue},
                                   {"breakpoint", OptionKind::kValue},
                                   kFontAwesomeFolderOption,
                                   kIconLibraryFolderOption};

int RunEdit(CommandContext& context, const std::vector<std::string>& args) {
  ParsedArgs parsed;
  std::string error;
  if (!ParseCommandLine(context, args, parsed)) return kExitUsage;
  if (parsed.positional.size() != 1) return UsageError(context, "expects one PROJECT file");
  const std::string& path = parsed.positional[0];
  int breakpoint = -1;
  if (!ReadBreakpointOption(parsed, breakpoint, error)) return UsageError(context, error);
  FontFolders fontFolders;
  if (!ResolveFontFolders(parsed, fontFolders, error)) return Fail(kExitBadInput, error);
  // The sheet reads the fonts while it is open, from the project's folder.
  fontFolders.fontAwesome = AbsoluteFolder(fontFolders.fontAwesome);
  fontFolders.iconLibrary = AbsoluteFolder(fontFolders.iconLibrary);

  ProjectSession session;
  const std::string* element = parsed.Get("object");
  if (!session.Open(context.plugin, path, element ? *element : "", error)) {
    return Fail(kExitBadInput, error);
  }

  // Said before anything is edited, so that the user can stop and pick a
  // breakpoint the page has.
  WarnOfUnknownBreakpoint(session.project(), breakpoint);
  // Refused before the sheet opens: edits made in it could not be saved.
  const std::string folder = ProjectFolder(path);
  if (access(folder.empty() ? "." : folder.c_str(), W_OK) != 0) {
    return Fail(kExitBadInput, "cannot edit " + path + ": its folder cannot be written, so " +
                                   "the changes could not be saved");
  }

  QuietQtMessages();
  if (!EnsureWidgetsApplication(error)) {
    return Fail(kExitBadInput, "cannot open the property sheet: " + error);
  }

  CCorvaneExtension& object = session.object();
  // The folders a site builder hands over before it opens the sheet: the
  // project's publish rules and the icon font folders the icon lists draw
  // from.
  object.SetPublishFolders(session.project().page.publishRules);
  ApplyFontFolders(object, fontFolders);
  // The sheet edits the selected breakpoint's values and records them for it.
  object.LoadBreakpointData(breakpoint, 0);

  const std::vector<std::uint8_t> before = Plugin::StoreObject(object);
  {
    ProjectFolderScope folder(path);
    object.Properties(nullptr);
  }
  if (Plugin::StoreObject(object) == before) {
    // Cancel, or OK without a change: the file stays as it was.
    std::printf("%s unchanged\n", path.c_str());
    return kExitOk;
  }
  if (!session.Save(error)) {
    // The sheet's result is kept beside the project, so that neither this
    // change nor the other one is lost.
    std::string side;
    std::string reason;
    if (session.conflict() && session.KeepAside(side, reason)) {
      error += "; the sheet's changes are kept in " + side;
    } else if (session.conflict()) {
      error += "; the sheet's changes could not be kept either: " + reason;
    }
    return Fail(kExitBadInput, error);
  }
  std::printf("saved %s\n", path.c_str());
  return kExitOk;
}

constexpr const char kEditUsage[] =
    "usage: lumora edit PROJECT [--object ID] [--breakpoint WIDTH]\n"
    "                   [--font-awesome-folder DIR] [--icon-library-folder DIR]\n"
    "\n"
    "Opens the property sheet of a player object on the desktop, as the site\n"
    "builder does when the user edits the player: the playlist on the Tracks\n"
    "page, everything else on the Settings page. OK saves the project when the\n"
    "object changed (numbers outside their ranges are limited, as 'lumora set'\n"
    "limits them); Cancel, Esc or closing the window leave the file untouched.\n"
    "A relative path typed into the sheet is relative to the project file's\n"
    "folder, where the Track dialog's Browse... starts. Needs a display\n"
    "(DISPLAY or WAYLAND_DISPLAY); without one it fails.\n"
    "\n"
    "When the project was changed by another command or program while the\n"
    "sheet was open, OK writes nothing over that change: the sheet's result\n"
    "goes into a new file beside the project (PROJECT's name with .edited\n"
    "before its extension), which the message names.\n"
    "\n"
    "  --object ID                the player object with this element id\n"
    "                             (default: the first)\n"
    "  --breakpoint WIDTH         edit the per-breakpoint values (fontSize,\n"
    "                             dockPadding, iconSize) of this breakpoint\n"
    "                             (default: the base layout); a width the page\n"
    "                             has no breakpoint for gives a warning\n";

}  // namespace

extern const Command kEditCommand{
    .name = "edit",
    .summary = "open a player object's property sheet on the desktop",
    .arguments = "PROJECT",
    .options = kOptions,
    .help = kEditUsage,
    .handler = RunEdit,
};
