// The folders of a site as a publish makes and locks them.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "host/publish/publish_plan.h"

// A folder as the object joins it: ending with a separator.
std::string AsFolder(std::string path);

// OUTDIR or the root folder: made when missing (unless only looked at), as
// an absolute folder path.
bool MakeSiteFolder(const std::string& given, bool make, std::string& folder, std::string& error);

// Every folder the publish writes a file into.
std::vector<std::filesystem::path> WrittenFolders(const PublishPlan& plan);
