/*
 * Runs page templates, given as strings, through parsing, the id check and page writing, then
 * compares the finished page, or the start of the error, with what the case expects. Two fixed
 * players, p1 and p2, are offered to every template. Expected pages hold short marks that Expand
 * turns into the players' lines, so a case shows where things land rather than what they contain.
 * Publish joins the three steps in the order they need. The last test calls the parser alone and
 * checks the offsets that page writing relies on.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "host/publish/page_writer.h"

namespace {

// Two players as the objects write them: CR LF lines, one shared script.
std::vector<PublishedPlayer> TwoPlayers() {
  // The CR LF ends matter: the writer has to turn them into the template's own line end.
  // breakpointCss stays empty in both players, so the style element holds just their css lines.
  PublishedPlayer first;
  first.id = "p1";
  first.html = "<div id=\"p1\"></div>\r\n";
  first.head = "<script src=\"js/lumora.min.js\"></script>\r\n<script>go('#p1');</script>\r\n";
  first.css = "#p1 { color: red; }\r\n";
  PublishedPlayer second = first;
  second.id = "p2";
  second.html = "<div id=\"p2\"></div>\r\n";
  // The script file's line must match the first player's exactly, since HeadScripts drops a
  // repeated line by comparing its whole text. The go() lines have no " src=", so both are kept.
  second.head = "<script src=\"js/lumora.min.js\"></script>\r\n<script>go('#p2');</script>\r\n";
  second.css = "#p2 { color: red; }\r\n";
  return {first, second};
}

// The expected page: "@H@" stands for the head lines, "@1@" and "@2@" for
// the players' markup, each with the given line end.
std::string Expand(std::string text, const std::string& eol) {
  // The order inside "@H@" is that of BuildTemplatePage without headTags: the style element, the
  // shared script once, then each player's start. "@M@" takes no line end, because the parser adds
  // the charset tag without one.
  const std::pair<std::string, std::string> parts[] = {
      {"@H@", "<style>" + eol + "#p1 { color: red; }" + eol + "#p2 { color: red; }" + eol +
                  "</style>" + eol + "<script src=\"js/lumora.min.js\"></script>" + eol +
                  "<script>go('#p1');</script>" + eol + "<script>go('#p2');</script>" + eol},
      {"@1@", "<div id=\"p1\"></div>" + eol},
      {"@2@", "<div id=\"p2\"></div>" + eol},
      {"@M@", "<meta charset=\"utf-8\">"},
  };
  for (const auto& [from, to] : parts) {
    // Each search starts again from the front, so the loop ends only because no replacement
    // contains its own mark.
    for (size_t at; (at = text.find(from)) != std::string::npos;) text.replace(at, from.size(), to);
  }
  return text;
}

// The template as publish reads it, checks it and writes the players in.
bool Publish(const std::string& text, std::string& page, std::string& error,
             std::vector<std::string>* warnings = nullptr) {
  PageTemplate parsed;
  std::vector<std::string> ignored;
  // The check reads what the parser filled in, so it runs only after a successful parse. The ids
  // must be those of TwoPlayers. On failure page is left as it was.
  if (!ParsePageTemplate(text, parsed, error) ||
      !CheckTemplateIds(parsed, {"p1", "p2"}, error, warnings ? *warnings : ignored)) {
    return false;
  }
  page = BuildTemplatePage(parsed, TwoPlayers());
  return true;
}

using namespace std::string_literals;

TEST(PageTemplate, PlacesAreTagsAndCommentsAsABrowserReadsThem) {
  const struct {
    const char* what;
    // A std::string, not a char pointer: the windows-1252 case holds a zero byte, which would cut
    // a C string short.
    std::string text;
    std::string page;
    // The line end expected in inserted lines alone; the template's own line ends are spelled out
    // in page. In the CR LF case the marker's line keeps its CR LF after markup that already ends
    // in one, hence "@2@\r\n".
    const char* eol;
  } cases[] = {
      {"a marker inside a comment is the comment's text",
       "<head></head><body><!-- was <!-- lumora:p1 --> --></body>",
       "<head>@M@@H@</head><body><!-- was <!-- lumora:p1 --> -->@1@@2@</body>", "\n"},
      {"a marker in an attribute value is the value",
       "<head></head><body><p title=\"<!-- lumora:p1 -->\">x</p></body>",
       "<head>@M@@H@</head><body><p title=\"<!-- lumora:p1 -->\">x</p>@1@@2@</body>", "\n"},
      {"a marker in a script is the script's text",
       "<head><script>m = \"<!-- lumora:p1 -->\";</script></head><body></body>",
       "<head>@M@<script>m = \"<!-- lumora:p1 -->\";</script>@H@</head><body>@1@@2@</body>", "\n"},
      {"a marker in the title is the title's text",
       "<head><title><!-- lumora:p1 --></title></head><body></body>",
       "<head>@M@<title><!-- lumora:p1 --></title>@H@</head><body>@1@@2@</body>", "\n"},
      {"</head> in a script is the script's text",
       "<head><script>t = \"</head>\";</script></head><body></body>",
       "<head>@M@<script>t = \"</head>\";</script>@H@</head><body>@1@@2@</body>", "\n"},
      {"</body> in a script is the script's text",
       "<head></head><body><script>t = \"</body>\";</script></body>",
       "<head>@M@@H@</head><body><script>t = \"</body>\";</script>@1@@2@</body>", "\n"},
      {"end tags may hold white space", "<head></head ><body></BODY\n>",
       "<head>@M@@H@</head ><body>@1@@2@</BODY\n>", "\n"},
      {"a marker is a comment of exactly that form",
       "<head></head><body><! lumora:p1 ><!--lumora:p1--><!-- lumora:p1 --!></body>",
       "<head>@M@@H@</head><body><! lumora:p1 ><!--lumora:p1--><!-- lumora:p1 --!>@1@@2@</body>",
       "\n"},
      {"without </head> the head ends where its content does",
       "<!doctype html><title>x</title>\n<p>hi</p>\n</body>",
       "<!doctype html>@M@<title>x</title>\n@H@<p>hi</p>\n@1@@2@</body>", "\n"},
      {"without either end tag the body ends with the text", "<title>x</title><p>hi",
       "@M@<title>x</title>@H@<p>hi@1@@2@", "\n"},
      {"without </body> the body ends at </html>", "<html><head></head><body>x</html>\n",
       "<html><head>@M@@H@</head><body>x@1@@2@</html>\n", "\n"},
      {"an end tag in a comment is the comment's text", "<head></head><body><!-- </body> -->",
       "<head>@M@@H@</head><body><!-- </body> -->@1@@2@", "\n"},
      {"an empty template is an empty page", "", "@M@@H@@1@@2@", "\n"},
      {"a body before the head makes the head empty", "<!doctype html><body></body><head></head>",
       "<!doctype html>@M@@H@<body>@1@@2@</body><head></head>", "\n"},
      {"a byte order mark stays first, and declares UTF-8",
       "\xEF\xBB\xBF<head></head><body></body>", "\xEF\xBB\xBF<head>@H@</head><body>@1@@2@</body>",
       "\n"},
      {"undeclared bytes that are not UTF-8 are windows-1252",
       "<head><title>caf\xE9</title></head><body>\x80\xFF\0<!-- lumora:p2 --></body>"s,
       "<head>@M@<title>caf\xC3\xA9</title>@H@</head><body>\xE2\x82\xAC\xC3\xBF\0@2@@1@</body>"s,
       "\n"},
      {"declared UTF-8 passes through, bytes that are not UTF-8 too",
       "<meta charset=utf-8><body>\xFF\xFE<!-- lumora:p2 --></body>"s,
       "<meta charset=utf-8>@H@<body>\xFF\xFE@2@@1@</body>"s, "\n"},
      {"CR LF templates get CR LF lines",
       "<head>\r\n</head>\r\n<body>\r\n<!-- lumora:p2 -->\r\n</body>\r\n",
       "<head>\r\n@M@\r\n@H@</head>\r\n<body>\r\n@2@\r\n@1@</body>\r\n", "\r\n"},
      {"LF templates get LF lines, whatever lines follow",
       "<head>\n</head>\r\n<body>\r\n</body>\r\n",
       "<head>\n@M@\n@H@</head>\r\n<body>\r\n@1@@2@</body>\r\n", "\n"},
  };
  for (const auto& c : cases) {
    std::string page;
    std::string error;
    // EXPECT rather than ASSERT, so one failing case does not hide those after it.
    EXPECT_TRUE(Publish(c.text, page, error)) << c.what << ": " << error;
    // Comparing the whole page also shows that the template's text around the insertions is kept.
    // Players without a marker stand at the body's end in player order; with a marker for p2
    // alone, p2 stands there and p1 at the end.
    EXPECT_EQ(page, Expand(c.page, c.eol)) << c.what;
  }
}

// The parser refuses the first two templates; the third parses and is refused by CheckTemplateIds.
TEST(PageTemplate, RefusesWhatCannotHoldThePlayers) {
  const struct {
    const char* what;
    const char* text;
    const char* error;
  } cases[] = {
      {"a frame set", "<head></head><frameset></frameset>", "has no body"},
      {"a marker twice", "<head></head><body><!-- lumora:p1 -->\n<!-- lumora:p1 --></body>",
       "has <!-- lumora:p1 --> twice: a player stands in one place"},
      {"an element with a player's id", "<head></head><body><div id=\"p2\"></div></body>",
       "already has an element with the id p2 of a player"},
  };
  for (const auto& c : cases) {
    std::string page;
    std::string error;
    EXPECT_FALSE(Publish(c.text, page, error)) << c.what;
    // rfind from position 0 tests for a prefix, so a message may go on after the expected words.
    // It starts with a verb because ReadPageTemplate puts the file's name before it.
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.what << ": " << error;
  }
}

TEST(PageTemplate, AMarkerOfNoPlayerIsLeftWithAWarning) {
  std::string page;
  std::string error;
  std::vector<std::string> warnings;
  // Only a usable element id makes a marker; nothing else is printed back.
  ASSERT_TRUE(
      Publish("<head></head><body><!-- lumora:p9 --><!-- lumora:\x1b[2J -->"
              "<!-- lumora:p1 --></body>",
              page, error, &warnings))
      << error;
  // The p1 marker ends just where the body does, so p1's markup and the unplaced p2 meet there.
  EXPECT_EQ(page, Expand("<head>@M@@H@</head><body><!-- lumora:p9 --><!-- lumora:\x1b[2J -->@1@@2@"
                         "</body>",
                         "\n"));
  // Comparing the whole list also proves that the comment with the escape character brings no
  // warning.
  EXPECT_EQ(warnings, std::vector<std::string>{
                          "has <!-- lumora:p9 --> but the project has no player p9: the comment "
                          "stays as it is"});
}

// The template declares its charset, so nothing is inserted and offsets found in text hold for
// parsed.text too. Without that tag, the added one would shift every later place by its 22
// characters.
TEST(PageTemplate, FindsThePlacesInTheText) {
  PageTemplate parsed;
  std::string error;
  // A table moves a block out of it, before itself in the tree; the markers
  // stay in text order.
  const std::string text =
      "<html><head><meta charset=\"utf-8\"><title>x</title></head>\n<body><table><tr><td><!-- "
      "lumora:a --></td></tr>"
      "<div><!-- lumora:b --></div></table>\n<p id=\"x&#49;\"></body></html>";
  ASSERT_TRUE(ParsePageTemplate(text, parsed, error)) << error;
  EXPECT_EQ(parsed.headEnd, text.find("</head>"));
  EXPECT_EQ(parsed.bodyEnd, text.find("</body>"));
  // ASSERT, because the lines below index both markers.
  ASSERT_EQ(parsed.markers.size(), 2u);
  EXPECT_EQ(parsed.markers[0].id, "a");
  EXPECT_EQ(parsed.markers[0].at, text.find("<!-- lumora:a -->"));
  // The whole comment counts: 5 for "<!-- ", 7 for "lumora:", 1 for the id and 4 for " -->".
  // BuildTemplatePage skips this many characters, so a wrong size would leave part of the comment
  // or eat the text after it.
  EXPECT_EQ(parsed.markers[0].size, 17u);
  EXPECT_EQ(parsed.markers[1].id, "b");
  EXPECT_EQ(parsed.markers[1].at, text.find("<!-- lumora:b -->"));
  // Ids are compared as a browser sees them: "&#49;" is the character 1, so the attribute reads
  // x1.
  EXPECT_EQ(parsed.elementIds, std::set<std::string>{"x1"});
  EXPECT_EQ(parsed.lineEnd, "\n");
  EXPECT_EQ(parsed.text, text);
}

}  // namespace
