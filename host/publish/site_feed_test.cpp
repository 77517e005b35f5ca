#include "host/publish/site_feed.h"

#include <gtest/gtest.h>

namespace {

constexpr std::time_t kFirstPublish = 1798329600;  // Sun, 27 Dec 2026 00:00:00 +0000
constexpr std::time_t kLater = kFirstPublish + 8 * 86400;

FeedChannel Channel() {
  return {"My <music>", "", "https://example.org/m/", "https://example.org/m/feed.xml",
          "https://example.org/m/covers/a.webp"};
}

FeedItem Item(const std::string& name, int seconds) {
  FeedItem item;
  item.title = name;
  item.artist =
      "L\xC3\xA9"
      "a & co\x01";
  item.mediaUrl = "https://example.org/m/media/" + name + ".m4a";
  item.mediaType = "audio/mp4";
  item.mediaBytes = 1234;
  item.seconds = seconds;
  return item;
}

TEST(SiteFeedTest, WritesAChannelAndAnItemPerTrack) {
  EXPECT_EQ(BuildFeed(Channel(), {Item("one", 3725), Item("two", -1)}, {}, kFirstPublish),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<rss version=\"2.0\" xmlns:atom=\"http://www.w3.org/2005/Atom\" "
            "xmlns:itunes=\"http://www.itunes.com/dtds/podcast-1.0.dtd\">\n"
            "<channel>\n"
            "<title>My &lt;music&gt;</title>\n"
            "<link>https://example.org/m/</link>\n"
            "<description>My &lt;music&gt;</description>\n"
            "<atom:link href=\"https://example.org/m/feed.xml\" rel=\"self\" "
            "type=\"application/rss+xml\"/>\n"
            "<image><url>https://example.org/m/covers/a.webp</url><title>My &lt;music&gt;</title>"
            "<link>https://example.org/m/</link></image>\n"
            "<itunes:image href=\"https://example.org/m/covers/a.webp\"/>\n"
            "<item>\n<title>one</title>\n"
            "<description>L\xC3\xA9"
            "a &amp; co</description>\n"
            "<itunes:author>L\xC3\xA9"
            "a &amp; co</itunes:author>\n"
            "<enclosure url=\"https://example.org/m/media/one.m4a\" length=\"1234\" "
            "type=\"audio/mp4\"/>\n"
            "<guid isPermaLink=\"false\">https://example.org/m/media/one.m4a</guid>\n"
            "<pubDate>Sun, 27 Dec 2026 00:00:00 +0000</pubDate>\n"
            "<itunes:duration>1:02:05</itunes:duration>\n"
            "</item>\n"
            "<item>\n<title>two</title>\n"
            "<description>L\xC3\xA9"
            "a &amp; co</description>\n"
            "<itunes:author>L\xC3\xA9"
            "a &amp; co</itunes:author>\n"
            "<enclosure url=\"https://example.org/m/media/two.m4a\" length=\"1234\" "
            "type=\"audio/mp4\"/>\n"
            "<guid isPermaLink=\"false\">https://example.org/m/media/two.m4a</guid>\n"
            "<pubDate>Sun, 27 Dec 2026 00:00:00 +0000</pubDate>\n"
            "</item>\n"
            "</channel>\n</rss>\n");
}

TEST(SiteFeedTest, KeepsEachItemsFirstDateAndDatesNewOnesNow) {
  const std::string first = BuildFeed(Channel(), {Item("one", 10)}, {}, kFirstPublish);
  const std::string again =
      BuildFeed(Channel(), {Item("one", 10), Item("new", 5)}, FeedDates(first), kLater);
  EXPECT_EQ(FeedDates(again),
            (std::map<std::string, std::string>{
                {"https://example.org/m/media/new.m4a", "Mon, 04 Jan 2027 00:00:00 +0000"},
                {"https://example.org/m/media/one.m4a", "Sun, 27 Dec 2026 00:00:00 +0000"}}));
  EXPECT_EQ(BuildFeed(Channel(), {Item("one", 10)}, FeedDates(first), kLater), first);
}

TEST(SiteFeedTest, TakesNoDatesFromWhatIsNotItsFeed) {
  const std::string texts[] = {
      "",
      "<item><guid isPermaLink=\"false\">x</guid></item>",
      "<item><guid isPermaLink=\"false\">x</guid><pubDate>yesterday</pubDate></item>",
      std::string("<item><guid isPermaLink=\"false\">x</guid></item><item>") +
          "<pubDate>Sun, 27 Dec 2026 00:00:00 +0000</pubDate></item>",
      "<item><guid isPermaLink=\"false\">x</guid><pubDate>Sun, 27 Dec 2026 00:00:00 +0000",
  };
  for (const std::string& text : texts) EXPECT_TRUE(FeedDates(text).empty()) << text;
}

TEST(SiteFeedTest, NamesMediaTypesByExtension) {
  EXPECT_EQ(MediaTypeOf("media/a.M4A"), "audio/mp4");
  EXPECT_EQ(MediaTypeOf("media/a.mp3"), "audio/mpeg");
  EXPECT_EQ(MediaTypeOf("covers/a.webp"), "image/webp");
  EXPECT_EQ(MediaTypeOf("media.d/noextension"), "application/octet-stream");
}

}  // namespace
