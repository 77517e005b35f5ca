// The file of the loaded module (shared library or program) that holds a
// given address, as the platform reports a module's own path.
#pragma once

#include <string>

// The absolute path of the module that holds address; empty when the
// platform cannot tell.
std::string ModuleFilePath(const void* address);
