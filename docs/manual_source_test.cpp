/*
 * Checks the block reader and the inline reader against small sources written as strings. One test
 * parses a source with every kind of block and looks at the fields by position, one compares the
 * exact message and line number for broken sources, and the others cover carriage returns and
 * inline spans. Where results are indexed, their number is asserted first, so a wrong count stops
 * the test before it reads past the end.
 */
#include "docs/manual_source.h"

#include <gtest/gtest.h>

namespace docs {
namespace {

TEST(ManualSource, ReadsEveryKindOfBlock) {
  ParseResult r = ParseManual(
      "# Chapter\n"
      "\n"
      "First line\n"
      "second line.\n"
      "- one\n"
      "  continued\n"
      "- two\n"
      "\n"
      "1. first\n"
      "2. second\n"
      "\n"
      "| Key | Does \\| more |\n"
      "|---|---|\n"
      "| Tab | moves |\n"
      "\n"
      "```\n"
      "  indented\n"
      "\n"
      "kept\n"
      "```\n"
      "![A caption](images/a.png)\n"
      "<!-- a comment\n"
      "over lines -->\n"
      "@commands\n"
      "@man lumora 1 \"the host\"\n"
      "### Sub\n");
  ASSERT_EQ(r.errors, std::vector<std::string>{});
  // The comment in the source leaves no block. A block added to the source shifts the indexes of
  // those after it.
  ASSERT_EQ(r.blocks.size(), 10u);
  EXPECT_EQ(r.blocks[0].kind, Block::kHeading);
  EXPECT_EQ(r.blocks[0].level, 1);
  EXPECT_EQ(r.blocks[0].text, "Chapter");
  // A list item right under a paragraph line starts a list.
  EXPECT_EQ(r.blocks[1].text, "First line second line.");
  EXPECT_EQ(r.blocks[2].kind, Block::kBullets);
  EXPECT_EQ(r.blocks[2].items, (std::vector<std::string>{"one continued", "two"}));
  EXPECT_EQ(r.blocks[3].kind, Block::kNumbered);
  EXPECT_EQ(r.blocks[3].items, (std::vector<std::string>{"first", "second"}));
  EXPECT_EQ(r.blocks[4].kind, Block::kTable);
  EXPECT_EQ(r.blocks[4].rows,
            (std::vector<std::vector<std::string>>{{"Key", "Does | more"}, {"Tab", "moves"}}));
  EXPECT_EQ(r.blocks[5].kind, Block::kCode);
  // The indent and the blank line inside stay, while the newline before the closing fence goes.
  EXPECT_EQ(r.blocks[5].text, "  indented\n\nkept");
  EXPECT_EQ(r.blocks[6].kind, Block::kFigure);
  EXPECT_EQ(r.blocks[6].text, "A caption");
  EXPECT_EQ(r.blocks[6].path, "images/a.png");
  EXPECT_EQ(r.blocks[7].kind, Block::kCommands);
  EXPECT_EQ(r.blocks[8].kind, Block::kMan);
  EXPECT_EQ(r.blocks[8].path, "lumora");
  EXPECT_EQ(r.blocks[8].extra, "1");
  EXPECT_EQ(r.blocks[8].text, "the host");
  EXPECT_EQ(r.blocks[9].level, 3);
  // Holds only if the fenced block, the two-line comment and the blank lines are all counted line
  // by line.
  EXPECT_EQ(r.blocks[9].line, 26);
}

TEST(ManualSource, ErrorsNameTheirLine) {
  struct Case {
    std::string source;
    std::string error;
  };
  // Each source must cause exactly one error, as the loop asserts. The 89 characters are one more
  // than kCodeColumns allows.
  const Case cases[] = {
      {"text\n\n| a | b |\n|---|---|\n| 1 |\n", "5: table row has 1 cells, its heading 2"},
      {"| a | b |\n| 1 | 2 |\n", "1: table heading not followed by a rule (|---|)"},
      {"para\n\n```\ncode\n", "3: code block not closed with ```"},
      {"```\nfits\n" + std::string(89, 'x') + "\n```\n",
       "3: code line longer than 88 characters would be cut off"},
      {"<!-- open\n", "1: comment not closed with -->"},
      {"![caption]images/a.png\n", "1: picture must read ![Caption](path)"},
      {"@include x\n", "1: unknown directive @include"},
      {"@man lumora\n", "1: @man needs NAME SECTION \"SUMMARY\""},
  };
  for (const Case& c : cases) {
    ParseResult r = ParseManual(c.source);
    // A failed assert ends the whole test, so later cases do not run; the streamed source tells
    // which case it was.
    ASSERT_EQ(r.errors.size(), 1u) << c.source;
    EXPECT_EQ(r.errors[0], c.error) << c.source;
  }
}

TEST(ManualSource, WindowsLineEndsReadAsPlainOnes) {
  // The line with nothing but its line end must count as blank and add nothing to the paragraph.
  ParseResult r = ParseManual("# Title\r\n\r\nsome\r\ntext\r\n");
  ASSERT_EQ(r.blocks.size(), 2u);
  EXPECT_EQ(r.blocks[0].text, "Title");
  EXPECT_EQ(r.blocks[1].text, "some text");
}

TEST(ManualSource, InlineSpans) {
  struct Case {
    const char* text;
    std::vector<Span> spans;
  };
  // Spans are filled in field order: text, bold, italic, code. In the fourth case the three
  // closing stars end bold first, then italic.
  const Case cases[] = {
      {"plain", {{"plain"}}},
      {"a **b** c", {{"a "}, {"b", true}, {" c"}}},
      {"*it* and `co*de`", {{"it", false, true}, {" and "}, {"co*de", false, false, true}}},
      {"**bold *both***", {{"bold ", true}, {"both", true, true}}},
      // Markers that are not closed, or stand alone, stay as text.
      {"2 * 3 and `open", {{"2 * 3 and `open"}}},
      {"**open", {{"**open"}}},
      {"\\*star\\* and a \\\\", {{"*star* and a \\"}}},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseInline(c.text), c.spans) << c.text;
  EXPECT_EQ(PlainText("press **OK** or `Esc`"), "press OK or Esc");
}

}  // namespace
}  // namespace docs
