/*
 * Holds ScanNesting against the tree gumbo builds from the same text. TreeDepth walks the finished
 * tree and leaves out html and body, so that both sides count from the same level. Flat pages must
 * come out nearly equal, deep pages must stop the scan one past the limit, and random pages need
 * only keep the tree within about twice the scanned depth. The first test parses in its own
 * process, the random one through ParserDepth in a child, and the deep pages are not given to the
 * parser at all.
 */
#include "host/publish/template_nesting.h"

#include <gtest/gtest.h>
#include <gumbo.h>

#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "host/publish/isolated_call.h"

namespace {

// The depth of the deepest element of the parser's own tree, html and body
// not counted.
size_t TreeDepth(const std::string& text) {
  GumboOutput* output = gumbo_parse_with_options(&kGumboDefaultOptions, text.data(), text.size());
  size_t deepest = 0;
  // The walk keeps its own list of nodes instead of recursing, so a deep tree costs it heap and
  // not call stack. The order of visits does not matter for a maximum.
  std::vector<std::pair<const GumboNode*, size_t>> pending = {{output->root, 0}};
  while (!pending.empty()) {
    const auto [node, depth] = pending.back();
    pending.pop_back();
    // Text and comments are no levels. v.element is the valid member of the node's union only for
    // these two types, so this must come before children is read.
    if (node->type != GUMBO_NODE_ELEMENT && node->type != GUMBO_NODE_TEMPLATE) continue;
    deepest = std::max(deepest, depth);
    const GumboVector& children = node->v.element.children;
    for (unsigned i = 0; i < children.length; ++i) {
      pending.push_back({static_cast<const GumboNode*>(children.data[i]), depth + 1});
    }
  }
  // The nodes belong to output, so it is freed only after the walk, with the options it was parsed
  // with, since they carry the deallocator.
  gumbo_destroy_output(&kGumboDefaultOptions, output);
  // For <p>text the walk finds html at 0, body at 1 and p at 2, and returns 1. The comparison
  // keeps the unsigned subtraction from wrapping at 0.
  return deepest > 0 ? deepest - 1 : 0;  // html is 0, body (or head) 1
}

// The same, read in a child: on some pages the parser fails an assertion of
// its own (publish refuses those). Such a page gives no depth.
std::optional<size_t> ParserDepth(const std::string& text) {
  std::string result;
  std::string error;
  // The depth comes back from the child as text, hence to_string here and stoul below. An empty
  // optional lets the caller tell a failed parse from a depth of 0.
  if (!RunIsolated([&text] { return std::to_string(TreeDepth(text)); }, 30, result, error)) {
    return std::nullopt;
  }
  return std::stoul(result);
}

std::string Times(size_t n, const std::string& part) {
  std::string text;
  for (size_t i = 0; i < n; ++i) text += part;
  return text;
}

// With n = 2, "<b id=" and ">x" give <b id=0>x<b id=1>x. The number makes the attributes differ,
// so the rule in PushFormatting that keeps at most three alike does not thin them out.
std::string Numbered(size_t n, const std::string& before, const std::string& after) {
  std::string text;
  for (size_t i = 0; i < n; ++i) text += before + std::to_string(i) + after;
  return text;
}

// Bold left open in each paragraph shows how a long page stays flat: the first four paragraphs
// reach depths 2, 3, 4 and 5, and later ones stay at 5, because PushFormatting drops the earliest
// of three alike entries before it adds the next.
TEST(TemplateNesting, PagesAsPeopleWriteThemAreCountedAsTheParserNestsThem) {
  // Elements left open that the parser closes, raw text that holds tags,
  // and formatting elements that a misnested end tag makes again: each
  // repeated far past the limit, nested no deeper than a few levels.
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"paragraphs left open", Times(2000, "<p>text")},
      {"list items left open", "<ul>" + Times(2000, "<li>item") + "</ul>"},
      {"definitions left open", "<dl>" + Times(2000, "<dt>term<dd>text") + "</dl>"},
      {"cells and rows left open", "<table>" + Times(1000, "<tr><td>a<td>b") + "</table>"},
      {"options left open", "<select>" + Times(2000, "<option>one") + "</select>"},
      {"headings left open", Times(2000, "<h2>title")},
      {"links left open", Numbered(2000, "<a href=", ">link")},
      {"bold left open in each paragraph", Times(2000, "<p><b>note</p>")},
      {"bold ended outside its paragraph", Times(2000, "<b><p>x</b></p>")},
      {"self-closing drawings", "<svg>" + Times(2000, "<path d='M0 0'/><g/>") + "</svg>"},
      {"buttons left open", Times(2000, "<button>go")},
      {"tags in comments", Times(2000, "<!-- <div> --><!--><div></div><!--->")},
      {"tags in raw text",
       Times(1000,
             "<script>'<div>'</script><style><div></style><textarea><div></textarea>"
             "<title><div></title><xmp><div></xmp>")},
      {"a script's comment holding a script",
       Times(1000, "<script><!--<script></script><div></script>-->x</script>")},
      {"a quoted '>' in an attribute", Times(2000, "<img alt='a > b'><span title=\">\"></span>")},
      {"void elements", Times(2000, "<br><img src=x><input><hr><meta><link><wbr>")},
      {"a document of its own", "<!doctype html><html><head><title>t</title></head><body>" +
                                    Times(500, "<div class=x><p>a <em>b</em></p></div>") +
                                    "</body></html>"},
  };
  for (const auto& c : cases) {
    const TemplateNesting nesting = ScanNesting(c.text, kMaxTemplateNesting);
    // Parsed in the test's own process, so a page added above must be one the parser reads without
    // failing an assertion.
    const size_t parser = TreeDepth(c.text);
    EXPECT_LE(nesting.depth, kMaxTemplateNesting) << c.what;
    // The scan may be one short, because void and self-closing foreign elements return from
    // StartTag before Push. The page of void elements scans as 0 while its tree has depth 1.
    EXPECT_GE(nesting.depth + 1, parser) << c.what;
    EXPECT_LE(nesting.depth, parser + 2) << c.what;
  }
}

