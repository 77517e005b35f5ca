// What every current browser plays natively, by the container and codec a
// source is probed as, and so which sources get a web version and why.
#pragma once

#include <string>

#include "host/publish/media_audio.h"

// Whether current Chromium, Firefox and Safari, on the desktop and on
// phones, all play this container and codec in an audio element.
bool PlaysInEveryBrowser(const std::string& container, const std::string& codec, int channels);

// Lossy sources at or below this are copied: transcoding again would only
// lose more.
constexpr long kCopiedBitRate = 320000;

enum class WebReason {
  kNone,           // published as it is
  kLossless,       // a lossless source: a web version is a fraction of its size
  kNotEverywhere,  // some browser cannot play it
  kBitRate,        // lossy above kCopiedBitRate
};

// Why a probed source gets a web version, kNone when it is published as it
// is (also when it is not audio FFmpeg reads).
WebReason WebVersionReason(const AudioProbe& probe);

// "lossless", "not playable in every browser", "above 320 kbps".
const char* WebReasonText(WebReason reason);

// "WMA (wmav2) in ASF", for messages.
std::string FormatName(const AudioProbe& probe);
