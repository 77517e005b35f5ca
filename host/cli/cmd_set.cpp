// lumora set: edits settings by field name, then confirms them as the
// property sheet's OK does (limits, icon library, breakpoint entry).
#include <algorithm>
#include <cstdio>
#include <set>

#include "extension/glass_contrast.h"
#include "extension/settings_fields.h"
#include "extension/settings_limits.h"
#include "host/cli/command.h"
#include "host/cli/project_session.h"
#include "host/plugin/icon_names.h"
#include "host/text/closest_names.h"
#include "host/text/options.h"
#include "host/text/terminal_text.h"
#include "host/text/text_args.h"

namespace {

// One FIELD=VALUE that was applied. The field is borrowed from the settings table; requested is
// the field's text just after setting, before the limits, so that the closing report can tell
// whether the limits changed it.
struct Assignment {
  const SettingsField* field;
  CString requested;
};

// The fields the Settings page offers as icon lists.
bool IsIconField(const SettingsField& field) { return field.control == SettingControl::kIconList; }

// Decides only about a warning; a size outside the choices is still saved.
bool IsFontSizeChoice(int size) {
  return std::find(kFontSizeChoices.begin(), kFontSizeChoices.end(), size) !=
         kFontSizeChoices.end();
}

constexpr OptionSpec kOptions[] = {{"object", OptionKind::kValue},
                                   {"breakpoint", OptionKind::kValue}};

// Assignments are applied one by one to the session's object in memory, then limited together and
// saved once. Each return before Save therefore discards the earlier assignments too: a command is
// stored as a whole or not at all. The warnings after it do not change the exit status.
int RunSet(CommandContext& context, const std::vector<std::string>& args) {
  ParsedArgs parsed;
  std::string error;
  if (!ParseCommandLine(context, args, parsed)) return kExitUsage;
  if (parsed.positional.size() < 2) {
    return UsageError(context, "expects a PROJECT file and at least one FIELD=VALUE");
  }
  const std::string& path = parsed.positional[0];

  int breakpoint = -1;
  if (!ReadBreakpointOption(parsed, breakpoint, error)) return UsageError(context, error);

  ProjectSession session;
  const std::string* element = parsed.Get("object");
  if (!session.Open(context.plugin, path, element ? *element : "", error)) {
    return Fail(kExitBadInput, error);
  }
  // Said before anything is edited, so that the user can stop and pick a
  // breakpoint the page has.
  WarnOfUnknownBreakpoint(session.project(), breakpoint);
  // A reference into the session, so Save writes the edits made through it.
  CCorvaneExtension& object = session.object();
  // Select the breakpoint first, as the host does before opening the
  // property sheet: the six per-breakpoint values then start from its entry,
  // and that entry is the one recorded. Without --breakpoint it is the base
  // layout, whatever breakpoint's values the record's plain fields hold.
  object.LoadBreakpointData(breakpoint, 0);

  std::vector<Assignment> assignments;
  // Serves twice: to refuse a repeated field, and after the save to tell which warnings concern
  // this command.
  std::set<std::string> seen;
  // Filled at the first icon field and reused for later ones; a command that sets no icon does not
  // ask the plug-in for names.
  std::vector<std::string> iconNames;
  // Starts at 1, as position 0 is the project.
  for (std::size_t i = 1; i < parsed.positional.size(); ++i) {
    const std::string& arg = parsed.positional[i];
    std::size_t eq = arg.find('=');
    // Only the first '=' separates, so a value may hold more of them: "a=b=c" sets field a to
    // "b=c". "a=" passes with an empty value, while "=b" has no name and is refused.
    if (eq == std::string::npos || eq == 0) {
      return UsageError(context, "expects FIELD=VALUE, not '" + arg + "'");
    }
    std::string name = arg.substr(0, eq);
    const SettingsField* field = FindSettingsField(name);
    if (!field) {
      std::vector<std::string> names;
      // The names are gathered only on this failing path, to suggest a close one.
      for (const SettingsField& known : SettingsFields()) names.push_back(known.name);
      std::string suggestion = DidYouMean(name, names);
      if (!suggestion.empty()) suggestion = "; " + suggestion;
      return Fail(kExitUsage, "unknown field '" + name + "'" + suggestion + " (see 'lumora show')");
    }
    if (!field->editable) return Fail(kExitUsage, "field '" + name + "' cannot be set");
    // A repeat would also mislead the report at the end, which compares each request with the
    // final value: after fontSize=14 fontSize=18 it would show the first as 18, limited from 14.
    if (!seen.insert(name).second) return Fail(kExitUsage, "field '" + name + "' given twice");
    CString value;
    if (!TextFromArgument(arg.substr(eq + 1), value)) {
      return Fail(kExitUsage, "the value of " + name + " is not valid UTF-8");
    }
    // The published button of an icon no table holds would be blank.
    if (IsIconField(*field)) {
      if (iconNames.empty() && !FontAwesomeIconNames(context.plugin, iconNames, error)) {
        return Fail(kExitBadInput, error);
      }
      const std::string typed = value.ToUtf8();
      // An exact match, so the case of the letters counts.
      if (std::find(iconNames.begin(), iconNames.end(), typed) == iconNames.end()) {
        return Fail(kExitUsage, name + ": " + UnknownIconMessage(typed, iconNames));
      }
    }
    CString reason;
    // The reason is worded to follow the field's name; the message then adds the value as typed.
    if (!SetFieldFromText(object, *field, value, reason)) {
      return Fail(kExitUsage, name + " " + reason.ToUtf8() + ", not '" + arg.substr(eq + 1) + "'");
    }
    // Read back from the object rather than taken from the argument, so that another spelling of
    // the same value is not reported as limited.
    assignments.push_back({field, FieldValueText(object, *field)});
  }

  // Runs once after the last assignment and before Save, so the file holds the limited values.
  // With iconSize=100 the request was recorded as 100, the limit makes it 72, and the report
  // prints "iconSize = 72 (limited from 100)".
  ApplySettingsLimits(object);
  if (!session.Save(error)) return Fail(kExitBadInput, error);
  // Only a command that chose one of the colours hears about them.
  const char* const kContrastFields[] = {"glassColor", "glassOpacity", "textColor", "mutedColor",
                                         "accentColor"};
  // A field that comes to affect the contrast has to be added to the list above, or setting it
  // alone gives no warning.
  if (std::any_of(std::begin(kContrastFields), std::end(kContrastFields),
                  [&](const char* name) { return seen.count(name) > 0; })) {
    const GlassColours colours = GlassColoursOf(object);
    const std::string note = GlassFloorNote(colours);
    if (!note.empty()) std::fprintf(stderr, "lumora: note: %s\n", note.c_str());
    for (const std::string& warning : GlassContrastWarnings(colours)) {
      std::fprintf(stderr, "lumora: warning: %s\n", warning.c_str());
    }
  }
  // Looks at the object's size after the limits, which is the one that was saved.
  if (seen.count("fontSize") && !IsFontSizeChoice(object.fontSize)) {
    std::string sizes;
    for (int size : kFontSizeChoices) sizes += (sizes.empty() ? "" : ", ") + std::to_string(size);
    std::fprintf(stderr,
                 "lumora: warning: fontSize %d is kept, but the Settings page offers only %s "
                 "and shows no size selected for it\n",
                 object.fontSize, sizes.c_str());
  }

  for (const Assignment& a : assignments) {
    // Read again because the limits ran since the request was recorded. The raw texts are
    // compared; TerminalText is applied only for printing.
    CString stored = FieldValueText(object, *a.field);
    if (stored == a.requested) {
      std::printf("%s = %s\n", a.field->name, TerminalText(stored).c_str());
    } else {
      std::printf("%s = %s (limited from %s)\n", a.field->name, TerminalText(stored).c_str(),
                  TerminalText(a.requested).c_str());
    }
  }
  return kExitOk;
}

}  // namespace