// Each repeat leaves at least one more level open: <div> adds one, <ul><li> two, and
// <table><tr><td> four, with the implied tbody. In HTML content the slash of <div/> closes
// nothing, so those pages nest too.
TEST(TemplateNesting, DeepPagesAreStoppedAtTheLimit) {
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"nested tables", Times(100000, "<table><tr><td>")},
      {"bold elements told apart by their ids", Numbered(100000, "<b id=", ">x")},
      {"divisions", Times(100000, "<div>")},
      {"bold opened again in each paragraph", Numbered(100000, "<p><b id=", ">x</p>")},
      {"bold ended around a division", Times(100000, "<b><div>x</b>")},
      {"nested lists", Times(100000, "<ul><li>")},
      {"drawings", "<svg>" + Times(100000, "<g>")},
      {"divisions in a drawing's HTML", "<svg><foreignObject>" + Times(100000, "<div/>")},
      {"divisions that leave a drawing", Times(100000, "<svg><div/>")},
      {"cells of nested tables left open", Times(100000, "<table><td>")},
  };
  for (const auto& c : cases) {
    const TemplateNesting nesting = ScanNesting(c.text, kMaxTemplateNesting);
    // Run reports limit + 1 however much of the page is left, so this is 513 for each page.
    EXPECT_EQ(nesting.depth, kMaxTemplateNesting + 1) << c.what;
    // Stopped early: at the tag that went past the limit, a few hundred
    // tags in.
    EXPECT_GT(nesting.at, 0u) << c.what;
    // For the <div> page, 512 tags of 5 characters fit, so at is 2560, well under the bound of
    // 500,000 / 50 = 10,000.
    EXPECT_LT(nesting.at, c.text.size() / 50) << c.what;
    // An implied or reopened element that goes past the limit is reported at the tag that called
    // for it.
    EXPECT_EQ(c.text[nesting.at], '<') << c.what;
  }
}

