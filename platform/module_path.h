// The file of the loaded module (shared library or program) that holds a
// given address, as the platform reports a module's own path, and the
// folder of the running program.
#pragma once

#include <string>

// The absolute path of the module that holds address; empty when the
// platform cannot tell.
std::string ModuleFilePath(const void* address);

// The folder of the running program's file, links resolved; empty when it
// cannot be told for certain. Never a guess: the current folder may hold
// anyone's files, so it is not taken for the program's.
std::string ExecutableFolder();
