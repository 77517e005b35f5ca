// Publish rules as the host keeps them: "extension|folder", the folder
// relative to the publish folder. The object reads them in lower case and the
// last rule for an extension wins.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// A rule's folder goes into file paths and, unchanged, into the page's
// addresses (the head script's src among them), and rules come from shared
// project files. So a folder must be a relative path of plain segments
// separated by "/" or "\": no empty, "." or ".." segment, no drive, and none
// of the characters that end an attribute, start markup or change what an
// address means (quotes, "<", ">", "`", "|", ":", "#", "?", "%", control
// characters), no space at either end (a browser drops it from the address)
// and no name of more than 255 bytes. The empty folder (the publish folder
// itself) is allowed.
// Returns false with a message naming the folder.
bool CheckRuleFolder(std::string_view folder, std::string& error);

// Adds the rule of a "--rule EXT=FOLDER" option, replacing the rules for the
// same extension (compared without regard to case). Returns false, with a
// message, for a malformed option: invalid UTF-8, an empty or dotted
// extension, or a folder that CheckRuleFolder refuses (after trailing
// separators are dropped).
bool AddPublishRule(std::vector<std::string>& rules, std::string_view option, std::string& error);

// Checks every rule as it will be used ("extension|folder"), for rules that
// come from a project file. Returns false with a message naming the rule.
bool CheckPublishRules(const std::vector<std::string>& rules, std::string& error);

// The text with control characters shown as \xNN, for messages that quote
// outside input.
std::string Printable(std::string_view text);

// The folder of the rules for a file's extension, lower case, or empty; the
// same reading as the object's.
std::string RuleFolderFor(const std::vector<std::string>& rules, std::string_view file);

// The text after the last "\" or "/".
std::string FileNameOfPath(std::string_view path);
