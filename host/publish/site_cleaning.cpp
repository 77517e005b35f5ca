#include "host/publish/site_cleaning.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>

#include "host/publish/publish_steps.h"

namespace fs = std::filesystem;

std::vector<std::string> FilesInOutFolder(const PublishPlan& plan) {
  std::vector<fs::path> paths{plan.page, plan.stylesheet, plan.script, plan.playlist, plan.feed};
  paths.insert(paths.end(), plan.scriptParts.begin(), plan.scriptParts.end());
  for (const PlannedFile& file : plan.files) {
    if (!file.destination.empty()) paths.emplace_back(file.destination);
  }
  std::vector<std::string> relative;
  std::set<std::string> seen;
  for (const fs::path& path : paths) {
    if (!IsInside(plan.outFolder, path) || path == plan.outFolder) continue;
    std::string name = path.lexically_relative(plan.outFolder).generic_string();
    if (seen.insert(name).second) relative.push_back(std::move(name));
  }
  return relative;
}

std::vector<ManifestEntry> StaleFiles(const PublishPlan& plan, std::string& warning) {
  std::vector<ManifestEntry> old;
  std::string problem;
  if (!ReadManifest(plan.outFolder, old, problem)) {
    if (!problem.empty()) {
      warning = (plan.outFolder / kManifestName).string() + " cannot be used: " + problem +
                "; no file is removed";
    }
    return {};
  }
  const std::vector<std::string> now = FilesInOutFolder(plan);
  const std::set<std::string> written(now.begin(), now.end());
  std::vector<ManifestEntry> stale;
  for (const ManifestEntry& entry : old) {
    if (!written.count(entry.path) && StillAsWritten(plan.outFolder, entry)) {
      stale.push_back(entry);
    }
  }
  return stale;
}

void KeepManifest(const PublishPlan& plan, bool clean, bool quiet) {
  std::string warning;
  std::vector<ManifestEntry> stale = StaleFiles(plan, warning);
  if (!warning.empty()) std::fprintf(stderr, "lumora: warning: %s\n", warning.c_str());
  std::vector<ManifestEntry> entries;
  for (const std::string& name : FilesInOutFolder(plan)) {
    ManifestEntry entry;
    if (EntryOf(plan.outFolder, name, entry)) entries.push_back(entry);
  }
  size_t removed = 0;
  for (const ManifestEntry& entry : stale) {
    if (clean) {
      const Removal removal = RemoveIfStillAsWritten(plan.outFolder, entry);
      if (removal == Removal::kRemoved) {
        ++removed;
        if (!quiet) std::printf("removed %s\n", entry.path.c_str());
        continue;
      }
      if (removal == Removal::kFailed) {
        std::fprintf(stderr, "lumora: warning: cannot remove %s: %s\n",
                     (plan.outFolder / entry.path).c_str(), std::strerror(errno));
      }
    }
    entries.push_back(entry);
  }
  std::string error;
  if (!WriteFileReplacing((plan.outFolder / kManifestName).string(), EncodeManifest(entries),
                          error)) {
    std::fprintf(stderr, "lumora: warning: %s; a later --clean will not know this publish\n",
                 error.c_str());
  }
  if (clean && !quiet && removed == 0 && warning.empty()) {
    std::printf("removed nothing: every file an earlier publish wrote is still in use\n");
  }
}
