// The little JSON the host writes: quoted strings.
#pragma once

#include <string>
#include <string_view>

// A JSON string literal for UTF-8 text: quotes, backslashes and control
// characters escaped, everything else as it is.
std::string JsonQuote(std::string_view utf8);
