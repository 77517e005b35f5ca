// The lock that makes a command's read-change-write of a project one step:
// an exclusive advisory lock (flock) on the lock file "PROJECT.lock" beside
// the project, or beside the file a symbolic link PROJECT leads to. The lock
// file, not the project, carries the lock because every save replaces the
// project with a new file. It is left in place after use; removing it would
// let two commands lock two different files of the same name.
//
// Every command that changes a project holds the lock from before it reads
// the file until after it has written it (ProjectSession does this for its
// users). Readers need no lock: a save renames a complete file into place.
// A lock file removed or replaced while held no longer keeps other commands
// out, so a save checks first that it is still the one locked (Lost).
#pragma once

#include <chrono>
#include <string>

class ProjectLock {
 public:
  // How long Acquire waits for another command to finish with the project.
  static constexpr std::chrono::milliseconds kWait{5000};

  ProjectLock() = default;
  ProjectLock(const ProjectLock&) = delete;
  ProjectLock& operator=(const ProjectLock&) = delete;
  ~ProjectLock() { Release(); }

  // Takes the lock, waiting up to kWait. Returns false with one line in
  // error when the lock is still held or the lock file cannot be opened. In
  // a folder this process may not write to, or one that does not exist, no
  // lock is taken and true is returned: the command cannot save there
  // either, so it loses nothing.
  bool Acquire(const std::string& project_path, std::string& error);
  void Release();

  // "" while the lock is held through the file at the lock's path (the same
  // device and inode) or no lock was taken; else why the lock was lost
  // ("its lock file ... was removed ...", said of the project).
  std::string Lost() const;

 private:
  int fd_ = -1;
  std::string path_;  // of the lock file
};
