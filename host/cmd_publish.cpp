// lumora publish: what a site builder does at publish time. It hands the
// objects their folders and rules, collects the breakpoint rules, markup,
// stylesheet and head scripts, lets each object copy its files and writes the
// page around them. The objects copy silently; this command checks what
// arrived and says what did not.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <set>
#include <string_view>
#include <system_error>

#include "extension/glass_contrast.h"
#include "host/command.h"
#include "host/element_id.h"
#include "host/font_folders.h"
#include "host/media_stage.h"
#include "host/options.h"
#include "host/page_writer.h"
#include "host/project_session.h"
#include "host/publish_plan.h"
#include "host/publish_rules.h"
#include "host/publish_steps.h"
#include "host/site_lock.h"
#include "host/text_args.h"
#include "platform/text_helpers.h"

namespace fs = std::filesystem;

namespace {

// The selector of the base layout, as `lumora set` records it.
constexpr int kBaseLayout = -1;

// A folder as the object joins it: ending with a separator.
std::string AsFolder(std::string path) {
  if (path.empty() || path.back() != '/') path += '/';
  return path;
}

// "--rule" may repeat; the shared option reader takes each option once.
std::vector<std::string> TakeRuleOptions(const std::vector<std::string>& args,
                                         std::vector<std::string>& rest, std::string& error) {
  std::vector<std::string> rules;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--") {
      rest.insert(rest.end(), args.begin() + static_cast<long>(i), args.end());
      break;
    }
    if (arg == "--rule") {
      if (i + 1 >= args.size()) {
        error = "option --rule needs EXT=FOLDER";
        return {};
      }
      rules.push_back(args[++i]);
    } else if (arg.rfind("--rule=", 0) == 0) {
      rules.push_back(arg.substr(7));
    } else {
      rest.push_back(arg);
    }
  }
  return rules;
}

// A page template is a page of the user's site: a regular file of text.
constexpr std::uintmax_t kMaxTemplateSize = 16u << 20;

bool ReadPageTemplate(const std::string& path, PageTemplate& parsed, std::string& error) {
  std::error_code ec;
  // Checked before opening: a FIFO would block the command.
  if (!fs::is_regular_file(path, ec)) {
    error = "page template " + path + (fs::exists(path, ec) ? " is not a file" : " does not exist");
    return false;
  }
  if (fs::file_size(path, ec) > kMaxTemplateSize) {
    error = "page template " + path + " is larger than 16 MB";
    return false;
  }
  std::ifstream file(path, std::ios::binary);
  std::string text;
  text.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  if (!file && !file.eof()) {
    error = "cannot read page template " + path;
    return false;
  }
  // Refused now, before anything is written.
  if (!ParsePageTemplate(std::move(text), parsed, error)) {
    error = "page template " + path + " " + error;
    return false;
  }
  return true;
}

// The page fragments of one object, its references already published.
PublishedPlayer ComposePlayer(CCorvaneExtension& object, const std::string& id,
                              const std::vector<int>& breakpoints) {
  PublishedPlayer player;
  player.id = id;
  for (int width : breakpoints) {
    object.LoadBreakpointData(width, 0);
    player.breakpointCss.push_back(BreakpointBlock(
        width, ReplaceIdPlaceholder(object.GetBreakPointCSS(0, 0, width, 0).ToUtf8(), id)));
  }
  // The markup and the main stylesheet belong to the base layout.
  object.LoadBreakpointData(kBaseLayout, 0);
  player.html = ReplaceIdPlaceholder(object.GetHtml(u"").ToUtf8(), id);
  player.css = ReplaceIdPlaceholder(object.GetCSS().ToUtf8(), id);
  player.head = ReplaceIdPlaceholder(object.GetHeaderHtml().ToUtf8(), id);
  object.GetDocumentReadyScript();  // empty: the start-up call is in the head
  return player;
}

