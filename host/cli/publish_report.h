// What a publish tells: the summary line, the web versions' line, the
// media stage's warnings, and with --dry-run what the publish would do.
#pragma once

#include <cstddef>
#include <filesystem>

#include "host/media/media_stage.h"
#include "host/publish/publish_plan.h"

// The summary a publish prints, and a dry run with what it would do: one
// statement of what happened to the files, "41 local files (41
// unchanged)", or with how many were copied when some were.
void PrintSummary(bool dryRun, size_t players, size_t files, size_t copied, size_t unchanged,
                  const std::filesystem::path& page, bool complete, bool allowMissing);

// "web versions: 3 made, 2 from the cache; 4 lossless, 1 not playable in
// every browser", nothing without any.
void PrintWebVersions(bool dryRun, const MediaOutcome& outcome);

// What the media stage found: the tracks without a web version count as
// files that did not arrive as asked; those some browser cannot play (with
// --media-quality original) are warned of.
void ReportMedia(const MediaOutcome& media, bool allowMissing);

// A dry run: what the publish would do, from the plan and the media stage
// that the publish takes its decisions from. Returns the exit status.
int PrintDryRun(const PublishPlan& plan, const MediaOutcome& media, size_t players, bool clean,
                bool allowMissing);
