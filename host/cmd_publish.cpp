// lumora publish: what a site builder does at publish time. It hands the
// objects their folders and rules, collects the breakpoint rules, markup,
// stylesheet and head scripts, lets each object copy its files and writes the
// page around them. The objects copy silently; this command checks what
// arrived and says what did not.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <system_error>

#include "host/command.h"
#include "host/copy_progress.h"
#include "host/element_id.h"
#include "host/font_folders.h"
#include "host/options.h"
#include "host/page_writer.h"
#include "host/project_session.h"
#include "host/publish_rules.h"
#include "host/text_args.h"
#include "platform/text_helpers.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kStylesheetName = "style.css";
// The selector of the base layout, as `lumora set` records it.
constexpr int kBaseLayout = -1;

// A folder as the object joins it: ending with a separator.
std::string AsFolder(std::string path) {
  if (path.empty() || path.back() != '/') path += '/';
  return path;
}

std::string Native(std::string path) {
  std::replace(path.begin(), path.end(), '\\', '/');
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

bool WriteTextFile(const fs::path& path, const std::string& text, std::string& error) {
  // Written beside and renamed over, so that a reader never sees half a page.
  fs::path temporary = path;
  temporary += ".tmp";
  {
    std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
    file << text;
    file.flush();
    if (!file) {
      error = "cannot write " + path.string();
      return false;
    }
  }
  std::error_code ec;
  fs::rename(temporary, path, ec);
  if (ec) {
    fs::remove(temporary, ec);
    error = "cannot write " + path.string();
    return false;
  }
  return true;
}

struct LocalAsset {
  std::string what;  // for messages: "media of track 2 of lumora1"
  fs::path source;
  fs::path destination;
};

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
                     {"quiet", false}},
                    parsed, error)) {
    return UsageError(context, error);
  }
  if (parsed.positional.size() != 2) return UsageError(context, "expects PROJECT and OUTDIR");
  const std::string& projectPath = parsed.positional[0];
  const std::string& outArg = parsed.positional[1];
  const bool quiet = parsed.Has("quiet");

  Project project;
  if (!ReadProjectFile(projectPath, project, error)) return Fail(kExitBadInput, error);
  std::set<std::string> ids;
  for (const ProjectObject& entry : project.objects) {
    const std::string id = entry.elementId.ToUtf8();
    if (!IsValidElementId(id)) {
      return Fail(kExitBadInput, "element id '" + id +
                                     "' is not usable in a page: use letters, digits, '-' and "
                                     "'_', not starting with a digit");
    }
    if (!ids.insert(id).second) return Fail(kExitBadInput, "element id '" + id + "' is used twice");
  }
  std::vector<ObjectPtr> objects;
  if (!LoadAllObjects(context.plugin, project, objects, error)) return Fail(kExitBadInput, error);

  std::vector<std::string> rules;
  for (const CString& rule : project.page.publishRules) rules.push_back(rule.ToUtf8());
  for (const std::string& option : ruleOptions) {
    if (!AddPublishRule(rules, option, error)) return UsageError(context, error);
  }
  CStringArray ruleArray;
  for (const std::string& rule : rules) ruleArray.Add(CString::FromUtf8(rule));

  std::error_code ec;
  fs::create_directories(outArg, ec);
  if (!fs::is_directory(outArg, ec)) return Fail(kExitBadInput, "cannot create folder " + outArg);
  const std::string folder = AsFolder(fs::absolute(outArg, ec).lexically_normal().string());
  std::string rootFolder;
  if (const std::string* root = parsed.Get("root-folder")) {
    fs::create_directories(*root, ec);
    if (!fs::is_directory(*root, ec)) return Fail(kExitBadInput, "cannot create folder " + *root);
    rootFolder = AsFolder(fs::absolute(*root, ec).lexically_normal().string());
  }
  CString sharedFolder;
  if (const std::string* value = parsed.Get("shared-folder")) {
    if (!TextFromArgument(*value, sharedFolder)) {
      return UsageError(context, "--shared-folder is not valid UTF-8");
    }
  }
  FontFolders fontFolders;
  if (!ResolveFontFolders(parsed, fontFolders, error)) return Fail(kExitBadInput, error);
  if (fontFolders.fontAwesome.empty()) {
    std::fprintf(stderr,
                 "lumora: warning: fontawesome-webfont.ttf not found (install fonts-font-awesome "
                 "or give --font-awesome-folder): the buttons will have no icons\n");
  }

  // Breakpoint blocks go widest first, so that the narrower ones win.
  std::vector<int> breakpoints = project.page.breakpoints;
  std::sort(breakpoints.rbegin(), breakpoints.rend());

  std::vector<PublishedPlayer> players;
  std::vector<LocalAsset> assets;
  std::set<fs::path> destinations;
  for (size_t k = 0; k < objects.size(); ++k) {
    CCorvaneExtension& object = *objects[k];
    PublishedPlayer player;
    player.id = project.objects[k].elementId.ToUtf8();
    object.SetPublishFolders(ruleArray);
    object.SetRootFolder(CString::FromUtf8(rootFolder));
    object.SetSharedFolder(sharedFolder);
    ApplyFontFolders(object, fontFolders);
    for (int width : breakpoints) {
      object.LoadBreakpointData(width, 0);
      player.breakpointCss.push_back(BreakpointBlock(
          width,
          ReplaceIdPlaceholder(object.GetBreakPointCSS(0, 0, width, 0).ToUtf8(), player.id)));
    }
    // The markup and the main stylesheet belong to the base layout.
    object.LoadBreakpointData(kBaseLayout, 0);
    player.html = ReplaceIdPlaceholder(object.GetHtml(u"").ToUtf8(), player.id);
    player.css = ReplaceIdPlaceholder(object.GetCSS().ToUtf8(), player.id);
    player.head = ReplaceIdPlaceholder(object.GetHeaderHtml().ToUtf8(), player.id);
    object.GetDocumentReadyScript();  // empty: the start-up call is in the head

    const int count = object.GetAssetCount();
    const int tracks = count / 2;
    const std::string publishRoot = rootFolder.empty() ? folder : rootFolder;
    for (int i = 0; i < count; ++i) {
      const CString name = object.GetAssetFileName(i);
      if (name.IsEmpty() || IsUrl(name)) continue;
      const std::string text = name.ToUtf8();
      std::string sub = Native(RuleFolderFor(rules, text));
      LocalAsset asset;
      asset.what = std::string(i < tracks ? "media" : "cover") + " of track " +
                   std::to_string(i % (tracks ? tracks : 1) + 1) + " of " + player.id;
      asset.source = Native(text);
      asset.destination = publishRoot + (sub.empty() ? "" : sub + "/") + FileNameOfPath(text);
      if (destinations.insert(asset.destination).second) assets.push_back(asset);
    }
    players.push_back(std::move(player));
  }

  std::vector<CopyItem> items;
  for (const LocalAsset& asset : assets) {
    // A missing source is reported below; it would never arrive.
    std::uintmax_t size = fs::file_size(asset.source, ec);
    if (!ec) items.push_back({asset.destination, size});
  }
  {
    CCopyProgress progress(items, quiet ? nullptr : stderr);
    for (auto& object : objects) object->CopyFiles(CString::FromUtf8(folder), u"");
    progress.Finish();
  }

  size_t missing = 0;
  for (const LocalAsset& asset : assets) {
    std::string reason;
    if (!fs::is_regular_file(asset.source, ec)) {
      reason = "its file " + asset.source.string() + " does not exist";
    } else if (!fs::is_regular_file(asset.destination, ec)) {
      reason = "it could not be copied to " + asset.destination.string();
    } else if (fs::file_size(asset.destination, ec) != fs::file_size(asset.source, ec)) {
      reason = "its copy " + asset.destination.string() + " is incomplete";
    }
    if (reason.empty()) continue;
    ++missing;
    std::fprintf(stderr, "lumora: warning: %s did not arrive: %s\n", asset.what.c_str(),
                 reason.c_str());
  }
  const std::string scriptSub = Native(RuleFolderFor(rules, "lumora.min.js"));
  const fs::path script = folder + (scriptSub.empty() ? "" : scriptSub + "/") + "lumora.min.js";
  const bool scriptMissing = !fs::is_regular_file(script, ec);
  if (scriptMissing) {
    std::fprintf(stderr, "lumora: warning: the player script did not arrive at %s\n",
                 script.string().c_str());
  }

  const fs::path index = fs::path(folder) / "index.html";
  if (!WriteTextFile(fs::path(folder) / kStylesheetName, BuildStylesheet(players), error) ||
      !WriteTextFile(index, BuildIndexHtml(project.page.title.ToUtf8(), kStylesheetName, players),
                     error)) {
    return Fail(kExitBadInput, error);
  }
  if (!quiet) {
    std::printf("published %zu %s and %zu local %s to %s%s\n", players.size(),
                players.size() == 1 ? "player" : "players", assets.size() - missing,
                assets.size() - missing == 1 ? "file" : "files", index.string().c_str(),
                missing || scriptMissing ? " (with warnings)" : "");
  }
  return kExitOk;
}

