/*
 * Builds cards, passes them through ShareCardTags and MissingHeadTags, and compares the resulting
 * head text exactly, including order, escaping and line ends. Both tests start from the same full
 * card; the second empties fields and names tags as already present.
 */
#include "host/publish/share_card.h"

#include <gtest/gtest.h>

namespace {

// Every field is filled, and the title has an ampersand and quotes, which would break an attribute
// if they were not escaped.
ShareCard FullCard() {
  ShareCard card;
  card.title = "Night & \"Day\"";
  card.description = "Records I love";
  card.pageUrl = "https://example.org/music/";
  card.imageUrl = "https://example.org/music/covers/a.webp";
  card.audioUrl = "https://example.org/music/media/a.m4a";
  card.audioType = "audio/mp4";
  card.feedHref = "feed.xml";
  return card;
}

TEST(ShareCardTest, WritesEveryTagOfAFullCardEscaped) {
  // With no keys present nothing is filtered, so this is the complete list in its order.
  EXPECT_EQ(MissingHeadTags(ShareCardTags(FullCard()), {}, "\n"),
            "<meta property=\"og:type\" content=\"website\">\n"
            "<meta property=\"og:title\" content=\"Night &amp; &quot;Day&quot;\">\n"
            "<meta property=\"og:description\" content=\"Records I love\">\n"
            "<meta property=\"og:url\" content=\"https://example.org/music/\">\n"
            "<meta property=\"og:image\" content=\"https://example.org/music/covers/a.webp\">\n"
            "<meta property=\"og:audio\" content=\"https://example.org/music/media/a.m4a\">\n"
            "<meta property=\"og:audio:type\" content=\"audio/mp4\">\n"
            "<meta name=\"twitter:card\" content=\"summary_large_image\">\n"
            "<meta name=\"twitter:title\" content=\"Night &amp; &quot;Day&quot;\">\n"
            "<meta name=\"twitter:description\" content=\"Records I love\">\n"
            "<meta name=\"twitter:image\" content=\"https://example.org/music/covers/a.webp\">\n"
            "<link rel=\"alternate\" type=\"application/rss+xml\" "
            "title=\"Night &amp; &quot;Day&quot;\" href=\"feed.xml\">\n");
}

TEST(ShareCardTest, LeavesOutEmptyFieldsAndTagsThePageHas) {
  ShareCard card = FullCard();
  card.description.clear();
  card.imageUrl.clear();
  card.audioUrl.clear();
  card.feedHref.clear();
  // The emptied fields give no tags, and the two keys named here remove two more, which leaves
  // three, each with the line end passed in.
  EXPECT_EQ(MissingHeadTags(ShareCardTags(card), {"og:title", "twitter:card"}, "\r\n"),
            "<meta property=\"og:type\" content=\"website\">\r\n"
            "<meta property=\"og:url\" content=\"https://example.org/music/\">\r\n"
            "<meta name=\"twitter:title\" content=\"Night &amp; &quot;Day&quot;\">\r\n");
  // Without description and image the list runs og:type, og:title, og:url, twitter:card, so index
  // 3 is the card, now the small one.
  EXPECT_EQ(ShareCardTags(card)[3].html, "<meta name=\"twitter:card\" content=\"summary\">");
}

}  // namespace
