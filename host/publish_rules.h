// Publish rules as the host keeps them: "extension|folder", the folder
// relative to the publish folder. The object reads them in lower case and the
// last rule for an extension wins.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// Adds the rule of a "--rule EXT=FOLDER" option, replacing the rules for the
// same extension (compared without regard to case). Returns false, with a
// message, for a malformed option: an empty or dotted extension, a "|" or an
// absolute or parent folder.
bool AddPublishRule(std::vector<std::string>& rules, std::string_view option, std::string& error);

// The folder of the rules for a file's extension, lower case, or empty; the
// same reading as the object's.
std::string RuleFolderFor(const std::vector<std::string>& rules, std::string_view file);

// The text after the last "\" or "/".
std::string FileNameOfPath(std::string_view path);
