/*
 * Turns a card into head elements in a fixed order, each paired with a key, and then joins into
 * text those whose key the page does not have yet. The two steps meet only in the HeadTag list, so
 * the keys must be spelled alike on both sides.
 */
#include "host/publish/share_card.h"

#include "host/publish/page_writer.h"

namespace {

// Only the content is escaped; attribute and key go in as they are, so they must be plain
// literals.
HeadTag Meta(const char* attribute, const std::string& key, const std::string& content) {
  return {key, "<meta " + std::string(attribute) + "=\"" + key + "\" content=\"" +
                   EscapeHtml(content) + "\">"};
}

}  // namespace

std::vector<HeadTag> ShareCardTags(const ShareCard& card) {
  std::vector<HeadTag> tags;
  // Empty content is dropped here, so the calls below need no checks of their own.
  const auto property = [&](const std::string& key, const std::string& content) {
    if (!content.empty()) tags.push_back(Meta("property", key, content));
  };
  const auto name = [&](const std::string& key, const std::string& content) {
    if (!content.empty()) tags.push_back(Meta("name", key, content));
  };
  property("og:type", "website");
  property("og:title", card.title);
  property("og:description", card.description);
  property("og:url", card.pageUrl);
  property("og:image", card.imageUrl);
  property("og:audio", card.audioUrl);
  // A media type without an audio address describes nothing and is left out.
  if (!card.audioUrl.empty()) property("og:audio:type", card.audioType);
  // A large picture where there is one; the small card otherwise.
  name("twitter:card", card.imageUrl.empty() ? "summary" : "summary_large_image");
  name("twitter:title", card.title);
  name("twitter:description", card.description);
  name("twitter:image", card.imageUrl);
  if (!card.feedHref.empty()) {
    tags.push_back({"alternate rss",
                    "<link rel=\"alternate\" type=\"application/rss+xml\" title=\"" +
                        EscapeHtml(card.title) + "\" href=\"" + EscapeHtml(card.feedHref) + "\">"});
  }
  return tags;
}

std::string MissingHeadTags(const std::vector<HeadTag>& tags, const std::set<std::string>& present,
                            const std::string& eol) {
  std::string html;
  for (const HeadTag& tag : tags) {
    // The comparison is exact, so present must hold its keys in lower case.
    if (!present.count(tag.key)) html += tag.html + eol;
  }
  return html;
}
