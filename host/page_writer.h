// The published page: index.html around the players' markup and the site's
// stylesheet around their rules.
#pragma once

#include <string>
#include <vector>

struct PublishedPlayer {
  std::string id;    // checked element id
  std::string html;  // markup with "$ID$" replaced
  std::string head;  // head scripts with "$ID$" replaced
  std::string css;   // stylesheet with "$ID$" replaced
  // One media-query block per breakpoint, in page order.
  std::vector<std::string> breakpointCss;
};

// A breakpoint's rules inside the media query of its own: they apply from the
// breakpoint's width down. Later blocks win, so a page writes its breakpoints
// widest first.
std::string BreakpointBlock(int width, const std::string& rules);

// The stylesheet of the page: its own few rules, then each player's.
std::string BuildStylesheet(const std::vector<PublishedPlayer>& players);

// A complete HTML5 document: doctype, UTF-8, viewport, title, the stylesheet
// link, every player's head scripts (a script file loaded once), a short body
// of the page's own, then each player's markup.
std::string BuildIndexHtml(const std::string& title, const std::string& stylesheetHref,
                           const std::vector<PublishedPlayer>& players);

// The page of the user's own site: the template with the stylesheet link and
// the head scripts before its "</head>", and each player where a
// "<!-- lumora:ID -->" comment with its element id stands (the first such
// comment), else before its "</body>"; tags inside comments do not count.
// Returns false with one line in error for a template without "</head>" or
// "</body>" (in any case), or with them in the wrong order.
bool BuildTemplatePage(const std::string& pageTemplate, const std::string& stylesheetHref,
                       const std::vector<PublishedPlayer>& players, std::string& page,
                       std::string& error);

// "&", "<", ">", '"' and "'" as entities.
std::string EscapeHtml(const std::string& text);
