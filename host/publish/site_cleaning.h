// The manifest of what a publish wrote into OUTDIR, and --clean: the files
// an earlier publish wrote that this one no longer writes.
#pragma once

#include <string>
#include <vector>

#include "host/publish/publish_plan.h"
#include "host/publish/site_manifest.h"

// The files of the plan that lie in OUTDIR, relative to it: those the
// manifest keeps.
std::vector<std::string> FilesInOutFolder(const PublishPlan& plan);

// What an earlier publish wrote that this one does not: the files --clean
// removes. Only those still as written; none when the manifest is missing
// or damaged (warning says so for a damaged one).
std::vector<ManifestEntry> StaleFiles(const PublishPlan& plan, std::string& warning);

// Removes the stale files (with clean), each checked again as it is
// removed, with the folders of OUTDIR that this leaves empty, and writes
// the manifest: every file this publish put in OUTDIR, and the stale ones
// still there, so that a later --clean still knows them. Unless quiet,
// says what was removed.
void KeepManifest(const PublishPlan& plan, bool clean, bool quiet);
