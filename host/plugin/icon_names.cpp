/*
 * Gets the icon table from the loaded plug-in as plain names, and words the refusal of a name that
 * is not among them.
 */
#include "host/plugin/icon_names.h"

#include <algorithm>

#include "host/plugin/exported_members.h"
#include "host/text/closest_names.h"
#include "host/text/text_args.h"
#include "platform/text_helpers.h"

bool FontAwesomeIconNames(const Plugin& plugin, std::vector<std::string>& names,
                          std::string& error) {
  // Cleared before anything can fail, so a failed call leaves an empty list and not the names of
  // an earlier one.
  names.clear();
  ExportedMembers members;
  if (!members.Resolve(plugin, error)) return false;
  ObjectPtr object = plugin.NewObject();
  if (!object) {
    error = "the plug-in could not create an object";
    return false;
  }
  CStringArray entries;
  members.GetIconFontMap(*object, u"Font Awesome", entries);
  for (const CString& entry : entries) names.push_back(ExtractField(entry, 0, u'|').ToUtf8());
  return true;
}

std::string UnknownIconMessage(const std::string& typed, const std::vector<std::string>& names) {
  std::string message = "no Font Awesome icon is named '" + typed + "' (";
  // Without a suggestion the parenthesis holds just the pointer to the list command.
  if (std::string suggestion = DidYouMean(typed, names); !suggestion.empty()) {
    message += suggestion + " ";
  }
  return message + "'lumora icons' lists them)";
}
