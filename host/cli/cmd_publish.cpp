// lumora publish: what a site builder does at publish time. It hands the
// objects their folders and rules, collects the breakpoint rules, markup,
// stylesheet and head scripts, lets each object copy its files and writes the
// page around them. The objects copy silently; this command checks what
// arrived and says what did not.
#include <QCoreApplication>
#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <iterator>
#include <optional>
#include <set>
#include <string_view>
#include <system_error>

#include "extension/glass_contrast.h"
#include "host/cli/command.h"
#include "host/cli/font_folders.h"
#include "host/cli/project_session.h"
#include "host/cli/publish_extras.h"
#include "host/cli/sample_tracks.h"
#include "host/publish/element_id.h"
#include "host/publish/media_stage.h"
#include "host/publish/page_writer.h"
#include "host/publish/publish_plan.h"
#include "host/publish/publish_rules.h"
#include "host/publish/publish_steps.h"
#include "host/publish/site_lock.h"
#include "host/publish/site_manifest.h"
#include "host/text/options.h"
#include "host/text/text_args.h"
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
  std::vector<fs::path> files{plan.script};
  files.insert(files.end(), plan.scriptParts.begin(), plan.scriptParts.end());
  for (const fs::path& file : files) {
    const fs::path written = scratch.path() / file.lexically_relative(plan.outFolder);
    std::error_code ec;
    if (fs::is_regular_file(written, ec)) std::rename(written.c_str(), file.c_str());
  }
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

