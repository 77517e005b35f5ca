#include "host/publish/browser_formats.h"

#include <cstring>

namespace {

// Container and codec pairs that every current browser plays, on desktop
// and phone. Containers and codecs are libavformat's and libavcodec's names
// as Probe reports them; channels is the most the pair plays with.
//
// From: MDN, "Media container formats" and "Web audio codec guide"
// (developer.mozilla.org/docs/Web/Media/Formats); caniuse.com's "mp3",
// "aac", "opus" and "ogg-vorbis" tables; WebKit's Safari 17 release notes
// (Opus in WebM and MP4) and Safari 17.4's (Vorbis in WebM), with the
// caniuse discussion fyrd/caniuse#6805 and #6997 (WebM Opus in Safari is
// stereo at most; Ogg is not played by Safari at all, so neither Vorbis
// nor Opus in Ogg is here). Chromium's and Firefox's own lists
// (chromium media/base/mime_util_internal.cc, Firefox's "Supported media
// formats") play every pair below. Lossless pairs (FLAC, PCM in WAV, ALAC)
// get web versions for their size whatever this table says.
struct Playable {
  const char* container;
  const char* codec;
  int channels;
};
constexpr Playable kEveryBrowser[] = {
    {"mp3", "mp3", 2},   // MPEG-1/2 Layer III
    {"mov", "aac", 8},   // AAC in MP4 / M4A (libavformat's "mov,mp4,m4a,...")
    {"aac", "aac", 8},   // ADTS AAC, audio/aac
    {"mov", "opus", 2},  // Opus in MP4: Safari 17
    {"webm", "opus", 2},
    {"webm", "vorbis", 2},  // Safari 17.4
    // Lossless: web versions are made of them all the same, but --media-quality
    // original copies them and says which some browser cannot play (ALAC,
    // AIFF, FLAC in Ogg or MP4 are not here).
    {"flac", "flac", 8},
    {"wav", "pcm_s16le", 8},
    {"wav", "pcm_s24le", 8},
    {"wav", "pcm_u8", 8},
};

}  // namespace

bool PlaysInEveryBrowser(const std::string& container, const std::string& codec, int channels) {
  for (const Playable& pair : kEveryBrowser) {
    if (container == pair.container && codec == pair.codec && channels <= pair.channels) {
      return true;
    }
  }
  return false;
}

WebReason WebVersionReason(const AudioProbe& probe) {
  if (!probe.audio) return WebReason::kNone;
  if (probe.lossless) return WebReason::kLossless;
  if (!PlaysInEveryBrowser(probe.container, probe.codec, probe.channels)) {
    return WebReason::kNotEverywhere;
  }
  if (probe.bitRate > kCopiedBitRate) return WebReason::kBitRate;
  return WebReason::kNone;
}

const char* WebReasonText(WebReason reason) {
  switch (reason) {
    case WebReason::kLossless:
      return "lossless";
    case WebReason::kNotEverywhere:
      return "not playable in every browser";
    case WebReason::kBitRate:
      return "above 320 kbps";
    case WebReason::kNone:
      break;
  }
  return "";
}

std::string FormatName(const AudioProbe& probe) { return probe.codec + " in " + probe.container; }