// The player script is the plug-in's own file, the same for every object:
// a new object, whose sample tracks are all addresses, writes it and nothing
// else. It writes into a private folder, from which the script is moved into
// place, so that the object never writes through what it finds in the site.
// A script that does not arrive is reported with the files that did not.
void WriteScript(const Plugin& plugin, CStringArray& rules, const PublishPlan& plan) {
  CScratchFolder scratch(plan.outFolder);
  ObjectPtr object = plugin.NewObject();
  if (!scratch.Made() || !object) return;
  const CString folder = CString::FromUtf8(AsFolder(scratch.path().string()));
  object->SetPublishFolders(rules);
  object->SetRootFolder(folder);
  object->CopyFiles(folder, u"");
  const fs::path written = scratch.path() / plan.script.lexically_relative(plan.outFolder);
  std::error_code ec;
  if (fs::is_regular_file(written, ec)) std::rename(written.c_str(), plan.script.c_str());
}

bool CheckElementIds(const Project& project, std::string& error) {
  std::set<std::string> ids;
  for (const ProjectObject& entry : project.objects) {
    const std::string id = entry.elementId.ToUtf8();
    if (!IsValidElementId(id)) {
      error = "element id '" + id +
              "' is not usable in a page: use letters, digits, '-' and '_', not starting with "
              "a digit";
      return false;
    }
    if (!ids.insert(id).second) {
      error = "element id '" + id + "' is used twice";
      return false;
    }
  }
  return true;
}

// OUTDIR or the root folder: made when missing, as an absolute folder path.
bool MakeSiteFolder(const std::string& given, std::string& folder, std::string& error) {
  std::error_code made;
  fs::create_directories(given, made);
  std::error_code ec;
  if (!fs::is_directory(given, ec)) {
    // Say why: a file of that name, or the error of the folder that failed.
    const std::string why = fs::exists(given, ec) ? "a file of that name is in the way"
                            : made                ? made.message()
                                                  : "it is not a folder";
    error = "cannot create folder " + given + ": " + why;
    return false;
  }
  folder = AsFolder(fs::absolute(given, ec).lexically_normal().string());
  return true;
}

// Every folder the publish writes a file into.
std::vector<fs::path> WrittenFolders(const PublishPlan& plan) {
  std::vector<fs::path> folders{plan.outFolder};
  for (const fs::path& folder : plan.outFolders) folders.push_back(plan.outFolder / folder);
  folders.push_back(plan.rootFolder);
  for (const fs::path& folder : plan.rootFolders) folders.push_back(plan.rootFolder / folder);
  return folders;
}

PlayerAssets AssetsOf(CCorvaneExtension& object, const std::string& id) {
  PlayerAssets player;
  player.id = id;
  const int count = object.GetAssetCount();
  for (int i = 0; i < count; ++i) player.assets.push_back(object.GetAssetFileName(i).ToUtf8());
  return player;
}

// Tells the objects the published names, so that their markup points at the
// files. The markup reads only a reference's file name, so one that keeps
// its name needs no change.
// Returns whether any reference changed.
bool GivePublishedNames(std::vector<ObjectPtr>& objects, const PublishPlanInput& input,
                        const PublishPlan& plan) {
  bool renamed = false;
  for (const PlannedReference& reference : plan.references) {
    std::string_view now =
        input.players[reference.object].assets[static_cast<size_t>(reference.asset)];
    if (const size_t separator = now.find_last_of("/\\"); separator != std::string_view::npos) {
      now.remove_prefix(separator + 1);
    }
    if (now == reference.reference) continue;
    objects[reference.object]->SetAssetFileName(reference.asset,
                                                CString::FromUtf8(reference.reference));
    renamed = true;
  }
  return renamed;
}

void PrintSummary(size_t players, const PublishPlan& plan, const CopyOutcome& copied,
                  const std::vector<std::string>& missing, bool complete, bool allowMissing) {
  size_t arrived = plan.files.size();
  for (const std::string& line : missing) {
    if (line.rfind("the player script", 0) != 0) --arrived;
  }
  std::string unchanged;
  if (copied.unchanged) unchanged = " (" + std::to_string(copied.unchanged) + " unchanged)";
  const char* state = complete ? "" : allowMissing ? " (with warnings)" : " (incomplete)";
  std::printf("published %zu %s and %zu local %s%s to %s%s\n", players,
              players == 1 ? "player" : "players", arrived, arrived == 1 ? "file" : "files",
              unchanged.c_str(), plan.page.string().c_str(), state);
}

