// The text of "lumora publish --help".
#pragma once

#include <string>

// The usage text with the media options before --quiet (the shared font
// folder options follow it, as the table adds them).
const std::string& PublishUsage();
