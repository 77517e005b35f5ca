// lumora show: a project's page and every setting, track and breakpoint
// entry of its player objects, as text or JSON.
#include <cstdio>

#include "extension/settings_fields.h"
#include "host/cli/command.h"
#include "host/cli/page_text.h"
#include "host/cli/project_json.h"
#include "host/cli/project_session.h"
#include "host/library/playlist.h"
#include "host/project/project_file.h"
#include "host/text/json.h"
#include "host/text/options.h"
#include "host/text/terminal_text.h"

namespace {

// Prints a project's page and the settings, tracks and breakpoint entries of its player objects,
// without changing the project. RunShow reads the file, loads an object for each entry and hands
// both lists to ShowText or ShowJson. The two printers walk the same settings table and the same
// containers, so a new kind of data has to be added to both. They pair project.objects[i], which
// supplies the element id, with objects[i], which supplies the values, so the two lists must keep
// the same order and length.
std::string Utf8(const CString& text) { return text.ToUtf8(); }

void ShowText(const std::string& path, const Project& project,
              const std::vector<ObjectPtr>& objects) {
  std::printf("project      %s\n", path.c_str());
  PrintPage(project.page);

  for (std::size_t i = 0; i < objects.size(); ++i) {
    const CCorvaneExtension& object = *objects[i];
    std::printf("\nobject %s\n  settings\n", TerminalText(project.objects[i].elementId).c_str());
    for (const SettingsField& field : SettingsFields()) {
      std::printf("    %-18s %s\n", field.name,
                  TerminalText(FieldValueText(object, field)).c_str());
    }
    std::printf("  playlist (%d tracks)\n", object.tracks.GetSize());
    PrintTracks(object.tracks, 4);
    std::printf(
        "  breakpoint entries (fontSize|dockPadding|trackPaddingX|trackPaddingY|"
        "iconSize|coverSize)\n");
    CString key, value;
    // GetNextAssoc fills key and value and moves pos on; pos becomes null after the last entry.
    // The entries come in the map's own order, not sorted by width.
    for (POSITION pos = object.breakpointData.GetStartPosition(); pos;) {
      object.breakpointData.GetNextAssoc(pos, key, value);
      std::printf("    %-6s %s%s\n", TerminalText(key).c_str(), TerminalText(value).c_str(),
                  key == u"-1" ? "  (base layout)" : "");
    }
  }
}

// Writes the JSON piece by piece to stdout. Each separator is printed before an item rather than
// after it, so no comma trails the last one.
void ShowJson(const std::string& path, const Project& project,
              const std::vector<ObjectPtr>& objects) {
  std::printf("{\n  \"file\": %s,\n  \"page\": %s,\n  \"objects\": [", JsonQuote(path).c_str(),
              PageJson(project.page, 4).c_str());
  for (std::size_t i = 0; i < objects.size(); ++i) {
    const CCorvaneExtension& object = *objects[i];
    std::printf("%s\n    {\n      \"elementId\": %s,\n      \"settings\": {", i ? "," : "",
                JsonQuote(Utf8(project.objects[i].elementId)).c_str());
    bool first = true;
    for (const SettingsField& field : SettingsFields()) {
      std::string value = Utf8(FieldValueText(object, field));
      // Integers are written bare, as JSON numbers; the other kinds become quoted strings. A size
      // of 40 gives 40, a colour gives "#FFFFFF".
      if (field.kind != FieldKind::kInteger) value = JsonQuote(value);
      std::printf("%s\n        \"%s\": %s", first ? "" : ",", field.name, value.c_str());
      first = false;
    }
    std::printf("\n      },\n      \"tracks\": [");
    for (int t = 0; t < object.tracks.GetSize(); ++t) {
      std::printf("%s\n        %s", t ? "," : "",
                  TrackJson(TrackFields::FromLine(object.tracks[t])).c_str());
    }
    // The line break before the bracket is printed only when there are tracks, so an empty
    // playlist comes out as [] on one line.
    std::printf("%s],\n      \"breakpointData\": {", object.tracks.IsEmpty() ? "" : "\n      ");
    CString key, value;
    // Starts the separator logic again for the breakpoint entries. If it is still true after the
    // loop, the map was empty and is closed as {}.
    first = true;
    for (POSITION pos = object.breakpointData.GetStartPosition(); pos;) {
      object.breakpointData.GetNextAssoc(pos, key, value);
      std::printf("%s\n        %s: %s", first ? "" : ",", JsonQuote(Utf8(key)).c_str(),
                  JsonQuote(Utf8(value)).c_str());
      first = false;
    }
    std::printf("%s}\n    }", first ? "" : "\n      ");
  }
  std::printf("\n  ]\n}\n");
}

constexpr OptionSpec kOptions[] = {{"json", OptionKind::kFlag}};

int RunShow(CommandContext& context, const std::vector<std::string>& args) {
  ParsedArgs parsed;
  std::string error;
  if (!ParseCommandLine(context, args, parsed)) return kExitUsage;
  if (parsed.positional.size() != 1) return UsageError(context, "expects one PROJECT file");
  const std::string& path = parsed.positional[0];

  Project project;
  if (!ReadProjectFile(path, project, error)) return Fail(kExitBadInput, error);
  std::vector<ObjectPtr> objects;
  // Both printers index the loaded objects and the project's entries together, so a failure here
  // ends the command before anything is printed.
  if (!LoadAllObjects(context.plugin, project, objects, error)) {
    return Fail(kExitBadInput, path + ": " + error);
  }
  if (parsed.Has("json")) {
    ShowJson(path, project, objects);
  } else {
    ShowText(path, project, objects);
  }
  return kExitOk;
}

}  // namespace

// The extern keyword gives this const external linkage, so that other source files can name it.
extern const Command kShowCommand{
    .name = "show",
    .summary = "show a project's page, settings, playlist and breakpoint entries",
    .arguments = "PROJECT",
    .options = kOptions,
    .help =
        "usage: lumora show PROJECT [--json]\n"
        "\n"
        "Prints the page (title, description, breakpoints, publish rules) and, for\n"
        "each player object, every setting by its field name, the playlist numbered\n"
        "from 1 and the breakpoint entries.\n"
        "\n"
        "  --json   print the same as one JSON document\n",
    .handler = RunShow,
};
