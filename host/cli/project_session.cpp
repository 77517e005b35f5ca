/*
 * Carries one command's edit from the project file to memory and back. Open takes the lock, reads
 * the file with its stamp and loads the chosen object; it must succeed before the object is used,
 * saved or kept aside. Save turns the object back into a record and compares lock and stamp again
 * before replacing the file. The free functions check all objects and the breakpoint option.
 */
#include "host/cli/project_session.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>

#include "extension/settings_fields.h"
#include "host/project/project_limits.h"
#include "host/project/test_hook.h"
#include "host/text/terminal_text.h"

namespace {

// The limits on what a loaded record holds. tracks counts the tracks of the
// objects before this one and grows by this one's.
std::string ObjectLimitViolation(const CCorvaneExtension& object, std::size_t& tracks) {
  // The total is raised before the test, so the object that tips it over the limit is the one
  // refused.
  tracks += static_cast<std::size_t>(object.tracks.GetSize());
  if (tracks > kMaxProjectTracks) {
    return std::to_string(tracks) + " tracks (at most " + std::to_string(kMaxProjectTracks) +
           " per project)";
  }
  auto entries = static_cast<std::size_t>(object.breakpointData.GetCount());
  if (entries > kMaxBreakpointEntries) {
    return std::to_string(entries) + " breakpoint entries (at most " +
           std::to_string(kMaxBreakpointEntries) + " per player)";
  }
  return "";
}

}  // namespace

bool ProjectSession::Open(const Plugin& plugin, const std::string& path,
                          const std::string& element_id, std::string& error) {
  path_ = path;
  // The lock comes before the read; otherwise another session could save in between and this one
  // would start from old contents.
  if (!lock_.Acquire(path, error)) return false;
  if (!ReadProjectFile(path, project_, error, &read_)) return false;
  TestHook("project-read");
  // The object count stands for not found. A project without objects therefore fails here even
  // when no element id was asked for.
  index_ = project_.objects.size();
  for (std::size_t i = 0; i < project_.objects.size(); ++i) {
    if (element_id.empty() || project_.objects[i].elementId.ToUtf8() == element_id) {
      index_ = i;
      break;
    }
  }
  if (index_ == project_.objects.size()) {
    error = path + ": no player object with element id '" + TerminalText(element_id) + "'";
    return false;
  }
  // All the objects are loaded, not just the chosen one, because the track limit covers the whole
  // project and one unreadable record refuses it.
  std::vector<ObjectPtr> objects;
  if (!LoadAllObjects(plugin, project_, objects, error)) {
    error = path + ": " + error;
    return false;
  }
  object_ = std::move(objects[index_]);
  // The chosen object has just been moved out of the list, so its slot must be skipped here.
  for (std::size_t i = 0; i < objects.size(); ++i) {
    if (i != index_) other_tracks_ += static_cast<std::size_t>(objects[i]->tracks.GetSize());
  }
  return true;
}

bool ProjectSession::Save(std::string& error) {
  // Works on a copy because the check adds the object's tracks to it: with 30 elsewhere and 5 here
  // it becomes 35, and a second Save must start from 30 again.
  std::size_t tracks = other_tracks_;
  if (std::string violation = ObjectLimitViolation(*object_, tracks); !violation.empty()) {
    error = "cannot save " + path_ + ": it would hold " + violation;
    return false;
  }
  project_.objects[index_].record = Plugin::StoreObject(*object_);
  // Checked before the temporary files are cleared away, which only the
  // lock's holder may do, and again just before the file is replaced.
  const auto unchanged = [this](std::string& why) {
    // A lost lock is reported ahead of a changed file. Either one sets conflict_, which a limit
    // violation or a failed write leaves alone.
    std::string reason = lock_.Lost();
    if (reason.empty()) reason = ProjectFileChange(path_, read_);
    if (reason.empty()) return true;
    conflict_ = true;
    why = "not saving " + path_ + ": " + reason + "; nothing was written over it";
    return false;
  };
  if (!unchanged(error)) return false;
  RemoveAbandonedSaves(path_);
  if (!WriteProjectFile(path_, project_, error, unchanged)) return false;
  // The file written is now the one this session knows.
  struct stat info;
  // With the old stamp, a second Save would take this session's own write for somebody else's
  // change.
  if (stat(path_.c_str(), &info) == 0)
    read_ = {info.st_dev, info.st_ino, info.st_size, info.st_mtim};
  return true;
}

// Makes none of Save's limit, lock or change checks, so it still works after Save has refused.
bool ProjectSession::KeepAside(std::string& side, std::string& error) {
  project_.objects[index_].record = Plugin::StoreObject(*object_);
  return WriteProjectSideFile(path_, project_, side, error);
}

bool LoadAllObjects(const Plugin& plugin, const Project& project, std::vector<ObjectPtr>& objects,
                    std::string& error) {
  objects.clear();
  std::size_t tracks = 0;
  for (const ProjectObject& entry : project.objects) {
    std::string reason;
    ObjectPtr object = plugin.LoadObject(entry.record, reason);
    // A load failure and a broken limit both arrive through reason; when it stays empty the object
    // is accepted. After a failure the list holds only the objects before the refused one.
    if (object) reason = ObjectLimitViolation(*object, tracks);
    if (!reason.empty()) {
      error = "object " + TerminalText(entry.elementId) + ": " + reason;
      return false;
    }
    objects.push_back(std::move(object));
  }
  return true;
}

bool ReadBreakpointOption(const ParsedArgs& parsed, int& breakpoint, std::string& error) {
  // Set first, so that both an absent option and a refused one leave the base layout selected.
  breakpoint = -1;
  const std::string* text = parsed.Get("breakpoint");
  if (!text) return true;
  // Widths outside a page breakpoint's range would be recorded as entries
  // that no page can select; -1, the base layout, is the option's absence.
  int width = 0;
  if (ParseWholeInt(CString::FromUtf8(*text), width) && width >= 1 &&
      width <= kMaxBreakpointWidth) {
    breakpoint = width;
    return true;
  }
  error = "--breakpoint expects a width from 1 to " + std::to_string(kMaxBreakpointWidth) +
          " pixels, not '" + *text + "'";
  return false;
}

// Silent for the base layout and for widths the page has. With widths 1024 and 600, asking for 800
// prints "no breakpoint 800 (it has 1024 600; ...". It returns nothing, so the command goes on.
void WarnOfUnknownBreakpoint(const Project& project, int breakpoint) {
  const std::vector<int>& widths = project.page.breakpoints;
  if (breakpoint < 0 || std::find(widths.begin(), widths.end(), breakpoint) != widths.end()) {
    return;
  }
  std::string message = "the page has no breakpoint " + std::to_string(breakpoint) + " (it has";
  if (widths.empty()) message += " none";
  for (int width : widths) {
    message += ' ';
    message += std::to_string(width);
  }
  message += "; see 'lumora page'), so no published page uses its values";
  std::fprintf(stderr, "lumora: warning: %s\n", message.c_str());
}
