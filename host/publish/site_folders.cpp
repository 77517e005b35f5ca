/*
 * Turns the folder names a publish is given into absolute paths ending in '/', creating the
 * folders on request, and lists the folders a plan's files go into.
 */
#include "host/publish/site_folders.h"

#include <system_error>

namespace fs = std::filesystem;

std::string AsFolder(std::string path) {
  if (path.empty() || path.back() != '/') path += '/';
  return path;
}

bool MakeSiteFolder(const std::string& given, bool make, std::string& folder, std::string& error) {
  std::error_code made;
  if (make) fs::create_directories(given, made);
  std::error_code ec;
  // When the folder is just looked at, a missing one is no error: the path comes from the name
  // alone, so "out/../site" gives the absolute path of "site/".
  if (!make && !fs::exists(given, ec)) {
    folder = AsFolder(fs::absolute(given, ec).lexically_normal().string());
    return true;
  }
  // This check decides, not the result of create_directories: its error in made serves just for
  // the message below.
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

std::vector<fs::path> WrittenFolders(const PublishPlan& plan) {
  std::vector<fs::path> folders{plan.outFolder};
  for (const fs::path& folder : plan.outFolders) folders.push_back(plan.outFolder / folder);
  folders.push_back(plan.rootFolder);
  for (const fs::path& folder : plan.rootFolders) folders.push_back(plan.rootFolder / folder);
  return folders;
}
