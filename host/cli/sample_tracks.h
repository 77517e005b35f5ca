// The sample tracks a new player object starts with: a project published
// with them alone would put five demo songs on the user's page.
#pragma once

#include <vector>

#include "host/plugin/plugin.h"
#include "host/project/project_file.h"

// Warns on standard error of each object whose playlist holds nothing but
// sample tracks, naming its element id and how to replace them.
void WarnOfSampleTracks(const Plugin& plugin, const std::string& projectPath,
                        const Project& project, const std::vector<ObjectPtr>& objects);
