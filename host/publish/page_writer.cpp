#include "host/publish/page_writer.h"

#include <algorithm>
#include <set>
#include <sstream>
#include <string_view>

#include "platform/text_helpers.h"

namespace {

// A transparent 1-by-1 image. The player's cover image carries no address
// until the script sets one, and an HTML document needs one on every image.
constexpr const char* kEmptyCoverTag = "<img id=\"cover\" alt=\"Cover\" />";
constexpr const char* kPlaceholderCoverTag =
    "<img id=\"cover\" alt=\"Cover\" "
    "src=\"data:image/gif;base64,R0lGODlhAQABAIAAAAAAAP///yH5BAEAAAAALAAAAAABAAEAAAIBRAA7\" />";

// The default page's own look. It stands in that page alone: a page of the
// user's own keeps its look, and the published stylesheet styles the player
// alone.
constexpr const char* kPageCss =
    "html { background: #05060d; color: #e8e8f4; }\n"
    "body { margin: 0; min-height: 100vh; font-family: system-ui, sans-serif; line-height: 1.5; }\n"
    ".page { max-width: 46rem; margin: 0 auto; padding: 3rem 1.5rem 22rem; }\n"
    ".page h1 { font-size: 2rem; margin: 0 0 .75rem; }\n"
    ".page p { color: #a8adc3; margin: 0 0 1rem; }\n";

// The object writes CR LF line ends; the page is written with LF throughout.
std::string Lf(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  size_t from = 0;
  for (size_t at; (at = text.find("\r\n", from)) != std::string::npos; from = at + 1) {
    out.append(text, from, at - from);
  }
  out.append(text, from);
  return out;
}

// A player's markup as the page holds it: the page's line ends, and the
// cover image given an address. One pass, appended in place: the markup of a
// long playlist is megabytes. (Neither tag holds a line end, so the two
// changes do not meet.)
void AppendMarkup(std::string& page, const std::string& html, const std::string& eol = "\n") {
  const std::string_view empty = kEmptyCoverTag;
  size_t from = 0;
  size_t tag = html.find(empty);
  for (;;) {
    const size_t lineEnd = html.find("\r\n", from);
    const size_t next = std::min(lineEnd, tag);
    if (next == std::string::npos) break;
    page.append(html, from, next - from);
    if (next == tag) {
      page += kPlaceholderCoverTag;
      from = tag + empty.size();
      tag = html.find(empty, from);
    } else {
      page += eol;
      from = lineEnd + 2;
    }
  }
  page.append(html, from);
}

// The players' head scripts; players share the script file, so it is
// loaded once and each player started.
std::string HeadScripts(const std::vector<PublishedPlayer>& players, const std::string& eol) {
  std::string html;
  std::set<std::string> loaded;
  for (const PublishedPlayer& player : players) {
    std::istringstream lines(Lf(player.head));
    for (std::string line; std::getline(lines, line);) {
      bool loadsFile = line.rfind("<script", 0) == 0 && line.find(" src=") != std::string::npos;
      if (loadsFile && !loaded.insert(line).second) continue;
      html += line + eol;
    }
  }
  return html;
}

// The players' rules in a style element of the page. The rules carry the
// user's own texts (a font's name, say): a "</" among them would end the
// element early, where "<\/" means the same to CSS and nothing to HTML.
std::string StyleElement(const std::string& css, const std::string& eol) {
  std::string html = "<style>" + eol;
  size_t from = 0;
  for (size_t at; (at = css.find_first_of("<\n", from)) != std::string::npos; from = at + 1) {
    html.append(css, from, at - from);
    if (css[at] == '\n') {
      html += eol;
    } else {
      html += at + 1 < css.size() && css[at + 1] == '/' ? "<\\" : "<";
    }
  }
  html.append(css, from);
  return html + "</style>" + eol;
}

}  // namespace

std::string EscapeHtml(const std::string& text) {
  std::string out;
  AppendHtmlEscaped(out, text);
  return out;
}

