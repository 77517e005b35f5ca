#include "host/publish/site_extras.h"

#include <filesystem>
#include <sstream>

#include "host/publish/playlist_file.h"
#include "host/publish/site_address.h"
#include "host/publish/site_feed.h"

namespace {

bool IsAddress(const std::string& location) {
  return location.rfind("http://", 0) == 0 || location.rfind("https://", 0) == 0;
}

// A location as cards and feeds need it: absolute. A local file without a
// site address has none.
std::string AbsoluteOf(const std::string& siteUrl, const std::string& location) {
  if (location.empty() || IsAddress(location)) return location;
  return siteUrl.empty() ? "" : AbsoluteUrl(siteUrl, location);
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

std::string PercentDecode(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size()) {
      const int high = HexValue(text[i + 1]);
      const int low = HexValue(text[i + 2]);
      if (high >= 0 && low >= 0) {
        out += static_cast<char>(high * 16 + low);
        i += 2;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

}  // namespace

std::map<std::string, int> PlaylistLengths(const std::string& playlist) {
  std::map<std::string, int> lengths;
  std::istringstream lines(playlist);
  std::string line;
  int seconds = -2;  // none read for the next entry
  while (std::getline(lines, line)) {
    if (line.rfind("#EXTINF:", 0) == 0) {
      seconds = -2;
      const size_t comma = line.find(',');
      const std::string number = line.substr(8, comma == std::string::npos ? 0 : comma - 8);
      if (!number.empty() && number.size() < 10 &&
          number.find_first_not_of("0123456789") == std::string::npos) {
        seconds = std::stoi(number);
      }
    } else if (!line.empty() && line[0] != '#') {
      if (seconds >= 0 && !IsAddress(line)) lengths[PercentDecode(line)] = seconds;
      seconds = -2;
    }
  }
  return lengths;
}

SiteExtras BuildSiteExtras(const SiteExtrasInput& input) {
  SiteExtras extras;
  std::vector<PlaylistEntry> entries;
  std::vector<FeedItem> items;
  for (const SiteTrack& track : input.tracks) {
    if (track.media.empty()) continue;
    int seconds = -1;
    if (track.local) {
      const auto known = input.knownLengths.find(track.media);
      seconds = known != input.knownLengths.end() ? known->second
                : input.lengthOf                  ? input.lengthOf(track.mediaPath)
                                                  : -1;
    }
    entries.push_back({track.title, track.artist, track.media, seconds});
    if (!track.local || input.siteUrl.empty()) continue;
    FeedItem item;
    item.title = track.title;
    item.artist = track.artist;
    item.mediaUrl = AbsoluteUrl(input.siteUrl, track.media);
    item.mediaType = MediaTypeOf(track.media);
    std::error_code ec;
    item.mediaBytes = std::filesystem::file_size(track.mediaPath, ec);
    if (ec) continue;  // it did not arrive: the publish names it
    item.seconds = seconds;
    item.imageUrl = AbsoluteOf(input.siteUrl, track.cover);
    items.push_back(std::move(item));
  }
  extras.playlist = BuildPlaylistFile(entries);
  if (input.siteUrl.empty()) return extras;

  const SiteTrack* first = input.tracks.empty() ? nullptr : &input.tracks.front();
  const std::string image = AbsoluteOf(input.siteUrl, !input.image.empty() ? input.image
                                                      : first              ? first->cover
                                                                           : std::string());
  FeedChannel channel{input.title, input.description, input.siteUrl,
                      AbsoluteUrl(input.siteUrl, kFeedFileName), image};
  if (input.feed) extras.feed = BuildFeed(channel, items, FeedDates(input.earlierFeed), input.now);
  ShareCard card;
  card.title = input.title;
  card.description = input.description;
  card.pageUrl = input.siteUrl;
  card.imageUrl = image;
  if (!items.empty()) {
    card.audioUrl = items.front().mediaUrl;
    card.audioType = items.front().mediaType;
  }
  if (input.feed) card.feedHref = kFeedFileName;
  extras.tags = ShareCardTags(card);
  return extras;
}
