/*
 * Checks the parser on two sample help texts, one for a single command and one for the whole
 * program, and the wrapper on a table of usage forms. The expected values are whole lists, so a
 * line that lands in the wrong list fails the test as surely as a lost one.
 */
#include "docs/command_help.h"

#include <gtest/gtest.h>

namespace docs {
namespace {

// The second usage line starts a new form because it begins with "lumora" once trimmed; the third
// does not and joins it after one space. "--trace" has no description on its own line, so the
// deeper line below supplies all of its text.
TEST(CommandHelp, ReadsUsagesParagraphsAndOptions) {
  HelpText h = ParseHelp(
      "usage: lumora track PROJECT list\n"
      "       lumora track PROJECT edit N [--media M]\n"
      "                                   [--genre G]\n"
      "\n"
      "Tracks are numbered from 1\n"
      "in play order.\n"
      "\n"
      "options:\n"
      "  --object ID   the player object\n"
      "                (default: the first)\n"
      "  --quiet       print nothing\n"
      "  --trace\n"
      "                print every call\n");
  EXPECT_EQ(h.usages,
            (std::vector<std::string>{"lumora track PROJECT list",
                                      "lumora track PROJECT edit N [--media M] [--genre G]"}));
  EXPECT_EQ(h.paragraphs, std::vector<std::string>{"Tracks are numbered from 1 in play order."});
  EXPECT_EQ(h.entries,
            (std::vector<HelpEntry>{{"--object ID", "the player object (default: the first)"},
                                    {"--quiet", "print nothing"},
                                    {"--trace", "print every call"}}));
}

TEST(CommandHelp, ReadsTheCommandListOfTheMainHelp) {
  HelpText h = ParseHelp(
      "usage: lumora [--plugin PATH] COMMAND [ARGS...]\n"
      "\n"
      "A host for the plug-in.\n"
      "\n"
      "commands:\n"
      "  info       show what the plug-in reports\n"
      "  new        create a project\n"
      "\n"
      "'lumora COMMAND --help' describes one command.\n"
      "\n"
      "exit status:\n"
      "  0   success\n"
      "  2   a usage error: an unknown\n"
      "      command\n");
  EXPECT_EQ(h.usages, std::vector<std::string>{"lumora [--plugin PATH] COMMAND [ARGS...]"});
  EXPECT_EQ(h.paragraphs,
            (std::vector<std::string>{"A host for the plug-in.",
                                      "'lumora COMMAND --help' describes one command."}));
  EXPECT_EQ(h.entries, (std::vector<HelpEntry>{{"info", "show what the plug-in reports"},
                                               {"new", "create a project"}}));
  // The status table is no command.
  EXPECT_EQ(h.exitStatuses,
            (std::vector<HelpEntry>{{"0", "success"}, {"2", "a usage error: an unknown command"}}));
}

// The width of 52 is the exact length of the first wrapped line, so that case also pins the limit
// as inclusive. Its second line is indented by 15: 6 for "lumora", 7 for "publish" and 2 spaces.
// In the last case the indent is 6 + 4 + 2 = 12, and the 33-character group runs past column 20
// unbroken.
TEST(CommandHelp, WrapsUsagesBetweenGroups) {
  struct Case {
    const char* usage;
    size_t columns;
    const char* wrapped;
  };
  const Case cases[] = {
      {"lumora new PROJECT [--force]", 40, "lumora new PROJECT [--force]"},
      {"lumora publish PROJECT OUTDIR [--rule EXT=FOLDER]... [--root-folder DIR] [--quiet]", 52,
       "lumora publish PROJECT OUTDIR [--rule EXT=FOLDER]...\n"
       "               [--root-folder DIR] [--quiet]"},
      // A word longer than a line still stands on a line of its own.
      {"lumora icon [--a-very-long-option-name VALUE]", 20,
       "lumora icon\n            [--a-very-long-option-name VALUE]"},
  };
  for (const Case& c : cases) EXPECT_EQ(WrapUsage(c.usage, c.columns), c.wrapped) << c.usage;
}

}  // namespace
}  // namespace docs
