// The site's feed, feed.xml: an RSS 2.0 channel of the page with an item
// for each local track, so that a feed reader or a podcast app follows new
// ones. Items carry their media as enclosures (absolute addresses, with the
// published file's length and type) and their length and cover in the
// iTunes podcast namespace, which podcast apps read. An item's guid is its
// media's address; its publication date is the one the feed gave it when
// it first appeared, taken over from the feed it replaces, so that a
// publish of what is unchanged changes nothing in it.
#pragma once

#include <cstdint>
#include <ctime>
#include <map>
#include <string>
#include <vector>

struct FeedChannel {
  std::string title;
  std::string description;  // may be empty: the title stands in
  std::string pageUrl;      // absolute
  std::string feedUrl;      // absolute
  std::string imageUrl;     // absolute, or empty
};

struct FeedItem {
  std::string title;
  std::string artist;     // may be empty
  std::string mediaUrl;   // absolute; also the guid
  std::string mediaType;  // "audio/mp4"
  std::uint64_t mediaBytes = 0;
  int seconds = -1;      // the track's length, or -1 where unknown
  std::string imageUrl;  // absolute, or empty
};

// The feed; items without a date in earlierDates (guid -> pubDate text,
// from FeedDates) are dated now.
std::string BuildFeed(const FeedChannel& channel, const std::vector<FeedItem>& items,
                      const std::map<std::string, std::string>& earlierDates, std::time_t now);

// The publication dates of the items of a feed BuildFeed wrote, by guid;
// nothing for what is not such a feed.
std::map<std::string, std::string> FeedDates(const std::string& feed);

// now as a feed writes dates: "Mon, 04 Jan 2027 21:35:00 +0000".
std::string FeedDate(std::time_t now);

// Text for XML: the five special characters as entities, and the control
// characters XML 1.0 cannot hold dropped.
std::string EscapeXml(const std::string& text);

// The media type of a published file by its extension ("audio/mpeg" for
// ".mp3"); "application/octet-stream" for one not known.
std::string MediaTypeOf(const std::string& path);
