/*
 * Prints what a publication did, or in a dry run would do, on standard output, and its problems on
 * standard error. PrintDryRun goes through the plan's files, counts each as copied, unchanged or
 * missing, and passes the counts to the same PrintSummary that words a real publication's result.
 * Missing files and undecodable tracks make the result incomplete, which decides the exit status
 * unless allowMissing is set.
 */
#include "host/cli/publish_report.h"

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "host/cli/command.h"
#include "host/cli/publish_extras.h"
#include "host/publish/publish_steps.h"
#include "host/publish/site_cleaning.h"

namespace fs = std::filesystem;

void PrintSummary(bool dryRun, size_t players, size_t files, size_t copied, size_t unchanged,
                  const std::filesystem::path& page, bool complete, bool allowMissing) {
  std::string counts;
  // The counts appear only when something was unchanged: 3 copied and 38 unchanged give both
  // numbers, 0 and 41 give "(41 unchanged)", and 41 and 0 give nothing, as the file count already
  // says it.
  if (unchanged && copied) {
    counts =
        " (" + std::to_string(copied) + " copied, " + std::to_string(unchanged) + " unchanged)";
  } else if (unchanged) {
    counts = " (" + std::to_string(unchanged) + " unchanged)";
  }
  // allowMissing matters only for an incomplete result; a complete one gets no remark either way.
  const char* state = complete ? "" : allowMissing ? " (with warnings)" : " (incomplete)";
  std::printf("%s %zu %s and %zu local %s%s to %s%s%s\n",
              dryRun ? "dry run: would publish" : "published", players,
              players == 1 ? "player" : "players", files, files == 1 ? "file" : "files",
              counts.c_str(), page.string().c_str(), state, dryRun ? "; nothing was written" : "");
}

void PrintWebVersions(bool dryRun, const MediaOutcome& outcome) {
  if (outcome.made + outcome.fromCache == 0) return;
  std::string reasons;
  // This list fixes the order of the reasons in the line, while byReason is indexed by the enum's
  // value. The first reason printed follows "; " and later ones ", ".
  for (WebReason reason : {WebReason::kLossless, WebReason::kNotEverywhere, WebReason::kBitRate}) {
    const size_t count = outcome.byReason[static_cast<size_t>(reason)];
    if (count == 0) continue;
    reasons +=
        (reasons.empty() ? "; " : ", ") + std::to_string(count) + " " + WebReasonText(reason);
  }
  std::printf("web versions: %zu %s, %zu from the cache%s\n", outcome.made,
              dryRun ? "to make" : "made", outcome.fromCache, reasons.c_str());
}

// Undecodable tracks are called warnings only with allowMissing, since otherwise they make the
// publication fail. The notEverywhere lines are warnings in both cases and do not affect the
// status.
void ReportMedia(const MediaOutcome& media, bool allowMissing) {
  for (const std::string& line : media.undecodable) {
    std::fprintf(stderr, "lumora: %s%s\n", allowMissing ? "warning: " : "", line.c_str());
  }
  for (const std::string& line : media.notEverywhere) {
    std::fprintf(stderr, "lumora: warning: %s\n", line.c_str());
  }
}

int PrintDryRun(const PublishPlan& plan, const MediaOutcome& media, size_t players, bool clean,
                bool allowMissing) {
  // OUTDIR is tried before the root folder, which may contain it: with OUTDIR /site/player and
  // root /site, /site/player/a.js is shown as a.js and /site/media/b.mp3 as media/b.mp3.
  auto shown = [&plan](const std::string& path) {
    const fs::path at(path);
    if (IsInside(plan.outFolder, at)) return at.lexically_relative(plan.outFolder).generic_string();
    if (IsInside(plan.rootFolder, at)) {
      return at.lexically_relative(plan.rootFolder).generic_string();
    }
    return path;
  };
  std::printf("would write     %s\n", shown(plan.page.string()).c_str());
  if (!plan.stylesheet.empty()) {
    std::printf("would write     %s\n", shown(plan.stylesheet.string()).c_str());
  }
  std::printf("would write     %s\n", shown(plan.script.string()).c_str());
  for (const fs::path& part : plan.scriptParts) {
    std::printf("would write     %s\n", shown(part.string()).c_str());
  }
  PrintSiteExtrasDryRun(plan);
  size_t copy = 0, unchanged = 0, missing = 0;
  for (const PlannedFile& file : plan.files) {
    if (file.destination.empty()) {
      std::printf("would skip      %s: it names no file\n", file.what.c_str());
      ++missing;
      continue;
    }
    const std::string to = shown(file.destination);
    const std::string from = fs::path(file.source).filename().string();
    // A web version is expected to have another name, such as song.m4a for song.flac, so it does
    // not count as renamed.
    const bool renamed = !file.webVersion && fs::path(file.destination).filename() != from;
    // A web version the cache holds is the file the copy compares.
    const bool cached = file.webVersion && file.source != file.webSource;
    // A folder or device at the source path is skipped like a file that is absent.
    if (!file.found || !S_ISREG(file.info.st_mode)) {
      std::printf("would skip      %s: its file %s does not exist\n", to.c_str(),
                  file.source.c_str());
      ++missing;
    } else if ((!file.webVersion || cached) && DestinationUnchanged(file)) {
      // A web version not yet in the cache does not get here, because there is no encoded file to
      // compare with the destination.
      std::printf("unchanged       %s\n", to.c_str());
      ++unchanged;
    } else if (file.webVersion) {
      std::printf("would write     %s (web version of %s%s)\n", to.c_str(), file.webSource.c_str(),
                  cached ? ", from the cache" : "");
      ++copy;
    } else {
      std::printf("would copy      %s (%s %s)\n", to.c_str(), renamed ? "renamed from" : "from",
                  file.source.c_str());
      ++copy;
    }
  }
  if (clean) {
    std::string warning;
    size_t removed = 0;
    // StaleFiles may fill in warning, so it is looked at after this loop.
    for (const ManifestEntry& entry : StaleFiles(plan, warning)) {
      std::printf("would remove    %s (an earlier publish wrote it)\n", entry.path.c_str());
      ++removed;
    }
    if (!warning.empty()) std::fprintf(stderr, "lumora: warning: %s\n", warning.c_str());
    std::printf("would remove %zu %s\n", removed, removed == 1 ? "file" : "files");
  }
  ReportMedia(media, allowMissing);
  const bool complete = missing == 0 && media.undecodable.empty();
  // Each planned file raised exactly one of the three counters, so the difference equals copy plus
  // unchanged: 41 files with 2 missing are reported as 39.
  PrintSummary(true, players, plan.files.size() - missing, copy, unchanged, plan.page, complete,
               allowMissing);
  PrintWebVersions(true, media);
  return complete || allowMissing ? kExitOk : kExitBadInput;
}
