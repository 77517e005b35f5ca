// Web versions in a publication: between the plan and the copy, each local
// track that is lossless, that some browser cannot play or that is above
// kCopiedBitRate (host/publish/browser_formats.h decides) gets an AAC-LC
// .m4a version and each cover a small JPEG or WebP, made on every core or
// taken from the cache. The plan is then made again with the web versions'
// names, and their cache entries become the files the copy publishes. A
// source that cannot be decoded is published as it is and reported.
#pragma once

#include <cstdio>
#include <string>
#include <unordered_map>
#include <vector>

#include "host/publish/browser_formats.h"
#include "host/publish/publish_plan.h"
#include "host/text/options.h"

enum class MediaQuality { kStandard, kFrugal, kOriginal };

struct MediaSettings {
  MediaQuality quality = MediaQuality::kStandard;
  bool normalise = false;
  double targetLufs = 0;
  std::string cacheFolder;
  std::FILE* progress = nullptr;  // a terminal for the progress line, or null
  // Decide as a publish does, from the same probes and cache entries, but
  // encode nothing and write nothing: the cache is only read. A web version
  // the cache does not hold keeps its source in the plan.
  bool dryRun = false;
};

// The usage text of --media-quality, --loudness and --cache.
extern const char kMediaOptionsHelp[];

// Reads --media-quality, --loudness and --cache; false with error for a
// bad value.
bool ReadMediaSettings(const ParsedArgs& parsed, MediaSettings& settings, std::string& error);

struct MediaOutcome {
  std::vector<std::string> undecodable;  // one line each, published as the original
  // With --media-quality original: the tracks some browser cannot play.
  std::vector<std::string> notEverywhere;
  std::size_t made = 0;          // web versions encoded now (in a dry run: to encode)
  std::size_t fromCache = 0;     // and taken from the cache
  std::size_t byReason[4] = {};  // the tracks' web versions by WebReason
};

// Makes the web versions of the plan's files and plans the publication
// again with their names. input is the plan's input; plan is replaced.
// False with error when the cache cannot be used or the new plan fails.
bool PublishWebMedia(const MediaSettings& settings, PublishPlanInput& input, PublishPlan& plan,
                     MediaOutcome& outcome, std::string& error);
