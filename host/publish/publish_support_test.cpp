/*
 * Checks the text side of publishing: which element ids pass, how placeholders and rule options
 * are read, how a page is put together around its players, and what the copy progress line says.
 * The page tests fill PublishedPlayer values by hand and mainly compare the built text exactly,
 * either from BuildIndexHtml or from ParsePageTemplate followed by BuildTemplatePage, so a changed
 * line end or a moved tag fails them. The progress tests name files under /nonexistent, so their
 * counts come from the item sizes and the Arrived calls alone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/publish/copy_progress.h"
#include "host/publish/element_id.h"
#include "host/publish/page_writer.h"
#include "host/publish/publish_rules.h"

namespace {

TEST(ElementId, LettersDigitsHyphenUnderscoreNotLeadingDigit) {
  for (const char* id : {"player", "Player_1", "_x", "a-b-c", "-a", "--x", "A9"}) {
    EXPECT_TRUE(IsValidElementId(id)) << id;
  }
  // A hyphen may lead, but not alone or before a digit, because "#-" and "#-1" are not id
  // selectors in CSS. Bytes outside ASCII are refused, and so is the placeholder itself.
  for (const char* id :
       {"", "1player", "9", "-", "-1", "a b", "a.b", "a#b", "a\"b", "a<b", "caf\xc3\xa9", "$ID$"}) {
    EXPECT_FALSE(IsValidElementId(id)) << id;
  }
}

TEST(ElementId, EveryPlaceholderIsReplaced) {
  EXPECT_EQ(ReplaceIdPlaceholder("#$ID$ { } @keyframes $ID$-spin $ID$", "p1"),
            "#p1 { } @keyframes p1-spin p1");
  EXPECT_EQ(ReplaceIdPlaceholder("$ID$$ID$", "a"), "aa");
  // Without its closing "$" this is ordinary text and stays.
  EXPECT_EQ(ReplaceIdPlaceholder("no placeholder $ID", "a"), "no placeholder $ID");
  // Replaced text is not searched again.
  EXPECT_EQ(ReplaceIdPlaceholder("$ID$ID$", "$ID"), "$IDID$");
}

TEST(PublishRules, OptionAddsOrOverridesByExtension) {
  std::vector<std::string> rules = {"js|js", "MP3|Media", "mp3|audio", "jpg|images"};
  std::string error;
  ASSERT_TRUE(AddPublishRule(rules, "mp3=Sound\\Tracks", error)) << error;
  // Both mp3 rules go, whatever their case, and the new one is appended, so the order of the
  // remaining rules is kept.
  EXPECT_EQ(rules, (std::vector<std::string>{"js|js", "jpg|images", "mp3|Sound\\Tracks"}));
  // One leading dot and the trailing separator are dropped, while the case of the extension is
  // stored as typed.
  ASSERT_TRUE(AddPublishRule(rules, ".OGG=media/", error)) << error;
  EXPECT_EQ(rules.back(), "OGG|media");
  ASSERT_TRUE(AddPublishRule(rules, "js=", error)) << error;
  EXPECT_EQ(rules.back(), "js|");
  // An empty result has two meanings: a rule that names the publish folder itself, as here, or no
  // rule at all.
  EXPECT_EQ(RuleFolderFor(rules, "x.js"), "");

  // Each folder here is refused for its own reason: the "|" that separates a stored rule, a
  // leading separator that makes an empty first segment, or a ".." segment, even one in the
  // middle.
  for (const char* bad : {"mp3", "=media", "m.p3=x", "mp3=a|b", "mp3=/abs", "mp3=..",
                          "mp3=a/../../b", "mp3=\\\\server"}) {
    std::vector<std::string> before = rules;
    EXPECT_FALSE(AddPublishRule(rules, bad, error)) << bad;
    EXPECT_FALSE(error.empty()) << bad;
    // A refused option must leave the list untouched, including the older rules for the same
    // extension.
    EXPECT_EQ(rules, before) << bad;
  }
}

TEST(PublishRules, FolderForReadsLikeTheObject) {
  const std::vector<std::string> rules = {"MP3|Media\\Audio", "mp3|audio", "jpg|Images"};
  // "MP3" and "mp3" are one extension here, so the later rule gives the folder.
  EXPECT_EQ(RuleFolderFor(rules, "/home/a/Song.Mp3"), "audio");
  EXPECT_EQ(RuleFolderFor(rules, "C:\\art\\c.JPG"), "images");
  // The dot belongs to a folder's name; the extension is looked for only in the last segment, and
  // README has none.
  EXPECT_EQ(RuleFolderFor(rules, "/home/a.mp3/README"), "");
  EXPECT_EQ(RuleFolderFor({}, "a.mp3"), "");
  EXPECT_EQ(FileNameOfPath("C:\\a\\b.mp3"), "b.mp3");
  EXPECT_EQ(FileNameOfPath("/a/b c.mp3"), "b c.mp3");
  EXPECT_EQ(FileNameOfPath("plain"), "plain");
}

TEST(PageWriter, WholePageAroundOnePlayer) {
  PublishedPlayer player;
  player.id = "p1";
  player.html = "<div id=\"p1\">\r\n  <img id=\"cover\" alt=\"Cover\" />\r\n</div>\r\n";
  player.head =
      "<script type=\"text/javascript\" src=\"js/lumora.min.js\"></script>\r\n<script>"
      "go('#p1');</script>\r\n";
  player.css = "#p1 {\r\n  --a: 1;\r\n}\r\n";
  // Breakpoint rules arrive with bare LF while the other pieces use CRLF; the expected page has LF
  // throughout.
  player.breakpointCss = {"@media (max-width: 480px) {\n#p1\n{\n}\n}\n"};
  // The copy keeps the id and the rules of p1; only head and html are changed below. That is why
  // the expected page holds the "#p1" rules twice: styles are not merged.
  PublishedPlayer second = player;
  second.head =
      "<script type=\"text/javascript\" src=\"js/lumora.min.js\"></script>\r\n<script>"
      "go('#p2');</script>\r\n";
  second.html = "<div id=\"p2\"></div>\r\n";
  const std::string html =
      BuildIndexHtml("Songs & <more>", "Tunes \"for\" <you>", {player, second});
  // The script element with a src, the same in both heads, appears once, while the two inline
  // scripts both stay. The cover image, which came without a src, gets an inline one.
  EXPECT_EQ(html,
            "<!DOCTYPE html>\n"
            "<html lang=\"en\">\n"
            "<head>\n"
            "<meta charset=\"utf-8\">\n"
            "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
            "<title>Songs &amp; &lt;more&gt;</title>\n"
            "<meta name=\"description\" content=\"Tunes &quot;for&quot; &lt;you&gt;\">\n"
            "<link rel=\"icon\" href=\"data:,\">\n"
            "<style>\n"
            "html { background: #05060d; color: #e8e8f4; }\n"
            "body { margin: 0; min-height: 100vh; font-family: system-ui, sans-serif; "
            "line-height: 1.5; }\n"
            ".page { max-width: 46rem; margin: 0 auto; padding: 3rem 1.5rem 22rem; }\n"
            ".page h1 { font-size: 2rem; margin: 0 0 .75rem; }\n"
            ".page p { color: #a8adc3; margin: 0 0 1rem; }\n"
            "</style>\n"
            "<style>\n"
            "#p1 {\n"
            "  --a: 1;\n"
            "}\n"
            "@media (max-width: 480px) {\n"
            "#p1\n"
            "{\n"
            "}\n"
            "}\n"
            "#p1 {\n"
            "  --a: 1;\n"
            "}\n"
            "@media (max-width: 480px) {\n"
            "#p1\n"
            "{\n"
            "}\n"
            "}\n"
            "</style>\n"
            "<script type=\"text/javascript\" src=\"js/lumora.min.js\"></script>\n"
            "<script>go('#p1');</script>\n"
            "<script>go('#p2');</script>\n"
            "</head>\n"
            "<body>\n"
            "<main class=\"page\">\n"
            "<h1>Songs &amp; &lt;more&gt;</h1>\n"
            "<p>Tunes &quot;for&quot; &lt;you&gt;</p>\n"
            "</main>\n"
            "<div id=\"p1\">\n"
            "  <img id=\"cover\" alt=\"Cover\" src=\"data:image/gif;base64,"
            "R0lGODlhAQABAIAAAAAAAP///yH5BAEAAAAALAAAAAABAAEAAAIBRAA7\" />\n"
            "</div>\n"
            "<div id=\"p2\"></div>\n"
            "</body>\n"
            "</html>\n");
  // Without a description the page has its title alone: no meta
  // description, no paragraph of anyone's instructions.
  const std::string plain = BuildIndexHtml("Songs", "", {player});
  EXPECT_EQ(plain.find("description"), std::string::npos);
  EXPECT_NE(plain.find("<h1>Songs</h1>\n</main>\n"), std::string::npos);
  // The default page's own rules stay in it: a template page that shares
  // the stylesheet keeps its own look.
  EXPECT_EQ(BuildStylesheet({player}),
            "#p1 {\n  --a: 1;\n}\n@media (max-width: 480px) {\n#p1\n{\n}\n}\n");
}

TEST(PageWriter, TemplateGetsTheHeadAndEachPlayerInItsPlace) {
  PublishedPlayer first;
  first.id = "p1";
  first.html = "<div id=\"p1\"></div>\r\n";
  first.head = "<script src=\"js/lumora.min.js\"></script>\r\n<script>go('#p1');</script>\r\n";
  PublishedPlayer second = first;
  second.id = "p2";
  second.html = "<div id=\"p2\"></div>\r\n";
  second.head = "<script src=\"js/lumora.min.js\"></script>\r\n<script>go('#p2');</script>\r\n";
  std::string error;
  // Tags in comments do not count, and the players go where the template
  // had its places; the page says it is UTF-8, first in its head.
  PageTemplate parsed;
  // The template spells its tags "Head" and "BODY", so they must be found without regard to case.
  // Only p2 has a marker.
  ASSERT_TRUE(ParsePageTemplate(
      "<html><!-- </head> --><Head><title>Mine</title></Head>\n<body>\n<!-- lumora:p2 -->\n"
      "<p>x</p><!-- an old </body> -->\n</BODY>\n</html>\n",
      parsed, error))
      << error;
  // p2 replaces its marker, and p1, which has none, goes just before the real end of the body. The
  // scripts still follow the order of the players passed in. The style element is written even
  // though neither player has rules.
  EXPECT_EQ(BuildTemplatePage(parsed, {first, second}),
            "<html><!-- </head> --><Head><meta charset=\"utf-8\"><title>Mine</title>"
            "<style>\n</style>\n"
            "<script src=\"js/lumora.min.js\"></script>\n"
            "<script>go('#p1');</script>\n"
            "<script>go('#p2');</script>\n"
            "</Head>\n<body>\n<div id=\"p2\"></div>\n\n"
            "<p>x</p><!-- an old </body> -->\n<div id=\"p1\"></div>\n</BODY>\n</html>\n");
}

// The rules carry the user's texts; none of them may end the page's style
// element and go on as markup.
TEST(PageWriter, TemplateRulesCannotEndTheirStyleElement) {
  PublishedPlayer player;
  player.id = "p1";
  // "</" must come out as "<\/": CSS reads the escaped slash as a plain one, so the string keeps
  // its value, but HTML no longer sees an end tag.
  player.css = "#p1 { font-family: \"</STYLE><script>x()</script>\"; }\r\n";
  // A "<" without a slash after it ends nothing and must pass unchanged.
  player.breakpointCss = {"@media (max-width: 480px) {\n#p1 { --a: \"a < b\"; }\n}\n"};
  PageTemplate parsed;
  std::string error;
  // The template's line end is CRLF, and the inserted text takes it over, even for the breakpoint
  // rules that came with LF.
  ASSERT_TRUE(ParsePageTemplate("<head>\r\n</head><body></body>", parsed, error)) << error;
  EXPECT_EQ(BuildTemplatePage(parsed, {player}),
            "<head>\r\n<meta charset=\"utf-8\">\r\n<style>\r\n"
            "#p1 { font-family: \"<\\/STYLE><script>x()<\\/script>\"; }\r\n"
            "@media (max-width: 480px) {\r\n#p1 { --a: \"a < b\"; }\r\n}\r\n"
            "</style>\r\n</head><body></body>");
}

TEST(PageWriter, BreakpointRulesInAMediaQueryOfTheirOwn) {
  EXPECT_EQ(BreakpointBlock(768, "#p1\r\n{\r\n   font-size: 13px;\r\n}\r\n"),
            "@media (max-width: 768px) {\n#p1\n{\n   font-size: 13px;\n}\n}\n");
}

TEST(CopyProgress, LineAndThresholds) {
  // A megabyte is 1048576 bytes here: 4718592 gives 4.5 and 62914560 gives 60.0. The share is 7.5%
  // and is shown as 7%.
  EXPECT_EQ(CCopyProgress::Line(3, 12, 4718592, 62914560),
            "copying 3 of 12 files, 4.5 of 60.0 MB (7%)");
  // Nothing to copy counts as complete, so a total of zero bytes gives 100%.
  EXPECT_EQ(CCopyProgress::Line(0, 0, 0, 0), "copying 0 of 0 files, 0.0 of 0.0 MB (100%)");
  std::vector<CopyItem> few(3, CopyItem{"/nonexistent/x", 10});
  // Three files of ten bytes reach neither the count nor the size that turns the progress on.
  EXPECT_FALSE(CCopyProgress(few, stderr).Shown());
  std::vector<CopyItem> many(CCopyProgress::kManyFiles, CopyItem{"/nonexistent/x", 10});
  std::FILE* sink = std::tmpfile();
  {
    // The inner block ends the progress object before its stream is measured and closed.
    CCopyProgress progress(many, sink);
    EXPECT_TRUE(progress.Shown());
    // The total is 20 times 10 bytes, which rounds to 0.0 MB, yet the share is 0% because the
    // total is not zero.
    EXPECT_EQ(progress.Current(), "copying 0 of 20 files, 0.0 of 0.0 MB (0%)");
    progress.Finish();
  }
  // The summary that follows says what the copy did: no "copied 20 of 20"
  // of its own before it, which would count unchanged files as copied.
  EXPECT_EQ(std::ftell(sink), 0L);
  std::fclose(sink);
  // One item of kLargeBytes, but without a stream nothing is shown.
  EXPECT_TRUE(
      CCopyProgress({CopyItem{"/nonexistent/x", CCopyProgress::kLargeBytes}}, nullptr).Shown() ==
      false);
}

// A file the copier reports in place is counted whole without being looked
// at (a re-publication reports ten thousand); the others are still measured.
TEST(CopyProgress, CountsArrivedFilesWithoutTheDisk) {
  // Items of 1 MB each make the sum easy to follow: 5 of 20 arrived is 5.0 of 20.0 MB, or 25%.
  std::vector<CopyItem> many(CCopyProgress::kManyFiles, CopyItem{"/nonexistent/x", 1 << 20});
  std::FILE* sink = std::tmpfile();
  {
    CCopyProgress progress(many, sink);
    for (size_t i = 0; i < 5; ++i) progress.Arrived(i);
    // The size is one past the last valid index.
    progress.Arrived(many.size());  // no such item: ignored
    EXPECT_EQ(progress.Current(), "copying 5 of 20 files, 5.0 of 20.0 MB (25%)");
    progress.Finish();
  }
  std::fclose(sink);
}

}  // namespace
