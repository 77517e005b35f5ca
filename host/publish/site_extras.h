// What a publish writes beside the page for other programs: the playlist
// file (always), and with the site's address the sharing cards in the page
// and the feed. Built from the tracks as published, so that every address
// is the one the page itself uses.
#pragma once

#include <ctime>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "host/publish/publish_plan.h"
#include "host/publish/share_card.h"

struct SiteTrack {
  std::string title;
  std::string artist;
  // Where the media is: relative to OUTDIR with '/' for a published file
  // ("media/a b.m4a", not encoded), else the address the track names.
  std::string media;
  bool local = false;     // media is a file published into OUTDIR
  std::string mediaPath;  // with local, the published file
  std::string cover;      // as media: relative to OUTDIR, an address, or empty
};

struct SiteExtrasInput {
  std::string title;
  std::string description;
  std::string siteUrl;  // normalized (NormalizeSiteUrl), or empty
  std::string image;    // the sharing picture as cover is, or empty: the first track's cover
  std::vector<SiteTrack> tracks;
  // A published file's length in seconds, or -1 where it cannot be read;
  // asked only for files whose length knownLengths does not hold.
  std::function<int(const std::string& path)> lengthOf;
  std::map<std::string, int> knownLengths;  // by media, from the earlier playlist file
  bool feed = true;         // with a site address: whether the feed is written and linked
  std::string earlierFeed;  // the feed this one replaces, or empty
  std::time_t now = 0;
};

struct SiteExtras {
  std::string playlist;       // playlist.m3u8
  std::string feed;           // feed.xml, or empty without a site address
  std::vector<HeadTag> tags;  // the page's sharing cards and feed link, or none
};

SiteExtras BuildSiteExtras(const SiteExtrasInput& input);

// The lengths an earlier playlist file gave its local entries, by their
// place relative to OUTDIR (decoded as BuildPlaylistFile encodes them).
std::map<std::string, int> PlaylistLengths(const std::string& playlist);