int RunPublish(CommandContext& context, const std::vector<std::string>& args) {
  std::string error;
  std::vector<std::string> rest;
  const std::vector<std::string> ruleOptions = TakeRuleOptions(args, rest, error);
  if (!error.empty()) return UsageError(context, error);
  ParsedArgs parsed;
  if (!ParseOptions(rest,
                    {{"root-folder", true},
                     {"shared-folder", true},
                     kFontAwesomeFolderOption,
                     kIconLibraryFolderOption,
                     {"page-template", true},
                     {"allow-missing", false},
                     {"media-quality", true},
                     {"loudness", true},
                     {"cache", true},
                     {"quiet", false}},
                    parsed, error)) {
    return UsageError(context, error);
  }
  if (parsed.positional.size() != 2) return UsageError(context, "expects PROJECT and OUTDIR");
  const std::string& projectPath = parsed.positional[0];
  const std::string& outArg = parsed.positional[1];
  const bool quiet = parsed.Has("quiet");
  const bool allowMissing = parsed.Has("allow-missing");
  MediaSettings media;
  if (!ReadMediaSettings(parsed, media, error)) return UsageError(context, error);
  media.progress = quiet ? nullptr : stderr;
  // Asking fontconfig takes as long as the rest of a re-publication; it
  // runs while the project is read and planned.
  struct FontLookup {
    FontFolders folders;
    std::string error;
    bool ok = false;
  };
  std::future<FontLookup> fontLookup = std::async(std::launch::async, [&parsed] {
    FontLookup lookup;
    lookup.ok = ResolveFontFolders(parsed, lookup.folders, lookup.error);
    return lookup;
  });
  PageTemplate pageTemplate;
  const std::string* templatePath = parsed.Get("page-template");
  if (templatePath && !ReadPageTemplate(*templatePath, pageTemplate, error)) {
    return Fail(kExitBadInput, error);
  }

  Project project;
  if (!ReadProjectFile(projectPath, project, error)) return Fail(kExitBadInput, error);
  if (!CheckElementIds(project, error)) return Fail(kExitBadInput, error);
  if (templatePath) {
    std::vector<std::string> ids;
    for (const ProjectObject& entry : project.objects) ids.push_back(entry.elementId.ToUtf8());
    std::vector<std::string> warnings;
    if (!CheckTemplateIds(pageTemplate, ids, error, warnings)) {
      return Fail(kExitBadInput, "page template " + *templatePath + " " + error);
    }
    for (const std::string& warning : warnings) {
      std::fprintf(stderr, "lumora: warning: page template %s %s\n", templatePath->c_str(),
                   warning.c_str());
    }
  }
  std::vector<ObjectPtr> objects;
  if (!LoadAllObjects(context.plugin, project, objects, error)) return Fail(kExitBadInput, error);
  for (size_t k = 0; k < objects.size(); ++k) {
    for (const std::string& warning : GlassContrastWarnings(GlassColoursOf(*objects[k]))) {
      std::fprintf(stderr, "lumora: warning: %s: %s\n",
                   project.objects[k].elementId.ToUtf8().c_str(), warning.c_str());
    }
  }

  std::vector<std::string> rules;
  for (const CString& rule : project.page.publishRules) rules.push_back(rule.ToUtf8());
  for (const std::string& option : ruleOptions) {
    if (!AddPublishRule(rules, option, error)) return UsageError(context, error);
  }
  // The options are checked; what is left unchecked came with the project.
  if (!CheckPublishRules(rules, error)) {
    return Fail(kExitBadInput, projectPath + ": " + error);
  }
  CStringArray ruleArray;
  for (const std::string& rule : rules) ruleArray.Add(CString::FromUtf8(rule));

  std::string folder;
  std::string rootFolder;
  const std::string* root = parsed.Get("root-folder");
  if (!MakeSiteFolder(outArg, folder, error) ||
      (root && !MakeSiteFolder(*root, rootFolder, error))) {
    return Fail(kExitBadInput, error);
  }
  CString sharedFolder;
  if (const std::string* value = parsed.Get("shared-folder")) {
    if (!TextFromArgument(*value, sharedFolder)) {
      return UsageError(context, "--shared-folder is not valid UTF-8");
    }
  }

  std::error_code ec;
  PublishPlanInput input;
  input.rules = rules;
  input.projectFolder = fs::absolute(projectPath, ec).parent_path();
  input.outFolder = folder;
  input.rootFolder = rootFolder.empty() ? folder : rootFolder;
  input.sharedFolder = sharedFolder.ToUtf8();
  for (size_t k = 0; k < objects.size(); ++k) {
    input.players.push_back(AssetsOf(*objects[k], project.objects[k].elementId.ToUtf8()));
  }
  // The markup reads only the file names of the references, so the objects
  // compose the page (once the fonts are known) while the plan looks at the
  // files; a plan that gives a file another name has the page composed again.
  // Breakpoint blocks go widest first, so that the narrower ones win.
  std::vector<int> breakpoints = project.page.breakpoints;
  std::sort(breakpoints.rbegin(), breakpoints.rend());
  std::shared_future<FontLookup> fonts = fontLookup.share();
  struct ComposedPage {
    size_t players = 0;
    std::string page;
    std::string stylesheet;
  };
  auto compose = [&] {
    std::vector<PublishedPlayer> players;
    for (size_t k = 0; k < objects.size(); ++k) {
      CCorvaneExtension& object = *objects[k];
      object.SetPublishFolders(ruleArray);
      object.SetRootFolder(CString::FromUtf8(rootFolder));
      object.SetSharedFolder(sharedFolder);
      ApplyFontFolders(object, fonts.get().folders);
      players.push_back(ComposePlayer(object, input.players[k].id, breakpoints));
    }
    ComposedPage composed;
    composed.players = players.size();
    composed.page = templatePath
                        ? BuildTemplatePage(pageTemplate, kStylesheetName, players)
                        : BuildIndexHtml(project.page.title.ToUtf8(), kStylesheetName, players);
    composed.stylesheet = BuildStylesheet(players);
    return composed;
  };
  std::future<ComposedPage> composing = std::async(std::launch::async, [&]() -> ComposedPage {
    if (!fonts.get().ok) return {};
    return compose();
  });
  // The plan only looks at the sources; the fonts are checked before it is
  // used, as if first.
  PublishPlan plan;
  std::string planError;
  const bool planned = MakePublishPlan(input, plan, planError);
  if (!fonts.get().ok) return Fail(kExitBadInput, fonts.get().error);
  if (fonts.get().folders.fontAwesome.empty()) {
    std::fprintf(stderr,
                 "lumora: warning: fontawesome-webfont.ttf not found (install fonts-font-awesome "
                 "or give --font-awesome-folder): the buttons will have no icons\n");
  }
  if (!planned) return Fail(kExitBadInput, planError);
  MediaOutcome webMedia;
  if (!PublishWebMedia(media, input, plan, webMedia, error)) return Fail(kExitBadInput, error);
  if (!PrepareFolders(plan, error)) return Fail(kExitBadInput, error);
  // Held until the page is written; clears what killed publishes left.
  CSiteLocks siteLocks;
  siteLocks.Lock(WrittenFolders(plan));

  // The copy needs the plan alone, not the objects: it runs while they
  // finish the page, which is written last, once the files are in place.
  std::future<CopyOutcome> copying = std::async(std::launch::async, [&plan, quiet] {
    return CopyPlannedFiles(plan, quiet ? nullptr : stderr);
  });
  ComposedPage composed = composing.get();
  if (GivePublishedNames(objects, input, plan)) composed = compose();

  WriteScript(context.plugin, ruleArray, plan);
  const CopyOutcome copied = copying.get();
  // Everything that can be written is; what did not arrive decides the status.
  const std::vector<std::string> missing = FilesNotArrived(plan, copied);
  for (const std::string& line : missing) {
    std::fprintf(stderr, "lumora: %s%s\n", allowMissing ? "warning: " : "", line.c_str());
  }
  // A source published as it is, for want of a web version, counts as a
  // file that did not arrive as asked.
  for (const std::string& line : webMedia.undecodable) {
    std::fprintf(stderr, "lumora: %s%s\n", allowMissing ? "warning: " : "", line.c_str());
  }
  const bool complete = missing.empty() && webMedia.undecodable.empty();

  if (!WriteFileReplacing(plan.stylesheet.string(), composed.stylesheet, error) ||
      !WriteFileReplacing(plan.page.string(), composed.page, error)) {
    return Fail(kExitBadInput, error);
  }
  if (!quiet) {
    PrintSummary(composed.players, plan, copied, missing, complete, allowMissing);
    if (webMedia.made + webMedia.fromCache) {
      std::printf("web versions: %zu made, %zu from the cache\n", webMedia.made,
                  webMedia.fromCache);
    }
  }
  return complete || allowMissing ? kExitOk : kExitBadInput;
}

