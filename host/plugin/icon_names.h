// Icon names as the host checks them: only a name in the Font Awesome table
// draws a glyph, so the commands refuse any other and suggest the nearest.
#pragma once

#include <string>
#include <vector>

#include "host/plugin/plugin.h"

// The names of the Font Awesome table, in table order, read through the
// plug-in. False with one line in error when the plug-in cannot give them.
bool FontAwesomeIconNames(const Plugin& plugin, std::vector<std::string>& names,
                          std::string& error);

// "no Font Awesome icon is named 'plya' (did you mean play, plane or plus?
// 'lumora icons' lists them)"
std::string UnknownIconMessage(const std::string& typed, const std::vector<std::string>& names);
