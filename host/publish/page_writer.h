// The published page: index.html around the players' markup and the site's
// stylesheet around their rules.
#pragma once

#include <string>
#include <vector>

#include "host/publish/page_template.h"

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

// The players' stylesheet: each player's rules and breakpoint blocks, and
// nothing of any page's own.
std::string BuildStylesheet(const std::vector<PublishedPlayer>& players);

// A complete HTML5 document: doctype, UTF-8, viewport, title, the
// description (when not empty) as its meta description, the page's own few
// rules in a style element, the players' rules in another (as
// BuildStylesheet gives them: the page's first frame waits for no
// stylesheet of theirs), every player's head scripts
// (a script file loaded once), a short body of the page's own (the title as
// its heading, the description under it), then each player's markup.
// headTags (lines of the sharing cards, say) follow the description.
std::string BuildIndexHtml(const std::string& title, const std::string& description,
                           const std::vector<PublishedPlayer>& players,
                           const std::string& headTags = "");

// The page of the user's own site: the template with the players'
// stylesheet in a style element and the head scripts where its head ends,
// and each player where its marker stands, else where the body ends; the
// inserted lines end as the template's do. headTags, lines ending as the
// template's, go first where its head ends.
std::string BuildTemplatePage(const PageTemplate& parsed,
                              const std::vector<PublishedPlayer>& players,
                              const std::string& headTags = "");

// "&", "<", ">", '"' and "'" as entities.
std::string EscapeHtml(const std::string& text);
