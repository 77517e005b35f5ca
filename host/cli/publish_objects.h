// What a publish asks of the plug-in's objects: their assets, the names
// the plan gives them, the page fragments and the player script.
#pragma once

#include <string>
#include <vector>

#include "host/plugin/plugin.h"
#include "host/project/project_file.h"
#include "host/publish/page_writer.h"
#include "host/publish/publish_plan.h"

// False with error for an element id that a page cannot use, or one used
// twice.
bool CheckElementIds(const Project& project, std::string& error);

// The files an object refers to, as the plan takes them.
PlayerAssets AssetsOf(CCorvaneExtension& object, const std::string& id);

// Tells the objects the published names, so that their markup points at the
// files. The markup reads only a reference's file name, so one that keeps
// its name needs no change.
// Returns whether any reference changed.
bool GivePublishedNames(std::vector<ObjectPtr>& objects, const PublishPlanInput& input,
                        const PublishPlan& plan);

// The page fragments of one object, its references already published.
PublishedPlayer ComposePlayer(CCorvaneExtension& object, const std::string& id,
                              const std::vector<int>& breakpoints);

// The player script is the plug-in's own file, the same for every object:
// a new object, whose sample tracks are all addresses, writes it and nothing
// else. It writes into a private folder, from which the script is moved into
// place, so that the object never writes through what it finds in the site.
// A script that does not arrive is reported with the files that did not.
void WriteScript(const Plugin& plugin, CStringArray& rules, const PublishPlan& plan);
