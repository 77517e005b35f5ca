/*
 * Holds one project and one player object loaded from it between a command's read and its write.
 * Open must succeed before Save, which turns the object back into a record and rewrites the whole
 * file; the other objects go back with the records they were read with.
 */
#include "host/project_session.h"

#include "extension/settings_fields.h"

bool ProjectSession::Open(const Plugin& plugin, const std::string& path,
                          const std::string& element_id, std::string& error) {
  path_ = path;
  if (!ReadProjectFile(path, project_, error)) return false;
  // One past the last index stands for "not found" until the loop finds a match.
  index_ = project_.objects.size();
  for (std::size_t i = 0; i < project_.objects.size(); ++i) {
    // An empty id takes the first object. Among equal ids the first wins.
    if (element_id.empty() || project_.objects[i].elementId.ToUtf8() == element_id) {
      index_ = i;
      break;
    }
  }
  if (index_ == project_.objects.size()) {
    error = path + ": no player object with element id '" + element_id + "'";
    return false;
  }
  std::string reason;
  object_ = plugin.LoadObject(project_.objects[index_].record, reason);
  if (!object_) {
    error = path + ": object " + project_.objects[index_].elementId.ToUtf8() + ": " + reason;
    return false;
  }
  return true;
}

bool ProjectSession::Save(std::string& error) {
  project_.objects[index_].record = Plugin::StoreObject(*object_);
  return WriteProjectFile(path_, project_, error);
}

// The results keep the project's order. On failure, objects holds those loaded before the bad
// entry.
bool LoadAllObjects(const Plugin& plugin, const Project& project, std::vector<ObjectPtr>& objects,
                    std::string& error) {
  objects.clear();
  for (const ProjectObject& entry : project.objects) {
    std::string reason;
    ObjectPtr object = plugin.LoadObject(entry.record, reason);
    if (!object) {
      error = "object " + entry.elementId.ToUtf8() + ": " + reason;
      return false;
    }
    objects.push_back(std::move(object));
  }
  return true;
}

bool ReadBreakpointOption(const ParsedArgs& parsed, int& breakpoint, std::string& error) {
  // With true, -1 means the option was not given.
  breakpoint = -1;
  const std::string* text = parsed.Get("breakpoint");
  if (!text || ParseWholeInt(CString::FromUtf8(*text), breakpoint)) return true;
  error = "--breakpoint expects a width in pixels, not '" + *text + "'";
  return false;
}
