// A page of the user's own site, read as a browser reads it, and the places
// where publishing writes into it. Only tags and comments that a browser
// sees count: never text in a comment, an attribute value, a script or a
// title.
#pragma once

#include <set>
#include <string>
#include <vector>

// A "<!-- lumora:ID -->" comment, exactly so.
struct TemplateMarker {
  std::string id;
  size_t at = 0;    // where its "<!--" starts
  size_t size = 0;  // through its "-->"
};

struct PageTemplate {
  std::string text;  // UTF-8
  // Before the head's end tag; without one, where the head ends (before the
  // first of the body's content).
  size_t headEnd = 0;
  // Before the body's end tag; without one, before "</html>", else the end.
  size_t bodyEnd = 0;
  std::vector<TemplateMarker> markers;  // in text order, each id once
  std::set<std::string> elementIds;     // every element's id attribute
  // The sharing cards' and feed link's keys its own elements hold
  // ("og:title", "alternate rss": share_card.h), so that none is added twice.
  std::set<std::string> headKeys;
  std::string lineEnd = "\n";  // as its first line ends
};

// Reads a page's bytes as a browser does (host/publish/template_encoding.h)
// into UTF-8 text that declares itself so (a <meta charset="utf-8"> first in
// its head where it declared nothing), then with an HTML5 parser, once, in a
// child process. A UTF-8 byte order mark stays first and is no part of the
// page. Returns false with one line in error for a page nested deeper than
// browsers nest (host/publish/template_nesting.h), in an encoding browsers do
// not show, one the parser fails on, one without a body (a frame set) or
// with a marker twice.
bool ParsePageTemplate(std::string bytes, PageTemplate& parsed, std::string& error);

// The template against the project's element ids: false with one line in
// error when an element already has a player's id (as a page published from
// this project has); one line in warnings for each marker of no player.
bool CheckTemplateIds(const PageTemplate& parsed, const std::vector<std::string>& ids,
                      std::string& error, std::vector<std::string>& warnings);
