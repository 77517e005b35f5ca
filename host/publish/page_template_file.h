// Reading the user's page template from disk, checked before anything is
// written.
#pragma once

#include <string>

#include "host/publish/page_template.h"

// Reads and parses the page template at path; false with error (naming
// the file) when it is missing, not a regular file, too large, unreadable
// or refused by the parser.
bool ReadPageTemplate(const std::string& path, PageTemplate& parsed, std::string& error);
