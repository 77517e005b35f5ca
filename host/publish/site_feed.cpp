#include "host/publish/site_feed.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace {

constexpr const char* kGuidStart = "<guid isPermaLink=\"false\">";

std::string Element(const char* name, const std::string& text) {
  return std::string("<") + name + ">" + EscapeXml(text) + "</" + name + ">";
}

// A length as podcast apps read it: H:MM:SS.
std::string Duration(int seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%d:%02d:%02d", seconds / 3600, seconds / 60 % 60, seconds % 60);
  return text;
}

// The text between open and close in text from at, or "" where they are not.
std::string Between(const std::string& text, size_t at, size_t end, const std::string& open,
                    const std::string& close) {
  const size_t start = text.find(open, at);
  if (start == std::string::npos || start >= end) return "";
  const size_t stop = text.find(close, start + open.size());
  if (stop == std::string::npos || stop > end) return "";
  return text.substr(start + open.size(), stop - start - open.size());
}

}  // namespace

std::string EscapeXml(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 && c != '\t' && c != '\n' && c != '\r') continue;
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&apos;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string FeedDate(std::time_t now) {
  std::tm utc{};
  gmtime_r(&now, &utc);
  static constexpr const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  char text[64];
  std::snprintf(text, sizeof text, "%s, %02d %s %04d %02d:%02d:%02d +0000", kDays[utc.tm_wday],
                utc.tm_mday, kMonths[utc.tm_mon], utc.tm_year + 1900, utc.tm_hour, utc.tm_min,
                utc.tm_sec);
  return text;
}

std::string MediaTypeOf(const std::string& path) {
  static const std::map<std::string, std::string> kTypes = {
      {".aac", "audio/aac"},   {".flac", "audio/flac"}, {".m4a", "audio/mp4"},
      {".m4b", "audio/mp4"},   {".mp3", "audio/mpeg"},  {".mp4", "audio/mp4"},
      {".oga", "audio/ogg"},   {".ogg", "audio/ogg"},   {".opus", "audio/ogg"},
      {".wav", "audio/wav"},   {".weba", "audio/webm"}, {".webm", "audio/webm"},
      {".jpg", "image/jpeg"},  {".jpeg", "image/jpeg"}, {".png", "image/png"},
      {".webp", "image/webp"}, {".gif", "image/gif"}};
  const size_t dot = path.rfind('.');
  const size_t slash = path.rfind('/');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
    return "application/octet-stream";
  }
  std::string extension = path.substr(dot);
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  const auto type = kTypes.find(extension);
  return type == kTypes.end() ? "application/octet-stream" : type->second;
}

std::string BuildFeed(const FeedChannel& channel, const std::vector<FeedItem>& items,
                      const std::map<std::string, std::string>& earlierDates, std::time_t now) {
  const std::string today = FeedDate(now);
  std::string xml =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<rss version=\"2.0\" xmlns:atom=\"http://www.w3.org/2005/Atom\" "
      "xmlns:itunes=\"http://www.itunes.com/dtds/podcast-1.0.dtd\">\n"
      "<channel>\n" +
      Element("title", channel.title) + "\n" + Element("link", channel.pageUrl) + "\n" +
      Element("description", channel.description.empty() ? channel.title : channel.description) +
      "\n"
      "<atom:link href=\"" +
      EscapeXml(channel.feedUrl) + "\" rel=\"self\" type=\"application/rss+xml\"/>\n";
  if (!channel.imageUrl.empty()) {
    xml += "<image><url>" + EscapeXml(channel.imageUrl) + "</url>" +
           Element("title", channel.title) + Element("link", channel.pageUrl) + "</image>\n";
    xml += "<itunes:image href=\"" + EscapeXml(channel.imageUrl) + "\"/>\n";
  }
  for (const FeedItem& item : items) {
    const std::string guid = EscapeXml(item.mediaUrl);
    const auto earlier = earlierDates.find(guid);
    xml += "<item>\n" + Element("title", item.title) + "\n";
    if (!item.artist.empty()) {
      xml +=
          Element("description", item.artist) + "\n" + Element("itunes:author", item.artist) + "\n";
    }
    xml += "<enclosure url=\"" + guid + "\" length=\"" + std::to_string(item.mediaBytes) +
           "\" type=\"" + EscapeXml(item.mediaType) + "\"/>\n" + kGuidStart + guid + "</guid>\n" +
           Element("pubDate", earlier == earlierDates.end() ? today : earlier->second) + "\n";
    if (item.seconds >= 0) xml += Element("itunes:duration", Duration(item.seconds)) + "\n";
    if (!item.imageUrl.empty()) {
      xml += "<itunes:image href=\"" + EscapeXml(item.imageUrl) + "\"/>\n";
    }
    xml += "</item>\n";
  }
  return xml + "</channel>\n</rss>\n";
}

std::map<std::string, std::string> FeedDates(const std::string& feed) {
  std::map<std::string, std::string> dates;
  for (size_t at = feed.find("<item>"); at != std::string::npos; at = feed.find("<item>", at + 1)) {
    const size_t end = std::min(feed.find("</item>", at), feed.size());
    const std::string guid = Between(feed, at, end, kGuidStart, "</guid>");
    const std::string date = Between(feed, at, end, "<pubDate>", "</pubDate>");
    // Only a date as this writer writes them is taken over.
    if (!guid.empty() && date.size() == FeedDate(0).size() && date.find('<') == std::string::npos) {
      dates.emplace(guid, date);
    }
  }
  return dates;
}
