// The files a publish writes beside the page for other programs (the
// playlist file, and with the site's address the feed) and the sharing
// cards of the page, from the tracks as published.
#pragma once

#include <string>
#include <vector>

#include "host/plugin/plugin.h"
#include "host/project/project_file.h"
#include "host/publish/publish_plan.h"
#include "host/publish/publish_steps.h"
#include "host/publish/share_card.h"

// Leaves out of the plan the playlist file or feed of OUTDIR that lumora
// did not write (the user's own, kept as it is), with a warning each.
void KeepUsersOwnExtras(PublishPlan& plan);

// Writes the plan's playlist file and feed (a file already as it would be
// written is left alone); returns the head tags of the sharing cards, or
// none without a site address. Problems are warnings: the page stands
// without them.
std::vector<HeadTag> WriteSiteExtras(const ProjectPage& page, const std::vector<ObjectPtr>& objects,
                                     const PublishPlan& plan, const CopyOutcome& copied);

// The dry run's lines for them.
void PrintSiteExtrasDryRun(const PublishPlan& plan);
