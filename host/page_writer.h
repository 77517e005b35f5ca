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

struct PageBreakpoint {
  int width;  // the layout's width in pixels; the widest is the page's default
};

// The media query a breakpoint's rules stand in: the widest breakpoint holds
// the default layout and applies at every width, each narrower one from its
// width down. Later (narrower) blocks win, so blocks go widest first.
std::string BreakpointMediaQuery(int width, bool widest);

// The stylesheet of the page: its own few rules, then each player's.
std::string BuildStylesheet(const std::vector<PublishedPlayer>& players);

// A complete HTML5 document: doctype, UTF-8, viewport, title, the stylesheet
// link, every player's head scripts (a script file loaded once), a short body
// of the page's own, then each player's markup.
std::string BuildIndexHtml(const std::string& title, const std::string& stylesheetHref,
                           const std::vector<PublishedPlayer>& players);

// "&", "<", ">", '"' and "'" as entities.
std::string EscapeHtml(const std::string& text);
