// The site's public address, which sharing cards and feeds need: their
// readers fetch pictures and media from elsewhere than the page, so every
// address they carry is absolute.
#pragma once

#include <string>
#include <string_view>

// The longest site address a project keeps.
constexpr std::size_t kMaxSiteUrlLength = 2000;

// given as the site's address: an absolute http or https address of a
// folder, with a host, no user name or password (it would be published in
// every page), no query, fragment, spaces or control characters. Returns
// false with one line in error otherwise; normalized is the address with
// its scheme and host in lower case and a closing "/".
bool NormalizeSiteUrl(std::string_view given, std::string& normalized, std::string& error);

// A path relative to the site's folder ("media/Léa Fournier.m4a") as an
// address's path: each byte outside the unreserved characters, "/" and the
// sub-delimiters a path keeps is written as "%XX" (UTF-8 bytes each).
std::string PercentEncodePath(std::string_view relative);

// relative below siteUrl, which NormalizeSiteUrl made.
std::string AbsoluteUrl(const std::string& siteUrl, std::string_view relative);
