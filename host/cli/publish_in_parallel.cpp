/*
 * Starts the font lookup and the copy on threads of their own, each holding its argument by
 * reference and returning its outcome through a future.
 */
#include "host/cli/publish_in_parallel.h"

#include <cstdio>

void CPublishInParallel::LookUpFonts(const ParsedArgs& parsed) {
  fonts_ = std::async(std::launch::async, [&parsed] {
    FontLookup lookup;
    lookup.ok = ResolveFontFolders(parsed, lookup.folders, lookup.error);
    return lookup;
  });
}

void CPublishInParallel::Copy(const PublishPlan& plan, bool quiet) {
  copying_ = std::async(std::launch::async, [&plan, quiet] {
    return CopyPlannedFiles(plan, quiet ? nullptr : stderr);
  });
}
