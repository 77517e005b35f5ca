// A project opened for one command: the project locked, the file read and
// checked, one of its player objects loaded through the plug-in, and the way
// back to disk.
#pragma once

#include <cstddef>
#include <string>

#include "host/plugin/plugin.h"
#include "host/project/project_file.h"
#include "host/project/project_lock.h"
#include "host/text/options.h"

class ProjectSession {
 public:
  // Locks the project (host/project/project_lock.h) for the session's lifetime,
  // reads it, checks every object against the limits and loads the object
  // with that element id (the first object when element_id is empty).
  // Returns false with one line in error.
  bool Open(const Plugin& plugin, const std::string& path, const std::string& element_id,
            std::string& error);

  Project& project() { return project_; }
  CCorvaneExtension& object() { return *object_; }
  const ProjectObject& entry() const { return project_.objects[index_]; }

  // Stores the object's record back into the project and writes the file.
  // Refuses, leaving the file as it was, an edit beyond the limits, and one
  // that would overwrite a change it has not seen: when the project is no
  // longer the file read, or the lock file no longer the one locked
  // (conflict() is then true). Removes what killed saves left beside it.
  bool Save(std::string& error);
  bool conflict() const { return conflict_; }
  // Writes the project as Save would have into a new file beside it, for a
  // change that must not be lost when Save refused; side gets its name.
  bool KeepAside(std::string& side, std::string& error);

 private:
  ProjectLock lock_;
  std::string path_;
  Project project_;
  ProjectFileStamp read_;
  bool conflict_ = false;
  std::size_t index_ = 0;
  ObjectPtr object_;
  std::size_t other_tracks_ = 0;  // tracks of every object but the loaded one
};

// The --breakpoint WIDTH of the commands that work on one breakpoint's
// layout: -1 (the base layout) when absent. Returns false with a usage
// message in error when the text is no width a page breakpoint can have.
bool ReadBreakpointOption(const ParsedArgs& parsed, int& breakpoint, std::string& error);

// Warns, on standard error, of a --breakpoint the page does not have:
// values recorded or drawn for it are never published.
void WarnOfUnknownBreakpoint(const Project& project, int breakpoint);

// Loads every object of a project; on failure (a record that cannot be read
// or one beyond the limits) names the element that failed.
bool LoadAllObjects(const Plugin& plugin, const Project& project, std::vector<ObjectPtr>& objects,
                    std::string& error);
