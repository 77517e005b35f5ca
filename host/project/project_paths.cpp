/*
 * Turns stored text into disk paths and back, with the project file's folder as the fixed point of
 * both directions. One function joins a relative path onto that folder, another re-expresses a
 * path given from the current folder, and the warning resolves a stored reference before it looks
 * on disk.
 */
#include "host/project/project_paths.h"

#include <algorithm>
#include <system_error>

#include "platform/cstring.h"
#include "platform/text_helpers.h"

namespace fs = std::filesystem;

fs::path ProjectFolder(const std::string& projectPath) {
  fs::path folder = fs::path(projectPath).parent_path();
  // A bare file name has no parent; "." keeps the joined path relative to the current folder.
  return folder.empty() ? fs::path(".") : folder;
}

fs::path ResolveProjectPath(const std::string& projectPath, const std::string& stored) {
  std::string native = stored;
  std::replace(native.begin(), native.end(), '\\', '/');
  fs::path path(native);
  if (path.is_absolute()) return path;
  return ProjectFolder(projectPath) / path;
}

std::string PathForProject(const std::string& projectPath, const fs::path& here) {
  if (here.is_absolute()) return here.lexically_normal().generic_string();
  std::error_code ec;
  fs::path from = fs::absolute(ProjectFolder(projectPath), ec).lexically_normal();
  fs::path to = fs::absolute(here, ec).lexically_normal();
  if (ec) return here.generic_string();
  fs::path relative = to.lexically_relative(from);
  // From /a/proj, the file /a/media/x.mp3 becomes ../media/x.mp3. With no relative form, the
  // absolute path is stored.
  return relative.empty() ? to.generic_string() : relative.generic_string();
}

std::string MissingFileWarning(const std::string& projectPath, const std::string& stored,
                               const std::string& what) {
  if (stored.empty() || IsUrlUtf8(stored)) return {};
  fs::path resolved = ResolveProjectPath(projectPath, stored);
  std::error_code ec;
  if (fs::is_regular_file(resolved, ec)) return {};
  std::string message = what + " " + stored + " does not exist";
  // A leading backslash resolves as "/", an absolute path, so the hint would not apply.
  if (!fs::path(stored).is_absolute() && stored[0] != '\\') {
    message += " (looked for " + resolved.lexically_normal().generic_string() +
               ": a relative path starts from the project's folder)";
  }
  return message;
}
