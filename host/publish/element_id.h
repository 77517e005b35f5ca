// Element ids of player objects and the "$ID$" placeholder of the object's
// page texts.
#pragma once

#include <string>
#include <string_view>

// Letters, digits, hyphen and underscore, not empty and not starting with a
// digit (nor with a hyphen before a digit or alone): an id that stands in an
// attribute, a CSS selector and the script's selector without any quoting.
bool IsValidElementId(std::string_view id);

// Every "$ID$" replaced by the id.
std::string ReplaceIdPlaceholder(std::string_view text, std::string_view id);
