/*
 * Ranks known names by their nearness to a mistyped one and phrases the best as a question.
 * ClosestNames compares in lower case but returns the names in their own spelling; DidYouMean
 * joins its result into a sentence.
 */
#include "host/text/closest_names.h"

#include <algorithm>

#include "host/text/text_args.h"

namespace {

// Levenshtein distance kept in a single row; diagonal saves the entry just overwritten. A swap
// costs two edits: "hlep" to "help" is 2.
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

std::vector<std::string> ClosestNames(const std::string& typed,
                                      const std::vector<std::string>& names) {
  const std::string key = AsciiLower(typed);
  // Beyond this many edits a name is a different word, not a typo.
  const size_t limit = std::max<size_t>(2, key.size() / 3);
  struct Scored {
    size_t score, distance, index;
  };
  std::vector<Scored> scored;
  for (size_t i = 0; i < names.size(); ++i) {
    const std::string name = AsciiLower(names[i]);
    size_t distance = EditDistance(key, name);
    size_t score = distance;
    // A name containing the typed text scores at most 1: "color" finds "accentColor" despite six
    // edits. Under three characters, too many names would match.
    if (key.size() >= 3 && name.find(key) != std::string::npos) score = std::min<size_t>(score, 1);
    if (score <= limit) scored.push_back({score, distance, i});
  }
  std::stable_sort(scored.begin(), scored.end(), [](const Scored& a, const Scored& b) {
    // Equal scores are ordered by real distance, then by their order in names.
    return a.score != b.score ? a.score < b.score : a.distance < b.distance;
  });
  std::vector<std::string> closest;
  for (size_t i = 0; i < scored.size() && i < 3; ++i) closest.push_back(names[scored[i].index]);
  return closest;
}

std::string DidYouMean(const std::string& typed, const std::vector<std::string>& names,
                       const std::string& prefix) {
  const std::vector<std::string> closest = ClosestNames(typed, names);
  if (closest.empty()) return "";
  std::string text = "did you mean ";
  for (size_t i = 0; i < closest.size(); ++i) {
    if (i) text += i + 1 == closest.size() ? " or " : ", ";
    text += prefix + closest[i];
  }
  return text + "?";
}