std::string BreakpointBlock(int width, const std::string& rules) {
  return "@media (max-width: " + std::to_string(width) + "px) {\n" + Lf(rules) + "}\n";
}

std::string BuildStylesheet(const std::vector<PublishedPlayer>& players) {
  std::string css;
  for (const PublishedPlayer& player : players) {
    css += Lf(player.css);
    for (const std::string& block : player.breakpointCss) css += Lf(block);
  }
  return css;
}

std::string BuildIndexHtml(const std::string& title, const std::string& description,
                           const std::vector<PublishedPlayer>& players,
                           const std::string& headTags) {
  // Without a description the page says nothing of its own beyond its
  // title, and gives search engines no empty one to show.
  const std::string meta = description.empty() ? ""
                                               : "<meta name=\"description\" content=\"" +
                                                     EscapeHtml(description) + "\">\n";
  const std::string paragraph =
      description.empty() ? "" : "<p>" + EscapeHtml(description) + "</p>\n";
  std::string html =
      "<!DOCTYPE html>\n"
      "<html lang=\"en\">\n"
      "<head>\n"
      "<meta charset=\"utf-8\">\n"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
      "<title>" +
      EscapeHtml(title) + "</title>\n" + meta + headTags +
      // No icon file: without this line every visit logs a failed request.
      "<link rel=\"icon\" href=\"data:,\">\n"
      "<style>\n" +
      std::string(kPageCss) + "</style>\n" + StyleElement(BuildStylesheet(players), "\n") +
      HeadScripts(players, "\n");
  html +=
      "</head>\n"
      "<body>\n"
      "<main class=\"page\">\n"
      "<h1>" +
      EscapeHtml(title) + "</h1>\n" + paragraph + "</main>\n";
  size_t markup = 0;
  for (const PublishedPlayer& player : players) markup += player.html.size() + 256;
  html.reserve(html.size() + markup + 64);
  for (const PublishedPlayer& player : players) AppendMarkup(html, player.html);
  html +=
      "</body>\n"
      "</html>\n";
  return html;
}

std::string BuildTemplatePage(const PageTemplate& parsed,
                              const std::vector<PublishedPlayer>& players,
                              const std::string& headTags) {
  // Every insertion is found in the template itself and applied in text
  // order, so that inserted text is never searched; at one place the head's
  // lines come before the players.
  struct Insertion {
    size_t at;
    size_t replaced;
    std::string text;
  };
  const std::string& eol = parsed.lineEnd;
  // On the user's own page the player adds one file to the head, its
  // script, not two: its rules stand in the page, so that the page's own
  // content never waits for a stylesheet of the player's to arrive.
  std::vector<Insertion> insertions = {
      {parsed.headEnd, 0,
       headTags + StyleElement(BuildStylesheet(players), eol) + HeadScripts(players, eol)}};
  std::string unplaced;
  for (const PublishedPlayer& player : players) {
    const auto marker = std::find_if(parsed.markers.begin(), parsed.markers.end(),
                                     [&](const TemplateMarker& m) { return m.id == player.id; });
    if (marker == parsed.markers.end()) {
      AppendMarkup(unplaced, player.html, eol);
    } else {
      std::string markup;
      AppendMarkup(markup, player.html, eol);
      insertions.push_back({marker->at, marker->size, std::move(markup)});
    }
  }
  insertions.push_back({parsed.bodyEnd, 0, std::move(unplaced)});
  std::stable_sort(insertions.begin(), insertions.end(),
                   [](const Insertion& a, const Insertion& b) { return a.at < b.at; });
  size_t size = parsed.text.size();
  for (const Insertion& insertion : insertions) size += insertion.text.size();
  std::string page;
  page.reserve(size);
  size_t from = 0;
  for (const Insertion& insertion : insertions) {
    const size_t at = std::max(insertion.at, from);  // places never overlap
    page.append(parsed.text, from, at - from);
    page += insertion.text;
    from = at + insertion.replaced;
  }
  page.append(parsed.text, from);
  return page;
}