// OUTDIR or the root folder: made when missing (unless only looked at), as
// an absolute folder path.
bool MakeSiteFolder(const std::string& given, bool make, std::string& folder, std::string& error) {
  std::error_code made;
  if (make) fs::create_directories(given, made);
  std::error_code ec;
  if (!make && !fs::exists(given, ec)) {
    folder = AsFolder(fs::absolute(given, ec).lexically_normal().string());
    return true;
  }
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
    if (reference.object == kPageObject) continue;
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

// The summary a publish prints, and a dry run with what it would do: one
// statement of what happened to the files, "41 local files (41
// unchanged)", or with how many were copied when some were.
void PrintSummary(bool dryRun, size_t players, size_t files, size_t copied, size_t unchanged,
                  const std::filesystem::path& page, bool complete, bool allowMissing) {
  std::string counts;
  if (unchanged && copied) {
    counts =
        " (" + std::to_string(copied) + " copied, " + std::to_string(unchanged) + " unchanged)";
  } else if (unchanged) {
    counts = " (" + std::to_string(unchanged) + " unchanged)";
  }
  const char* state = complete ? "" : allowMissing ? " (with warnings)" : " (incomplete)";
  std::printf("%s %zu %s and %zu local %s%s to %s%s%s\n",
              dryRun ? "dry run: would publish" : "published", players,
              players == 1 ? "player" : "players", files, files == 1 ? "file" : "files",
              counts.c_str(), page.string().c_str(), state, dryRun ? "; nothing was written" : "");
}

// "web versions: 3 made, 2 from the cache; 4 lossless, 1 not playable in
// every browser", nothing without any.
void PrintWebVersions(bool dryRun, const MediaOutcome& outcome) {
  if (outcome.made + outcome.fromCache == 0) return;
  std::string reasons;
  for (WebReason reason : {WebReason::kLossless, WebReason::kNotEverywhere, WebReason::kBitRate}) {
    const size_t count = outcome.byReason[static_cast<size_t>(reason)];
    if (count == 0) continue;
    reasons +=
        (reasons.empty() ? "; " : ", ") + std::to_string(count) + " " + WebReasonText(reason);
  }
  std::printf("web versions: %zu %s, %zu from the cache%s\n", outcome.made,
              dryRun ? "to make" : "made", outcome.fromCache, reasons.c_str());
}

struct FontLookup {
  FontFolders folders;
  std::string error;
  bool ok = false;
};

struct ComposedPage {
  std::vector<PublishedPlayer> players;
  std::string stylesheet;
};

// Three parts of a publication run beside the main thread, each because it
// would otherwise be waited for: asking fontconfig takes as long as the rest
// of a re-publication, so it runs while the project is read and planned; the
// markup reads only the file names of the references, so the objects compose
// the page (once the fonts are known) while the plan looks at the files; and
// the copy needs the plan alone, so it runs while the objects finish the
// page, which is written last, once the files are in place.
class CPublishInParallel {
 public:
  void LookUpFonts(const ParsedArgs& parsed) {
    fonts_ = std::async(std::launch::async, [&parsed] {
      FontLookup lookup;
      lookup.ok = ResolveFontFolders(parsed, lookup.folders, lookup.error);
      return lookup;
    });
  }
  const FontLookup& Fonts() const { return fonts_.get(); }

  // compose runs once the fonts are found; without them the page is empty.
  void Compose(std::function<ComposedPage()> compose) {
    composing_ = std::async(std::launch::async, [this, compose = std::move(compose)] {
      return Fonts().ok ? compose() : ComposedPage();
    });
  }
  ComposedPage Composed() { return composing_.get(); }

  void Copy(const PublishPlan& plan, bool quiet) {
    copying_ = std::async(std::launch::async, [&plan, quiet] {
      return CopyPlannedFiles(plan, quiet ? nullptr : stderr);
    });
  }
  CopyOutcome Copied() { return copying_.get(); }

 private:
  std::shared_future<FontLookup> fonts_;
  std::future<ComposedPage> composing_;
  std::future<CopyOutcome> copying_;
};

// Everything one publication works with, from the command line to the plan.
struct Publication {
  explicit Publication(const ParsedArgs& parsed)
      : projectPath(parsed.positional[0]),
        outArg(parsed.positional[1]),
        templatePath(parsed.Get("page-template")),
        quiet(parsed.Has("quiet")),
        allowMissing(parsed.Has("allow-missing")),
        dryRun(parsed.Has("dry-run")),
        clean(parsed.Has("clean")) {}

  const std::string& projectPath;
  const std::string& outArg;
  const std::string* templatePath;
  const bool quiet;
  const bool allowMissing;
  const bool dryRun;
  const bool clean;
  MediaSettings media;

  PageTemplate pageTemplate;
  Project project;
  std::vector<ObjectPtr> objects;
  std::vector<std::string> rules;
  CStringArray ruleArray;
  std::string rootFolder;
  CString sharedFolder;
  PublishPlanInput input;
  std::vector<int> breakpoints;  // widest first, so that the narrower ones win
  PublishPlan plan;
  MediaOutcome webMedia;
  // Held until the page is written; clears what killed publishes left.
  CSiteLocks siteLocks;
  // Last, so that its tasks end before what they use is gone.
  CPublishInParallel parallel;
};

// The page template, the project and its objects, each checked.
int ReadProject(const Plugin& plugin, Publication& p) {
  std::string error;
  if (p.templatePath && !ReadPageTemplate(*p.templatePath, p.pageTemplate, error)) {
    return Fail(kExitBadInput, error);
  }
  if (!ReadProjectFile(p.projectPath, p.project, error)) return Fail(kExitBadInput, error);
  if (!CheckElementIds(p.project, error)) return Fail(kExitBadInput, error);
  if (p.templatePath) {
    std::vector<std::string> ids;
    for (const ProjectObject& entry : p.project.objects) ids.push_back(entry.elementId.ToUtf8());
    std::vector<std::string> warnings;
    if (!CheckTemplateIds(p.pageTemplate, ids, error, warnings)) {
      return Fail(kExitBadInput, "page template " + *p.templatePath + " " + error);
    }
    for (const std::string& warning : warnings) {
      std::fprintf(stderr, "lumora: warning: page template %s %s\n", p.templatePath->c_str(),
                   warning.c_str());
    }
  }
  if (!LoadAllObjects(plugin, p.project, p.objects, error)) return Fail(kExitBadInput, error);
  WarnOfSampleTracks(plugin, p.projectPath, p.project, p.objects);
  for (size_t k = 0; k < p.objects.size(); ++k) {
    const GlassColours colours = GlassColoursOf(*p.objects[k]);
    const std::string id = p.project.objects[k].elementId.ToUtf8();
    const std::string note = GlassFloorNote(colours);
    if (!note.empty() && !p.quiet) {
      std::fprintf(stderr, "lumora: note: %s: %s\n", id.c_str(), note.c_str());
    }
    for (const std::string& warning : GlassContrastWarnings(colours)) {
      std::fprintf(stderr, "lumora: warning: %s: %s\n", id.c_str(), warning.c_str());
    }
  }
  return kExitOk;
}

// The project's publish rules, then those of the command line.
int CollectRules(const CommandContext& context, const ParsedArgs& parsed, Publication& p) {
  std::string error;
  for (const CString& rule : p.project.page.publishRules) p.rules.push_back(rule.ToUtf8());
  for (const std::string& option : parsed.All("rule")) {
    if (!AddPublishRule(p.rules, option, error)) return UsageError(context, error);
  }
  // The options are checked; what is left unchecked came with the project.
  if (!CheckPublishRules(p.rules, error)) {
    return Fail(kExitBadInput, p.projectPath + ": " + error);
  }
  for (const std::string& rule : p.rules) p.ruleArray.Add(CString::FromUtf8(rule));
  return kExitOk;
}

// OUTDIR, the root folder and the shared folder, and with them what the
// plan starts from.
int MakeFolders(const CommandContext& context, const ParsedArgs& parsed, Publication& p) {
  std::string error;
  std::string folder;
  const std::string* root = parsed.Get("root-folder");
  if (!MakeSiteFolder(p.outArg, !p.dryRun, folder, error) ||
      (root && !MakeSiteFolder(*root, !p.dryRun, p.rootFolder, error))) {
    return Fail(kExitBadInput, error);
  }
  if (const std::string* value = parsed.Get("shared-folder")) {
    if (!TextFromArgument(*value, p.sharedFolder)) {
      return UsageError(context, "--shared-folder is not valid UTF-8");
    }
  }
  std::error_code ec;
  PublishPlanInput& input = p.input;
  input.rules = p.rules;
  input.projectFolder = fs::absolute(p.projectPath, ec).parent_path();
  input.outFolder = folder;
  input.rootFolder = p.rootFolder.empty() ? folder : p.rootFolder;
  input.sharedFolder = p.sharedFolder.ToUtf8();
  input.feed = !p.project.page.siteUrl.IsEmpty();
  if (input.feed) input.pageImage = p.project.page.shareImage.ToUtf8();
  for (size_t k = 0; k < p.objects.size(); ++k) {
    input.players.push_back(AssetsOf(*p.objects[k], p.project.objects[k].elementId.ToUtf8()));
  }
  p.breakpoints = p.project.page.breakpoints;
  std::sort(p.breakpoints.rbegin(), p.breakpoints.rend());
  return kExitOk;
}

// The page and the stylesheet as the objects compose them now.
ComposedPage ComposePage(Publication& p) {
  std::vector<PublishedPlayer> players;
  for (size_t k = 0; k < p.objects.size(); ++k) {
    CCorvaneExtension& object = *p.objects[k];
    object.SetPublishFolders(p.ruleArray);
    object.SetRootFolder(CString::FromUtf8(p.rootFolder));
    object.SetSharedFolder(p.sharedFolder);
    ApplyFontFolders(object, p.parallel.Fonts().folders);
    players.push_back(ComposePlayer(object, p.input.players[k].id, p.breakpoints));
  }
  ComposedPage composed;
  composed.stylesheet = BuildStylesheet(players);
  composed.players = std::move(players);
  return composed;
}

// The page around the composed players, with the sharing cards' tags it
// does not have yet.
std::string PageText(const Publication& p, const ComposedPage& composed,
                     const std::vector<HeadTag>& tags) {
  if (p.templatePath) {
    return BuildTemplatePage(
        p.pageTemplate, composed.players,
        MissingHeadTags(tags, p.pageTemplate.headKeys, p.pageTemplate.lineEnd));
  }
  return BuildIndexHtml(p.project.page.title.ToUtf8(), p.project.page.description.ToUtf8(),
                        composed.players, MissingHeadTags(tags, {}, "\n"));
}

// The plan, and the folders it needs. The plan only looks at the sources;
// the fonts are checked before it is used, as if first.
int PlanFiles(Publication& p) {
  std::string error;
  const bool planned = MakePublishPlan(p.input, p.plan, error);
  const FontLookup& fonts = p.parallel.Fonts();
  if (!fonts.ok) return Fail(kExitBadInput, fonts.error);
  if (fonts.folders.fontAwesome.empty()) {
    std::fprintf(stderr,
                 "lumora: warning: fontawesome-webfont.ttf not found (install fonts-font-awesome "
                 "or give --font-awesome-folder): the buttons will have no icons\n");
  }
  if (!planned) return Fail(kExitBadInput, error);
  if (!PublishWebMedia(p.media, p.input, p.plan, p.webMedia, error)) {
    return Fail(kExitBadInput, error);
  }
  // Only now, since web versions plan the files again. A page of the
  // user's own carries the players' rules itself; a style.css of the
  // user's site (its own stylesheet, most likely) is not replaced by
  // theirs. The plan has already kept the name from the media.
  if (p.templatePath && NotWrittenByLumora(p.plan.outFolder, p.plan.stylesheet)) {
    std::fprintf(stderr,
                 "lumora: warning: left %s as it is: lumora did not write it (the page carries "
                 "the players' rules)\n",
                 p.plan.stylesheet.c_str());
    p.plan.stylesheet.clear();
  }
  KeepUsersOwnExtras(p.plan);
  if (p.dryRun) return kExitOk;
  if (!PrepareFolders(p.plan, error)) return Fail(kExitBadInput, error);
  p.siteLocks.Lock(WrittenFolders(p.plan));
  return kExitOk;
}

// The files of the plan that lie in OUTDIR, relative to it: those the
// manifest keeps.
std::vector<std::string> FilesInOutFolder(const PublishPlan& plan) {
  std::vector<fs::path> paths{plan.page, plan.stylesheet, plan.script, plan.playlist, plan.feed};
  paths.insert(paths.end(), plan.scriptParts.begin(), plan.scriptParts.end());
  for (const PlannedFile& file : plan.files) {
    if (!file.destination.empty()) paths.emplace_back(file.destination);
  }
  std::vector<std::string> relative;
  std::set<std::string> seen;
  for (const fs::path& path : paths) {
    if (!IsInside(plan.outFolder, path) || path == plan.outFolder) continue;
    std::string name = path.lexically_relative(plan.outFolder).generic_string();
    if (seen.insert(name).second) relative.push_back(std::move(name));
  }
  return relative;
}

// What an earlier publish wrote that this one does not: the files --clean
// removes. Only those still as written; none when the manifest is missing
// or damaged (warning says so for a damaged one).
std::vector<ManifestEntry> StaleFiles(const PublishPlan& plan, std::string& warning) {
  std::vector<ManifestEntry> old;
  std::string problem;
  if (!ReadManifest(plan.outFolder, old, problem)) {
    if (!problem.empty()) {
      warning = (plan.outFolder / kManifestName).string() + " cannot be used: " + problem +
                "; no file is removed";
    }
    return {};
  }
  const std::vector<std::string> now = FilesInOutFolder(plan);
  const std::set<std::string> written(now.begin(), now.end());
  std::vector<ManifestEntry> stale;
  for (const ManifestEntry& entry : old) {
    if (!written.count(entry.path) && StillAsWritten(plan.outFolder, entry)) {
      stale.push_back(entry);
    }
  }
  return stale;
}

// Removes the stale files (with --clean), each checked again as it is
// removed, with the folders of OUTDIR that this leaves empty (a publish
// made them for its files), and writes the manifest: every file this
// publish put in OUTDIR, and the stale ones still there, so that a later
// --clean still knows them.
void KeepManifest(const Publication& p) {
  std::string warning;
  std::vector<ManifestEntry> stale = StaleFiles(p.plan, warning);
  if (!warning.empty()) std::fprintf(stderr, "lumora: warning: %s\n", warning.c_str());
  std::vector<ManifestEntry> entries;
  for (const std::string& name : FilesInOutFolder(p.plan)) {
    ManifestEntry entry;
    if (EntryOf(p.plan.outFolder, name, entry)) entries.push_back(entry);
  }
  size_t removed = 0;
  for (const ManifestEntry& entry : stale) {
    if (p.clean) {
      const Removal removal = RemoveIfStillAsWritten(p.plan.outFolder, entry);
      if (removal == Removal::kRemoved) {
        ++removed;
        if (!p.quiet) std::printf("removed %s\n", entry.path.c_str());
        continue;
      }
      if (removal == Removal::kFailed) {
        std::fprintf(stderr, "lumora: warning: cannot remove %s: %s\n",
                     (p.plan.outFolder / entry.path).c_str(), std::strerror(errno));
      }
    }
    entries.push_back(entry);
  }
  std::string error;
  if (!WriteFileReplacing((p.plan.outFolder / kManifestName).string(), EncodeManifest(entries),
                          error)) {
    std::fprintf(stderr, "lumora: warning: %s; a later --clean will not know this publish\n",
                 error.c_str());
  }
  if (p.clean && !p.quiet && removed == 0 && warning.empty()) {
    std::printf("removed nothing: every file an earlier publish wrote is still in use\n");
  }
}

// What the media stage found: the tracks without a web version count as
// files that did not arrive as asked; those some browser cannot play (with
// --media-quality original) are warned of.
void ReportMedia(const Publication& p) {
  for (const std::string& line : p.webMedia.undecodable) {
    std::fprintf(stderr, "lumora: %s%s\n", p.allowMissing ? "warning: " : "", line.c_str());
  }
  for (const std::string& line : p.webMedia.notEverywhere) {
    std::fprintf(stderr, "lumora: warning: %s\n", line.c_str());
  }
}

// A dry run: what the publish would do, from the plan and the media stage
// that the publish takes its decisions from.
int PrintDryRun(const Publication& p) {
  const PublishPlan& plan = p.plan;
  auto shown = [&plan](const std::string& path) {
    const fs::path at(path);
    if (IsInside(plan.outFolder, at)) return at.lexically_relative(plan.outFolder).generic_string();
    if (IsInside(plan.rootFolder, at)) {
      return at.lexically_relative(plan.rootFolder).generic_string();
    }
    return path;
  };
  std::printf("would write     %s\n", shown(plan.page.string()).c_str());
  if (!plan.stylesheet.empty()) {
    std::printf("would write     %s\n", shown(plan.stylesheet.string()).c_str());
  }
  std::printf("would write     %s\n", shown(plan.script.string()).c_str());
  for (const fs::path& part : plan.scriptParts) {
    std::printf("would write     %s\n", shown(part.string()).c_str());
  }
  PrintSiteExtrasDryRun(plan);
  size_t copy = 0, unchanged = 0, missing = 0;
  for (const PlannedFile& file : plan.files) {
    if (file.destination.empty()) {
      std::printf("would skip      %s: it names no file\n", file.what.c_str());
      ++missing;
      continue;
    }
    const std::string to = shown(file.destination);
    const std::string from = fs::path(file.source).filename().string();
    const bool renamed = !file.webVersion && fs::path(file.destination).filename() != from;
    // A web version the cache holds is the file the copy compares.
    const bool cached = file.webVersion && file.source != file.webSource;
    if (!file.found || !S_ISREG(file.info.st_mode)) {
      std::printf("would skip      %s: its file %s does not exist\n", to.c_str(),
                  file.source.c_str());
      ++missing;
    } else if ((!file.webVersion || cached) && DestinationUnchanged(file)) {
      std::printf("unchanged       %s\n", to.c_str());
      ++unchanged;
    } else if (file.webVersion) {
      std::printf("would write     %s (web version of %s%s)\n", to.c_str(), file.webSource.c_str(),
                  cached ? ", from the cache" : "");
      ++copy;
    } else {
      std::printf("would copy      %s (%s %s)\n", to.c_str(), renamed ? "renamed from" : "from",
                  file.source.c_str());
      ++copy;
    }
  }
  if (p.clean) {
    std::string warning;
    size_t removed = 0;
    for (const ManifestEntry& entry : StaleFiles(plan, warning)) {
      std::printf("would remove    %s (an earlier publish wrote it)\n", entry.path.c_str());
      ++removed;
    }
    if (!warning.empty()) std::fprintf(stderr, "lumora: warning: %s\n", warning.c_str());
    std::printf("would remove %zu %s\n", removed, removed == 1 ? "file" : "files");
  }
  ReportMedia(p);
  const bool complete = missing == 0 && p.webMedia.undecodable.empty();
  PrintSummary(true, p.objects.size(), plan.files.size() - missing, copy, unchanged, plan.page,
               complete, p.allowMissing);
  PrintWebVersions(true, p.webMedia);
  return complete || p.allowMissing ? kExitOk : kExitBadInput;
}

// Everything that can be written is; what did not arrive decides the status.
int FinishSite(const Publication& p, const ComposedPage& composed, const CopyOutcome& copied) {
  const std::vector<std::string> missing = FilesNotArrived(p.plan, copied);
  for (const std::string& line : missing) {
    std::fprintf(stderr, "lumora: %s%s\n", p.allowMissing ? "warning: " : "", line.c_str());
  }
  ReportMedia(p);
  const bool complete = missing.empty() && p.webMedia.undecodable.empty();
  const std::vector<HeadTag> tags = WriteSiteExtras(p.project.page, p.objects, p.plan, copied);
  std::string error;
  if ((!p.plan.stylesheet.empty() &&
       !WriteFileReplacing(p.plan.stylesheet.string(), composed.stylesheet, error)) ||
      !WriteFileReplacing(p.plan.page.string(), PageText(p, composed, tags), error)) {
    return Fail(kExitBadInput, error);
  }
  KeepManifest(p);
  if (!p.quiet) {
    size_t arrived = p.plan.files.size();
    for (const std::string& line : missing) {
      if (line.rfind("the player script", 0) != 0) --arrived;
    }
    PrintSummary(false, composed.players.size(), arrived, copied.copied, copied.unchanged,
                 p.plan.page, complete, p.allowMissing);
    PrintWebVersions(false, p.webMedia);
  }
  return complete || p.allowMissing ? kExitOk : kExitBadInput;
}

int RunPublish(CommandContext& context, const std::vector<std::string>& args) {
  // The covers' web versions load Qt's image plug-ins. Without an
  // application object, their instances are destroyed among the libraries'
  // own exit-time destructors, in no fixed order, and one freed twice
  // corrupted the heap at exit; the application unloads them itself.
  std::optional<QCoreApplication> app;
  static int argc = 1;
  static char name[] = "lumora";
  static char* argv[] = {name, nullptr};
  if (QCoreApplication::instance() == nullptr) {
    // The application takes the environment's locale for the C library
    // too; what this command writes stays in the C locale's numbers.
    const std::string locale = std::setlocale(LC_ALL, nullptr);
    app.emplace(argc, argv);
    std::setlocale(LC_ALL, locale.c_str());
  }
  ParsedArgs parsed;
  if (!ParseCommandLine(context, args, parsed)) return kExitUsage;
  if (parsed.positional.size() != 2) return UsageError(context, "expects PROJECT and OUTDIR");
  Publication p(parsed);
  std::string error;
  if (!ReadMediaSettings(parsed, p.media, error)) return UsageError(context, error);
  p.media.progress = p.quiet ? nullptr : stderr;
  p.media.dryRun = p.dryRun;
  p.parallel.LookUpFonts(parsed);
  int status = ReadProject(context.plugin, p);
  if (status == kExitOk) status = CollectRules(context, parsed, p);
  if (status == kExitOk) status = MakeFolders(context, parsed, p);
  if (status != kExitOk) return status;
  p.parallel.Compose([&p] { return ComposePage(p); });
  if (status = PlanFiles(p); status != kExitOk) return status;
  if (p.dryRun) {
    p.parallel.Composed();
    return PrintDryRun(p);
  }
  p.parallel.Copy(p.plan, p.quiet);
  ComposedPage composed = p.parallel.Composed();
  // A plan that gives a file another name has the page composed again.
  if (GivePublishedNames(p.objects, p.input, p.plan)) composed = ComposePage(p);
  WriteScript(context.plugin, p.ruleArray, p.plan);
  return FinishSite(p, composed, p.parallel.Copied());
}

constexpr OptionSpec kOptions[] = {
    {"rule", OptionKind::kRepeated, "EXT=FOLDER"},
    {.name = "root-folder", .kind = OptionKind::kValue, .value = OptionValue::kFolder},
    {"shared-folder", OptionKind::kValue},
    kFontAwesomeFolderOption,
    kIconLibraryFolderOption,
    {.name = "page-template", .kind = OptionKind::kValue, .value = OptionValue::kFile},
    {"allow-missing", OptionKind::kFlag},
    {.name = "media-quality",
     .kind = OptionKind::kValue,
     .value = OptionValue::kChoice,
     .choices = "standard frugal original"},
    {"loudness", OptionKind::kValue},
    {.name = "cache", .kind = OptionKind::kValue, .value = OptionValue::kFolder},
    {"quiet", OptionKind::kFlag},
    {"dry-run", OptionKind::kFlag},
    {"clean", OptionKind::kFlag}};

constexpr const char kPublishUsage[] =
    "usage: lumora publish PROJECT OUTDIR [--rule EXT=FOLDER]... [--root-folder DIR]\n"
    "                      [--shared-folder PREFIX] [--page-template FILE]\n"
    "                      [--allow-missing] [--font-awesome-folder DIR]\n"
    "                      [--icon-library-folder DIR] [--media-quality Q]\n"
    "                      [--loudness LUFS] [--cache DIR] [--quiet]\n"
    "                      [--dry-run] [--clean]\n"
    "\n"
    "Writes OUTDIR/index.html and OUTDIR/style.css for the project's page, the\n"
    "player script and a copy of every local media and cover file. Files go into\n"
    "the folder of the publish rule for their extension (the project's rules,\n"
    "then --rule options). A relative file path in the project is relative to\n"
    "the project file's folder.\n"
    "\n"
    "OUTDIR/playlist.m3u8 lists every track (its length, artist and title, its\n"
    "address), so that the whole page opens in a desktop player. With the site's\n"
    "address ('lumora page PROJECT --site-url URL') the page also carries sharing\n"
    "cards (Open Graph and Twitter tags: title, description, address, picture,\n"
    "the first local track; a page template keeps those it has) and a link to\n"
    "OUTDIR/feed.xml, an RSS feed with an item per local track, which keeps each\n"
    "item's first publication date. A playlist.m3u8 or feed.xml in OUTDIR that\n"
    "lumora did not write is left as it is.\n"
    "\n"
    "By default a lossless track (FLAC, WAV, AIFF, ALAC), one that not every\n"
    "current browser plays (WMA, WavPack, Musepack, Ogg, Matroska, ...) or one\n"
    "above 320 kbps is published as a web version, AAC-LC in an .m4a file of the\n"
    "same name, and each cover as a JPEG or WebP of at most 512 pixels; other\n"
    "lossy tracks at or below 320 kbps are copied. Web versions are kept in the\n"
    "cache, so an unchanged project publishes again without encoding anything.\n"
    "A file that cannot be decoded is named and published as it is.\n"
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
    "Each publish lists the files it wrote into OUTDIR in OUTDIR/.lumora.manifest\n"
    "(lumora's own record, not part of the site: it need not be uploaded). With\n"
    "--clean, a file an earlier publish wrote there that this one no longer\n"
    "writes (the media of a removed track) is removed, if it is still the file\n"
    "written (same size and time, no link), and so is a folder of OUTDIR that\n"
    "this leaves empty; a file lumora did not write is never removed, and a\n"
    "missing or damaged manifest removes nothing.\n"
    "\n"
    "Exit status 0 when every file arrived, 1 when one did not (each is named on\n"
    "standard error; everything else is still written) or the project or page\n"
    "template is refused, 2 for a usage error (see 'lumora help').\n"
    "\n"
    "  --rule EXT=FOLDER       put files ending in .EXT into OUTDIR/FOLDER (repeatable;\n"
    "                          overrides the project's rule for EXT; FOLDER may be empty)\n"
    "  --root-folder DIR       copy media and covers below DIR instead of OUTDIR\n"
    "  --shared-folder PREFIX  prefix of the media and cover addresses in the page\n"
    "  --page-template FILE    write the players into this page of your own instead of\n"
    "                          the default page: the players' rules (in a style\n"
    "                          element) and the scripts go before its </head>, each\n"
    "                          player where a comment <!-- lumora:ID --> with its\n"
    "                          element id stands, else before its </body>; it is\n"
    "                          read as a browser reads it, and one that already has\n"
    "                          a player's id is refused; a style.css in OUTDIR that\n"
    "                          lumora did not write is left as it is\n"
    "  --allow-missing         files that did not arrive are warnings, exit status 0\n"
    "  --quiet                 print neither progress, nor notes (a glass published\n"
    "                          thicker than set, so that the texts read), nor the\n"
    "                          summary line (problems are still reported)\n"
    "  --dry-run               print what would be written, encoded, copied, left\n"
    "                          unchanged, renamed, skipped and (with --clean)\n"
    "                          removed, and change nothing on disk: no folder, no\n"
    "                          file of the site, nothing in the cache\n"
    "  --clean                 remove the files an earlier publish wrote into OUTDIR\n"
    "                          that this one no longer writes\n";

// The usage text with the media options before --quiet (the shared font
// folder options follow it, as the table adds them).
const std::string& PublishUsage() {
  static const std::string text = [] {
    std::string usage = kPublishUsage;
    usage.insert(usage.find("  --quiet"), kMediaOptionsHelp);
    return usage;
  }();
  return text;
}

}  // namespace

extern const Command kPublishCommand{
    .name = "publish",
    .summary = "write a project's page, stylesheet, player script and media",
    .arguments = "PROJECT OUTDIR",
    .options = kOptions,
    .help = PublishUsage().c_str(),
    .handler = RunPublish,
};
