/*
 * Checks the roff writer from its small pieces up to a whole page. The first tests compare single
 * strings for escaping, fonts and usage forms; the later ones run ParseManual and ParseHelp on
 * short sources and hand the results to ManChapter and WriteManPage. Expected output is compared
 * in full, so a changed space, escape or order of requests makes a test fail.
 */
#include "docs/man_page.h"

#include <gtest/gtest.h>

namespace docs {
namespace {

TEST(ManPage, TextIsSafeForRoff) {
  struct Case {
    const char* text;
    const char* roff;
  };
  const Case cases[] = {
      {"C:\\music", "C:\\emusic"},
      {"--force", "\\-\\-force"},
      {"artist \xC2\xB7 genre", "artist \\[u00B7] genre"},
      {"\xE2\x80\x9Cquoted\xE2\x80\x9D", "\\[u201C]quoted\\[u201D]"},
      // A byte that is not UTF-8 is read as Latin-1 rather than passed on raw.
      {"bad \xFF byte", "bad \\[u00FF] byte"},
  };
  // The input is streamed into the message so that a failure tells which row of the table it came
  // from.
  for (const Case& c : cases) EXPECT_EQ(RoffText(c.text), c.roff) << c.text;
}

TEST(ManPage, InlineMarkupBecomesFonts) {
  EXPECT_EQ(RoffInline("press **OK**, `--all` or *Esc*"),
            "press \\fBOK\\fR, \\fB\\-\\-all\\fR or \\fIEsc\\fR");
}

TEST(ManPage, SynopsisMarksOptionsAndPlaceholders) {
  // Besides options and placeholders, this holds that lower-case words on either side of "|" stay
  // plain.
  EXPECT_EQ(RoffSynopsis("new PROJECT [--force] N... up|down"),
            "new \\fIPROJECT\\fR [\\fB\\-\\-force\\fR] \\fIN\\fR... up|down");
  // An optional group keeps together when the line wraps.
  EXPECT_EQ(RoffSynopsis("[--size WxH]"), "[\\fB\\-\\-size\\fR\\~WxH]");
}

// The chapter that carries @man, up to the next chapter, becomes the page;
// lines that would start with "." or "'" are kept from reading as requests.
TEST(ManPage, WritesTheMarkedChapter) {
  // The marked chapter stands between two others, so a slice that starts too early or ends too
  // late shows up as extra text.
  ParseResult source = ParseManual(
      "# Other\n\nNot in the page.\n\n"
      "# The command\n\n@man lumora 1 \"the host\"\n\n"
      ".cvx64 files are plug-ins.\n\n"
      "## Commands\n\n@commands\n\n"
      "## Exit status\n\n@exitstatus\n\n"
      "```\n'quoted\n```\n\n"
      "# After\n\nNot in the page either.\n");
  // ASSERT rather than EXPECT: after a failed parse the blocks below would mean nothing.
  ASSERT_TRUE(source.errors.empty());
  HostHelp help;
  help.main = ParseHelp(
      "usage: lumora COMMAND\n\ncommands:\n  new   make one\n\nexit status:\n  0   success\n");
  // The summary stays empty because the page is written from the name and the parsed help alone.
  CommandHelp command;
  command.name = "new";
  command.help =
      ParseHelp("usage: lumora new PROJECT\n\nWrites a project.\n\n  --force   replace it\n");
  help.commands.push_back(command);

  // The date is passed in, not taken from the clock, so the expected title line stays the same on
  // any day.
  std::string page = WriteManPage(ManChapter(source.blocks), help, "1.0", "2026-01-02");
  EXPECT_EQ(page,
            ".\\\" Written from the Lumora manual's source; edit that, not this.\n"
            ".TH \"LUMORA\" 1 \"2026\\-01\\-02\" \"Lumora 1.0\" \"Lumora manual\"\n"
            ".SH NAME\n"
            "lumora \\- the host\n"
            ".SH SYNOPSIS\n"
            ".SY \"lumora\"\n\\fICOMMAND\\fR\n.YS\n"
            ".SY \"lumora\"\nnew \\fIPROJECT\\fR\n.YS\n"
            ".SH DESCRIPTION\n"
            ".PP\n\\&.cvx64 files are plug\\-ins.\n"
            ".SH \"COMMANDS\"\n"
            ".SS \"lumora new\"\n"
            ".SY \"lumora\"\nnew \\fIPROJECT\\fR\n.YS\n"
            ".PP\nWrites a project.\n"
            ".TP\n\\fB\\-\\-force\\fR\nreplace it\n"
            ".SH \"EXIT STATUS\"\n"
            ".TP\n\\fB0\\fR\nsuccess\n"
            ".PP\n.RS 4\n.nf\n\\&'quoted\n.fi\n.RE\n");
}

TEST(ManPage, NoMarkedChapterNoPage) {
  // The program stops with a message when this result is empty, so it must not fall back to some
  // other chapter.
  ParseResult source = ParseManual("# Only\n\ntext\n");
  EXPECT_TRUE(ManChapter(source.blocks).empty());
}

}  // namespace
}  // namespace docs
