// Where lumora finds the files it brings along, the plug-in and the media
// module: beside the program in the build tree, and in the program's private
// library folder once installed. Both are found from the program's own
// folder, so an installed tree can be moved (or staged under DESTDIR) whole.
#pragma once

#include <string>

// The path of the named file lumora brings: beside the program where it is
// there, else in the private library folder. Empty when the program's own
// folder cannot be told; the current folder is never looked in.
std::string ProgramFilePath(const std::string& name);

// Says why ProgramFilePath is empty, as the end of an error message.
extern const char kNoProgramFolder[];