// The ranges in the help are written out by hand, while ApplySettingsLimits enforces them, so a
// changed limit needs its text changed here.
extern const Command kSetCommand{
    .name = "set",
    .summary = "edit settings by field name",
    .arguments = "PROJECT FIELD=VALUE...",
    .options = kOptions,
    .help =
        "usage: lumora set PROJECT FIELD=VALUE... [--object ID] [--breakpoint WIDTH]\n"
        "\n"
        "Sets each FIELD (a name from 'lumora show') to VALUE: colours as #RRGGBB,\n"
        "numbers as whole decimal integers, anything else as text. The settings\n"
        "are then confirmed as the property sheet's OK confirms them: glassOpacity\n"
        "is kept within 0..255, glassBlur 0..80, glassSaturation 0..300,\n"
        "mobileBreakpoint 320..1600 and iconSize 28..72, and the per-breakpoint\n"
        "values are recorded for the selected breakpoint. An unknown field or a bad\n"
        "value changes nothing. objectId, displayMode and iconLibrary cannot be set.\n"
        "An icon (playIcon ... muteIcon) must be a Font Awesome name ('lumora\n"
        "icons' lists them); a fontSize the Settings page does not offer is kept\n"
        "with a warning. A glassOpacity thinner than the least at which the text,\n"
        "muted and accent colours read on a light and a dark page is kept, and\n"
        "published as that least, with a note; a colour that reads on no glass\n"
        "gets a warning.\n"
        "\n"
        "  --object ID          the player object with this element id (default: the first)\n"
        "  --breakpoint WIDTH   select this breakpoint first, so that fontSize,\n"
        "                       dockPadding, trackPaddingX, trackPaddingY, iconSize and\n"
        "                       coverSize are recorded for it (default: the base layout);\n"
        "                       a width the page has no breakpoint for gives a warning\n",
    .handler = RunSet,
};
