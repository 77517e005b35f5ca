// What a page tells the sites and apps that show a link to it (Open Graph
// and Twitter cards) and feed readers (the feed's link): tags of the head,
// each under the key a page's own tag of the same purpose has, so that a
// page of the user's own keeps its own and gets only what it lacks.
#pragma once

#include <set>
#include <string>
#include <vector>

struct ShareCard {
  std::string title;
  std::string description;  // may be empty
  std::string pageUrl;      // absolute
  std::string imageUrl;     // absolute, or empty
  std::string audioUrl;     // absolute, or empty
  std::string audioType;    // the audio's media type, with audioUrl
  std::string feedHref;     // the feed, relative to the page, or empty
};

struct HeadTag {
  // "og:title", "twitter:card" (a meta element's property or name, in
  // lower case), or "alternate rss" for the feed's link.
  std::string key;
  std::string html;  // the element, without a line end
};

// The card's tags, in the order a page carries them; empty fields give
// none.
std::vector<HeadTag> ShareCardTags(const ShareCard& card);

// The tags whose key is not among present, each ending with eol.
std::string MissingHeadTags(const std::vector<HeadTag>& tags, const std::set<std::string>& present,
                            const std::string& eol);
