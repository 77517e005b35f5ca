/*
 * Exchanges file names and page fragments with the plug-in's objects. AssetsOf lists the files an
 * object refers to, the plan is made from those lists, and GivePublishedNames hands the planned
 * names back. ComposePlayer reads whatever names the object holds at that moment, so a page
 * composed earlier is out of date once GivePublishedNames returns true. WriteScript works on a new
 * object and leaves the loaded ones alone.
 */
#include "host/cli/publish_objects.h"

#include <cstdio>
#include <filesystem>
#include <set>
#include <string_view>
#include <system_error>

#include "host/publish/element_id.h"
#include "host/publish/publish_steps.h"
#include "host/publish/site_folders.h"

namespace fs = std::filesystem;

namespace {

// The selector of the base layout, as `lumora set` records it.
constexpr int kBaseLayout = -1;

}  // namespace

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
    // The comparison is exact, so intro and Intro are two different ids.
    if (!ids.insert(id).second) {
      error = "element id '" + id + "' is used twice";
      return false;
    }
  }
  return true;
}

// Position i of the list is asset number i, which GivePublishedNames relies on when it looks up a
// reference's present name.
PlayerAssets AssetsOf(CCorvaneExtension& object, const std::string& id) {
  PlayerAssets player;
  player.id = id;
  const int count = object.GetAssetCount();
  for (int i = 0; i < count; ++i) player.assets.push_back(object.GetAssetFileName(i).ToUtf8());
  return player;
}

bool GivePublishedNames(std::vector<ObjectPtr>& objects, const PublishPlanInput& input,
                        const PublishPlan& plan) {
  bool renamed = false;
  for (const PlannedReference& reference : plan.references) {
    // kPageObject marks a reference of the page and is no index into objects or players.
    if (reference.object == kPageObject) continue;
    std::string_view now =
        input.players[reference.object].assets[static_cast<size_t>(reference.asset)];
    // Both kinds of separator count, so media/song.mp3 and C:\music\song.mp3 are each compared as
    // song.mp3. If the plan says song-2.mp3, the object is given that name.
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

PublishedPlayer ComposePlayer(CCorvaneExtension& object, const std::string& id,
                              const std::vector<int>& breakpoints) {
  PublishedPlayer player;
  player.id = id;
  // Loading a breakpoint changes the layout the object holds, so the base layout has to be loaded
  // again after this loop and before the markup is read. The blocks keep the order of breakpoints.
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
    // The scratch folder mirrors OUTDIR: a script planned as OUTDIR/js/player.js is looked for at
    // js/player.js inside it.
    const fs::path written = scratch.path() / file.lexically_relative(plan.outFolder);
    std::error_code ec;
    // rename replaces the name itself, so a link standing at the destination is replaced and not
    // followed. It works only within one file system.
    if (fs::is_regular_file(written, ec)) std::rename(written.c_str(), file.c_str());
  }
}
