// The parts of a project as the commands' --json output writes them, so
// that 'show --json', 'page --json' and 'track list --json' agree.
#pragma once

#include <string>

#include "host/library/playlist.h"
#include "host/project/project_file.h"

// {"media": ..., "title": ..., "artist": ..., "cover": ..., "genre": ...}
std::string TrackJson(const TrackFields& track);

// {"title": ..., "description": ..., "breakpoints": [...], "publishRules": [...]}
// with its members on lines indented by indent spaces, the closing brace by
// indent - 2.
std::string PageJson(const ProjectPage& page, int indent);
