// lumora icon: the SVG path data of a Font Awesome icon, as the published
// player carries it, or a standalone SVG file of it.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "host/cli/command.h"
#include "host/cli/font_folders.h"
#include "host/plugin/exported_members.h"
#include "host/plugin/icon_names.h"
#include "host/text/options.h"
#include "platform/text_helpers.h"

namespace {

// Written beside the target and renamed over it, so a failed write never
// leaves half a file.
bool WriteSvgFile(const std::string& path, const CString& name, const CString& pathData,
                  std::string& error) {
  // The temporary name is the target's own path plus a suffix, for example play.svg.tmp-lumora for
  // play.svg, so both lie in the same folder and the final rename stays within one file system.
  std::string temporary = path + ".tmp-lumora";
  {
    // The inner block ends the stream's life before the rename. A failed open is not tested here:
    // it leaves the stream in a failed state, the writes do nothing, and the test after close
    // reports it.
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"1024\" height=\"1024\""
        << " viewBox=\"0 0 1024 1024\">\n"
        << "  <title>" << HtmlEscape(name).ToUtf8() << "</title>\n"
        << "  <path d=\"" << pathData.ToUtf8() << "\"/>\n"
        << "</svg>\n";
    // Closing flushes what is still buffered, so an error such as a full disk shows in the
    // stream's state only after this call. Testing before it could let a truncated file be renamed
    // over the target.
    out.close();
    if (!out) {
      std::error_code ignored;
      std::filesystem::remove(temporary, ignored);
      error = "cannot write " + path;
      return false;
    }
  }
  std::error_code ec;
  // An existing target is replaced only here, after the whole file was written; every earlier
  // failure leaves it as it was.
  std::filesystem::rename(temporary, path, ec);
  if (ec) {
    std::filesystem::remove(temporary, ec);
    error = "cannot write " + path;
    return false;
  }
  return true;
}

constexpr OptionSpec kOptions[] = {
    {.name = "svg", .kind = OptionKind::kValue, .value = OptionValue::kFile},
    kFontAwesomeFolderOption,
    kIconLibraryFolderOption};

// Checks the arguments and folders first, then asks a fresh plug-in object for the outline, and
// only then writes or prints. Nothing reaches standard output unless an outline was found.
int RunIcon(CommandContext& context, const std::vector<std::string>& args) {
  ParsedArgs parsed;
  std::string error;
  if (!ParseCommandLine(context, args, parsed)) return kExitUsage;
  if (parsed.positional.size() != 1) return UsageError(context, "needs one icon name");
  FontFolders folders;
  if (!ResolveFontFolders(parsed, folders, error)) return Fail(kExitBadInput, error);
  // Resolving the folders can succeed without finding this one, but the outline is drawn from the
  // font file in it, so the command stops here.
  if (folders.fontAwesome.empty()) {
    return Fail(kExitBadInput,
                "fontawesome-webfont.ttf was not found; give its folder with "
                "--font-awesome-folder");
  }
  ExportedMembers members;
  if (!members.Resolve(context.plugin, error)) return Fail(kExitBadInput, error);
  ObjectPtr object = context.plugin.NewObject();
  if (!object) return Fail(kExitBadInput, "the plug-in could not create an object");
  ApplyFontFolders(*object, folders);

  CString name = CString::FromUtf8(parsed.positional[0]);
  CString pathData = members.GetIconSVG(*object, name);
  // An empty outline has two causes, told apart by the name list: a name not in it is a usage
  // error with kExitUsage, while a listed name means the font file gave nothing, which is
  // kExitBadInput.
  if (pathData.IsEmpty()) {
    std::vector<std::string> names;
    if (!FontAwesomeIconNames(context.plugin, names, error)) return Fail(kExitBadInput, error);
    if (std::find(names.begin(), names.end(), parsed.positional[0]) == names.end()) {
      return Fail(kExitUsage, UnknownIconMessage(parsed.positional[0], names));
    }
    return Fail(kExitBadInput, folders.fontAwesome +
                                   "fontawesome-webfont.ttf gave no outline for '" +
                                   parsed.positional[0] + "'");
  }
  // Get gives a null pointer when the option is absent, and the path data is then printed instead.
  if (const std::string* svg = parsed.Get("svg")) {
    if (!WriteSvgFile(*svg, name, pathData, error)) return Fail(kExitBadInput, error);
    return kExitOk;
  }
  std::printf("%s\n", pathData.ToUtf8().c_str());
  return kExitOk;
}

const char kIconUsage[] =
    "usage: lumora icon NAME [--svg FILE] [--font-awesome-folder DIR]\n"
    "                        [--icon-library-folder DIR]\n"
    "\n"
    "Prints the SVG path data of the Font Awesome icon NAME (for example play or\n"
    "volume-up) in the 1024 by 1024 box the published player draws it in. With\n"
    "--svg, writes a standalone SVG file of the icon instead. 'lumora icons'\n"
    "lists the names.\n"
    "\n"
    "options:\n"
    "  --svg FILE                 write an SVG file rather than printing\n";

}  // namespace

extern const Command kIconCommand{
    .name = "icon",
    .summary = "print an icon's SVG path data, or write it as an SVG file",
    .arguments = "NAME",
    .options = kOptions,
    .help = kIconUsage,
    .handler = RunIcon,
};