// Random pages of the tags whose rules the pass follows. The parser's tree
// may be deeper than its stack of open elements (an element the stack drops
// from its middle, a form ended early or a misnested bold, keeps its
// children), never more than twice. (What a template element holds is read
// in modes the pass follows less closely; the parser's own depth, checked
// after it, stands there.)
TEST(TemplateNesting, WithinTwiceTheParsersDepthOnRandomPages) {
  // Some tokens are there for one rule: <b> and <b id=1> count as different when alike elements
  // are limited, </h2> closes an open <h1>, and <g/> closes itself only in foreign content.
  // <title> turns the tokens after it into raw text in HTML, but opens an element in a drawing.
  const std::vector<std::string> tokens = {"<p>",
                                           "</p>",
                                           "<li>",
                                           "</li>",
                                           "<ul>",
                                           "</ul>",
                                           "<b>",
                                           "</b>",
                                           "<b id=1>",
                                           "<i>",
                                           "</i>",
                                           "<a href=x>",
                                           "</a>",
                                           "<div>",
                                           "</div>",
                                           "<table>",
                                           "</table>",
                                           "<tr>",
                                           "</tr>",
                                           "<td>",
                                           "</td>",
                                           "<th>",
                                           "<tbody>",
                                           "</tbody>",
                                           "<caption>",
                                           "</caption>",
                                           "<svg>",
                                           "</svg>",
                                           "<g>",
                                           "<g/>",
                                           "</g>",
                                           "<math>",
                                           "<mi>",
                                           "</mi>",
                                           "<foreignObject>",
                                           "<desc>",
                                           "<title>",
                                           "</title>",
                                           "<select>",
                                           "</select>",
                                           "<option>",
                                           "</option>",
                                           "<optgroup>",
                                           "<dd>",
                                           "<dt>",
                                           "<h1>",
                                           "</h2>",
                                           "<span>",
                                           "</span>",
                                           "<span/>",
                                           "<nobr>",
                                           "</nobr>",
                                           "<button>",
                                           "</button>",
                                           "<form>",
                                           "</form>",
                                           "<object>",
                                           "</object>",
                                           "<br>",
                                           "</br>",
                                           "<img>",
                                           "<font color=red>",
                                           "</font>",
                                           "<script>x</script>",
                                           "<style>y</style>",
                                           "text ",
                                           "<!-- c -->",
                                           "<em>",
                                           "</em>",
                                           "<ruby>",
                                           "<rt>",
                                           "<rp>",
                                           "<col>",
                                           "<colgroup>",
                                           "<html>",
                                           "<body>",
                                           "</body>",
                                           "<head>",
                                           "<strong>",
                                           "</strong>",
                                           "<u>",
                                           "<s>",
                                           "<code>",
                                           "<pre>",
                                           "<blockquote>",
                                           "</blockquote>",
                                           "<center>",
                                           "<marquee>",
                                           "</marquee>",
                                           "<x-y>",
                                           "</x-y>",
                                           "<section>",
                                           "</section>",
                                           "<address>",
                                           "<dl>",
                                           "</dl>"};
  // The fixed seed repeats the same pages on each run with one standard library; the distributions
  // may map the numbers differently in another. Adding or moving a token changes the pages that
  // follow from it.
  std::mt19937 random(20270104);
  // Both ends of the range are included, hence the - 1.
  std::uniform_int_distribution<size_t> pick(0, tokens.size() - 1);
  std::uniform_int_distribution<size_t> length(1, 400);
  for (int page = 0; page < 3000; ++page) {
    std::string text;
    for (size_t n = length(random); n > 0; --n) text += tokens[pick(random)];
    // With a limit this far above kMaxTemplateNesting, a page deeper than 512 is still measured
    // and not cut off at 513.
    const TemplateNesting nesting = ScanNesting(text, 100000);
    // A page without a parser depth is passed over, as there is nothing to compare it with.
    if (const std::optional<size_t> parser = ParserDepth(text)) {
      // Only a scan that counts too little fails here. The + 2 leaves room for small depths: a
      // lone <br> scans as 0 and has a tree depth of 1. ASSERT ends the test at the first such
      // page and prints it, so that it can be tried alone.
      ASSERT_LE(*parser, 2 * nesting.depth + 2) << text;
    }
  }
}

}  // namespace