constexpr const char kPublishUsage[] =
    "usage: lumora publish PROJECT OUTDIR [--rule EXT=FOLDER]... [--root-folder DIR]\n"
    "                      [--shared-folder PREFIX] [--page-template FILE]\n"
    "                      [--allow-missing] [--font-awesome-folder DIR]\n"
    "                      [--icon-library-folder DIR] [--media-quality Q]\n"
    "                      [--loudness LUFS] [--cache DIR] [--quiet]\n"
    "\n"
    "Writes OUTDIR/index.html and OUTDIR/style.css for the project's page, the\n"
    "player script and a copy of every local media and cover file. Files go into\n"
    "the folder of the publish rule for their extension (the project's rules,\n"
    "then --rule options). A relative file path in the project is relative to\n"
    "the project file's folder.\n"
    "\n"
    "By default a lossless track (FLAC, WAV, AIFF, ALAC) or one above 320 kbps is\n"
    "published as a web version, AAC-LC in an .m4a file of the same name, and\n"
    "each cover as a JPEG or WebP of at most 512 pixels; lossy tracks at or\n"
    "below 320 kbps are copied. Web versions are kept in the cache, so an\n"
    "unchanged project publishes again without encoding anything. A file that\n"
    "cannot be decoded is named and published as it is.\n"
    "\n"
    "Each local file is copied once, however many tracks use it; two different\n"
    "files of the same name get names of their own (song.mp3, song-2.mp3), and\n"
    "the page refers to each by its published name. A file whose copy in the\n"
    "site has the same size and time (or else the same bytes) is not copied\n"
    "again; the summary counts those as unchanged. Every file is written as a\n"
    "new file (one already in the site is replaced by a new file renamed over\n"
    "it), so a link in OUTDIR is replaced, never written through; a folder that\n"
    "is a link leading out of OUTDIR is refused. Rule folders must be relative\n"
    "paths of plain folder names (no '.', '..', quotes, '<', '>', ':', '#', '?'\n"
    "or '%').\n"
    "\n"
    "Exit status 0 when every file arrived, 1 when one did not (each is named on\n"
    "standard error; everything else is still written) or the input is bad,\n"
    "2 for a usage error.\n"
    "\n"
    "  --rule EXT=FOLDER       put files ending in .EXT into OUTDIR/FOLDER (repeatable;\n"
    "                          overrides the project's rule for EXT; FOLDER may be empty)\n"
    "  --root-folder DIR       copy media and covers below DIR instead of OUTDIR\n"
    "  --shared-folder PREFIX  prefix of the media and cover addresses in the page\n"
    "  --page-template FILE    write the players into this page of your own instead of\n"
    "                          the default page: the stylesheet link and the scripts go\n"
    "                          before its </head>, each player where a comment\n"
    "                          <!-- lumora:ID --> with its element id stands, else\n"
    "                          before its </body>; it is read as a browser reads it,\n"
    "                          and one that already has a player's id is refused\n"
    "  --allow-missing         files that did not arrive are warnings, exit status 0\n"
    "  --quiet                 print neither progress nor the summary line (problems\n"
    "                          are still reported)\n";

// The usage text with the shared font folder options appended.
const std::string& PublishUsage() {
  static const std::string text = [] {
    std::string usage = kPublishUsage;
    usage.insert(usage.find("  --quiet"), kMediaOptionsHelp);
    return usage + kFontFolderOptionsHelp;
  }();
  return text;
}

const Command kPublishCommand{"publish",
                              "write a project's page, stylesheet, player script and media",
                              PublishUsage().c_str(), RunPublish, 70};

}  // namespace

LUMORA_COMMAND(kPublishCommand);
