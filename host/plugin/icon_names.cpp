#include "host/plugin/icon_names.h"

#include <algorithm>

#include "host/plugin/exported_members.h"
#include "host/text/text_args.h"
#include "platform/text_helpers.h"

namespace {

size_t EditDistance(const std::string& a, const std::string& b) {
  std::vector<size_t> row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    size_t diagonal = row[0];
    row[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] != b[j - 1])});
      diagonal = above;
    }
  }
  return row[b.size()];
}

}  // namespace

bool FontAwesomeIconNames(const Plugin& plugin, std::vector<std::string>& names,
                          std::string& error) {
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

std::vector<std::string> ClosestIconNames(const std::string& typed,
                                          const std::vector<std::string>& names) {
  const std::string key = AsciiLower(typed);
  // Beyond this many edits a name is a different word, not a typo.
  const size_t limit = std::max<size_t>(2, key.size() / 3);
  struct Scored {
    size_t score, distance, index;
  };
  std::vector<Scored> scored;
  for (size_t i = 0; i < names.size(); ++i) {
    size_t distance = EditDistance(key, names[i]);
    size_t score = distance;
    if (key.size() >= 3 && names[i].find(key) != std::string::npos)
      score = std::min<size_t>(score, 1);
    if (score <= limit) scored.push_back({score, distance, i});
  }
  std::stable_sort(scored.begin(), scored.end(), [](const Scored& a, const Scored& b) {
    return a.score != b.score ? a.score < b.score : a.distance < b.distance;
  });
  std::vector<std::string> closest;
  for (size_t i = 0; i < scored.size() && i < 3; ++i) closest.push_back(names[scored[i].index]);
  return closest;
}

std::string UnknownIconMessage(const std::string& typed, const std::vector<std::string>& names) {
  std::string message = "no Font Awesome icon is named '" + typed + "' (";
  std::vector<std::string> closest = ClosestIconNames(typed, names);
  if (!closest.empty()) {
    message += "did you mean ";
    for (size_t i = 0; i < closest.size(); ++i) {
      if (i) message += i + 1 == closest.size() ? " or " : ", ";
      message += closest[i];
    }
    message += "? ";
  }
  return message + "'lumora icons' lists them)";
}