constexpr const char kPublishUsage[] =
    "usage: lumora publish PROJECT OUTDIR [--rule EXT=FOLDER]... [--root-folder DIR]\n"
    "                      [--shared-folder PREFIX] [--font-awesome-folder DIR]\n"
    "                      [--icon-library-folder DIR] [--quiet]\n"
    "\n"
    "Writes OUTDIR/index.html and OUTDIR/style.css for the project's page and\n"
    "lets every player object copy its script and its local media and cover\n"
    "files. Files go into the folder of the publish rule for their extension\n"
    "(the project's rules, then --rule options). A local file that does not\n"
    "arrive is reported with a warning; publishing again gives the same files.\n"
    "\n"
    "  --rule EXT=FOLDER       put files ending in .EXT into OUTDIR/FOLDER (repeatable;\n"
    "                          overrides the project's rule for EXT; FOLDER may be empty)\n"
    "  --root-folder DIR       copy media and covers below DIR instead of OUTDIR\n"
    "  --shared-folder PREFIX  prefix of the media and cover addresses in the page\n"
    "  --quiet                 print neither progress nor the summary line\n";

// The usage text with the shared font folder options appended.
const std::string& PublishUsage() {
  static const std::string text = std::string(kPublishUsage) + kFontFolderOptionsHelp;
  return text;
}

const Command kPublishCommand{"publish",
                              "write a project's page, stylesheet, player script and media",
                              PublishUsage().c_str(), RunPublish, 70};

}  // namespace

LUMORA_COMMAND(kPublishCommand);
