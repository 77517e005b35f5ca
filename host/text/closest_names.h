// "Did you mean ...?" for every name a user types: commands, options, field
// names, icon names. One helper, so that each suggests alike.
#pragma once

#include <string>
#include <vector>

// Up to three names nearest to a mistyped one, nearest first: fewest edits
// (case ignored), a name that holds the typed text counting as near; empty
// when none is close enough to be meant.
std::vector<std::string> ClosestNames(const std::string& typed,
                                      const std::vector<std::string>& names);

// "did you mean play, plane or plus?" for the closest names, with prefix
// before each ("--"), or "" when none is close.
std::string DidYouMean(const std::string& typed, const std::vector<std::string>& names,
                       const std::string& prefix = "");
