// lumora publish: what a site builder does at publish time. It hands the
// objects their folders and rules, collects the breakpoint rules, markup,
// stylesheet and head scripts, lets each object copy its files and writes the
// page around them. The objects copy silently; this command checks what
// arrived and says what did not.
#include <QCoreApplication>
#include <algorithm>
#include <clocale>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <system_error>

#include "extension/glass_contrast.h"
#include "host/cli/command.h"
#include "host/cli/font_folders.h"
#include "host/cli/project_session.h"
#include "host/cli/publish_extras.h"
#include "host/cli/publish_in_parallel.h"
#include "host/cli/publish_objects.h"
#include "host/cli/publish_report.h"
#include "host/cli/publish_usage.h"
#include "host/cli/sample_tracks.h"
#include "host/media/media_stage.h"
#include "host/publish/page_template_file.h"
#include "host/publish/page_writer.h"
#include "host/publish/publish_plan.h"
#include "host/publish/publish_rules.h"
#include "host/publish/publish_steps.h"
#include "host/publish/site_cleaning.h"
#include "host/publish/site_folders.h"
#include "host/publish/site_lock.h"
#include "host/publish/site_manifest.h"
#include "host/text/options.h"
#include "host/text/text_args.h"
#include "platform/text_helpers.h"

namespace fs = std::filesystem;

namespace {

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

// Everything that can be written is; what did not arrive decides the status.
int FinishSite(const Publication& p, const ComposedPage& composed, const CopyOutcome& copied) {
  const std::vector<std::string> missing = FilesNotArrived(p.plan, copied);
  for (const std::string& line : missing) {
    std::fprintf(stderr, "lumora: %s%s\n", p.allowMissing ? "warning: " : "", line.c_str());
  }
  ReportMedia(p.webMedia, p.allowMissing);
  const bool complete = missing.empty() && p.webMedia.undecodable.empty();
  const std::vector<HeadTag> tags = WriteSiteExtras(p.project.page, p.objects, p.plan, copied);
  std::string error;
  if ((!p.plan.stylesheet.empty() &&
       !WriteFileReplacing(p.plan.stylesheet.string(), composed.stylesheet, error)) ||
      !WriteFileReplacing(p.plan.page.string(), PageText(p, composed, tags), error)) {
    return Fail(kExitBadInput, error);
  }
  KeepManifest(p.plan, p.clean, p.quiet);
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
    return PrintDryRun(p.plan, p.webMedia, p.objects.size(), p.clean, p.allowMissing);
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

}  // namespace

extern const Command kPublishCommand{
    .name = "publish",
    .summary = "write a project's page, stylesheet, player script and media",
    .arguments = "PROJECT OUTDIR",
    .options = kOptions,
    .help = PublishUsage().c_str(),
    .handler = RunPublish,
};
