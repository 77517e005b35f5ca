/*
 * Checks the name suggestions from both ends: a table of typed words against the exact list
 * ClosestNames returns, then the finished sentence DidYouMean builds from such a list.
 */
#include "host/text/closest_names.h"

#include <gtest/gtest.h>

namespace {

TEST(ClosestNamesTest, SuggestsTheNamesMeant) {
  const std::vector<std::string> commands = {"info", "new",   "show", "set",  "track",
                                             "icon", "icons", "page", "help", "version"};
  const std::vector<std::string> fields = {"accentColor", "textColor", "mutedColor", "queueTitle"};
  const struct {
    const char* typed;
    const std::vector<std::string>* names;
    // The whole list in order, so an extra suggestion fails as surely as a missing one; empty
    // means nothing may be suggested.
    std::vector<std::string> closest;
  } kCases[] = {
      {"hlep", &commands, {"help"}},
      {"trak", &commands, {"track"}},
      {"verison", &commands, {"version"}},
      // Case is no edit: the field names are camelCase, people type lower.
      {"accentcolor", &fields, {"accentColor"}},
      {"ACCENTCOLOUR", &fields, {"accentColor"}},
      // A different word is not a typo.
      {"frobnicate", &commands, {}},
      {"qq", &fields, {}},
  };
  // The typed word is streamed because all cases share this one assertion.
  for (const auto& c : kCases) EXPECT_EQ(ClosestNames(c.typed, *c.names), c.closest) << c.typed;
}

TEST(ClosestNamesTest, NamesUpToThreeWithTheirPrefix) {
  const std::vector<std::string> options = {"title", "tile", "titles", "artist", "cover"};
  // Pins the order, the "or" before the last name and the prefix on each.
  EXPECT_EQ(DidYouMean("titel", options, "--"), "did you mean --title, --tile or --titles?");
  EXPECT_EQ(DidYouMean("zzzzzz", options, "--"), "");
}

}  // namespace
