#include "host/publish/site_address.h"

#include <algorithm>
#include <cctype>

namespace {

bool IsUnreserved(unsigned char c) {
  return std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~';
}

// What a path segment may hold as it is, besides the unreserved
// characters, less those that mean something to the page around an
// address ("&" in an attribute is escaped there anyway).
bool KeptInPath(unsigned char c) {
  return IsUnreserved(c) || c == '/' || c == '!' || c == '$' || c == '&' || c == '(' || c == ')' ||
         c == '*' || c == '+' || c == ',' || c == ';' || c == '=' || c == ':' || c == '@';
}

std::string Lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

}  // namespace

bool NormalizeSiteUrl(std::string_view given, std::string& normalized, std::string& error) {
  if (given.empty()) {
    error = "the site address is empty";
    return false;
  }
  if (given.size() > kMaxSiteUrlLength) {
    error = "the site address is longer than " + std::to_string(kMaxSiteUrlLength) + " bytes";
    return false;
  }
  for (unsigned char c : given) {
    if (c <= ' ' || c == 0x7f) {
      error = "the site address holds a space or a control character";
      return false;
    }
  }
  const size_t schemeEnd = given.find("://");
  const std::string scheme =
      schemeEnd == std::string_view::npos ? "" : Lower(given.substr(0, schemeEnd));
  if (scheme != "http" && scheme != "https") {
    error = "the site address must start with https:// or http:// (as https://example.org/music/)";
    return false;
  }
  std::string_view rest = given.substr(schemeEnd + 3);
  if (rest.find_first_of("?#") != std::string_view::npos) {
    error = "the site address must have no query or fragment ('?' or '#')";
    return false;
  }
  const size_t hostEnd = std::min(rest.find('/'), rest.size());
  const std::string_view authority = rest.substr(0, hostEnd);
  if (authority.find('@') != std::string_view::npos) {
    error = "the site address must not hold a user name or password";
    return false;
  }
  if (authority.empty() || authority.front() == ':') {
    error = "the site address has no host";
    return false;
  }
  if (authority.find('\\') != std::string_view::npos) {
    error = "the site address's host holds a backslash";
    return false;
  }
  normalized = scheme + "://" + Lower(authority) + std::string(rest.substr(hostEnd));
  if (normalized.back() != '/') normalized += '/';
  return true;
}

std::string PercentEncodePath(std::string_view relative) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(relative.size());
  for (unsigned char c : relative) {
    if (KeptInPath(c)) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

std::string AbsoluteUrl(const std::string& siteUrl, std::string_view relative) {
  while (!relative.empty() && relative.front() == '/') relative.remove_prefix(1);
  return siteUrl + PercentEncodePath(relative);
}
