// lumora info: what the plug-in says about itself and about a new object.
#include <cstdio>

#include "host/cli/command.h"
#include "host/text/options.h"
#include "platform/bitmap.h"
#include "platform/cstring.h"

namespace {

// Prints a fixed report in which the path, description, toolbar text and bitmap come from the
// plug-in itself, and the other values from an object created just for this run. The object is
// never given font folders or saved, so the values are those of its initial state. A missing font
// library or bitmap is shown as such and does not make the command fail.
int RunInfo(CommandContext& context, const std::vector<std::string>& args) {
  ParsedArgs parsed;
  std::string error;
  if (!ParseCommandLine(context, args, parsed)) return kExitUsage;
  if (!parsed.positional.empty()) return UsageError(context, "takes no arguments");

  const Plugin& plugin = context.plugin;
  ObjectPtr object = plugin.NewObject();
  if (!object) return Fail(kExitBadInput, "the plug-in could not create an object");
  int width = 0, height = 0;
  object->GetMinimumSize(width, height);
  CString library = object->GetFontLibrary();

  std::printf("plug-in         %s\n", plugin.path().c_str());
  std::printf("description     %s\n", plugin.Description().c_str());
  std::printf("toolbar text    %s\n", plugin.ToolbarText().c_str());
  std::printf("version         %d\n", object->GetVersion());
  std::printf("minimum size    %d x %d\n", width, height);
  std::printf("display mode    %d\n", object->GetDisplayMode());
  // The temporary string from ToUtf8 lives until the printf call ends, which is long enough for
  // its c_str pointer; storing that pointer first would leave it dangling.
  std::printf("font library    %s\n", library.IsEmpty() ? "(none)" : library.ToUtf8().c_str());
  std::printf("asset count     %d\n", object->GetAssetCount());
  HBITMAP bitmap = plugin.ToolbarBitmap();
  if (bitmap) {
    std::printf("toolbar bitmap  %d x %d, %d bits per pixel\n", bitmap->width, bitmap->height,
                bitmap->bitsPerPixel);
  } else {
    std::printf("toolbar bitmap  (missing)\n");
  }
  // The bitmap belongs to this function once ToolbarBitmap returns it, so it is released after its
  // fields have been printed.
  DeleteBitmap(bitmap);
  return kExitOk;
}

}  // namespace

extern const Command kInfoCommand{
    .name = "info",
    .summary = "show what the plug-in reports about itself and a new object",
    .arguments = "",
    .help =
        "usage: lumora info\n"
        "\n"
        "Prints the plug-in's description and toolbar text and, for a new player\n"
        "object, its version, minimum size, display mode, font library and asset\n"
        "count, and the size of the toolbar bitmap.\n",
    .handler = RunInfo,
};
