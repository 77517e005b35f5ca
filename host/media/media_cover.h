// Covers sized for the page: the longer side at most kCoverSide pixels
// (never enlarged), as a progressive JPEG or, when smaller, WebP, without
// metadata.
#pragma once

#include <string>

// The disc and the rows on a 2x screen and the media session's artwork
// need no more.
constexpr int kCoverSide = 512;

struct WebCover {
  std::string bytes;
  std::string extension;  // ".jpg" or ".webp"
};

// Reads the picture at path and encodes its web version; false with error
// when it cannot be read as a picture (empty for a format Qt does not know,
// which the browser may still show).
bool MakeWebCover(const std::string& path, WebCover& cover, std::string& error);

// The picture encoders and their settings: part of every cache key.
std::string CoverEncoderVersion();
