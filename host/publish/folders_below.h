// Folders made below a base folder without ever leaving it: a folder on the
// way that is a symbolic link leading outside the base is refused, so that
// nothing written there lands elsewhere. Publishing prepares OUTDIR's
// folders this way, the import its covers folder.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

// Creates each of folders (relative to base, one segment at a time) where it
// is missing. Returns false with one line in error for a link leading
// outside base (the line ends with advice, what the user can do about it), a
// link to a file, or a folder that cannot be made.
bool PrepareFoldersBelow(const std::filesystem::path& base,
                         const std::vector<std::filesystem::path>& folders, const char* advice,
                         std::string& error);
