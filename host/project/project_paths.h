// Local paths kept in a project. A relative one is relative to the project
// file's folder, wherever the command runs, so a project and its media can
// move together; "\" separates like "/" because a project may come from
// Windows.
#pragma once

#include <filesystem>
#include <string>

// The folder that relative paths in the project at projectPath start from.
std::filesystem::path ProjectFolder(const std::string& projectPath);

// A stored local path as it reaches the disk from the current folder.
std::filesystem::path ResolveProjectPath(const std::string& projectPath, const std::string& stored);

// The text to store for a file named from the current folder: an absolute
// path stays absolute; a relative one is re-expressed from the project's
// folder, which leaves it as given when the command runs there.
std::string PathForProject(const std::string& projectPath, const std::filesystem::path& here);

// A warning for a stored media or cover reference that is a local path to
// no file, else empty. URLs and empty references are never missing.
std::string MissingFileWarning(const std::string& projectPath, const std::string& stored,
                               const std::string& what);
