#include "host/publish/site_address.h"

#include <gtest/gtest.h>

namespace {

struct AddressCase {
  const char* given;
  const char* normalized;  // nullptr: refused
};

TEST(SiteAddressTest, NormalizesFolderAddressesAndRefusesTheRest) {
  const AddressCase cases[] = {
      {"https://example.org", "https://example.org/"},
      {"HTTPS://Example.ORG/Music", "https://example.org/Music/"},
      {"http://example.org:8080/a/b/", "http://example.org:8080/a/b/"},
      {"https://[::1]/site", "https://[::1]/site/"},
      {"", nullptr},
      {"example.org/music", nullptr},
      {"ftp://example.org/", nullptr},
      {"javascript://alert(1)", nullptr},  // no host a browser would fetch
      {"https://", nullptr},
      {"https://:443/", nullptr},
      {"https://user:secret@example.org/", nullptr},
      {"https://example.org/?page=1", nullptr},
      {"https://example.org/#top", nullptr},
      {"https://example.org/my music/", nullptr},
      {"https://example.org/\nmusic", nullptr},
      {"https://exa\\mple.org/", nullptr},
  };
  for (const AddressCase& c : cases) {
    std::string normalized;
    std::string error;
    const bool ok = NormalizeSiteUrl(c.given, normalized, error);
    if (c.normalized) {
      EXPECT_TRUE(ok) << c.given << ": " << error;
      EXPECT_EQ(normalized, c.normalized) << c.given;
    } else {
      EXPECT_FALSE(ok) << c.given << " taken as " << normalized;
      EXPECT_FALSE(error.empty()) << c.given;
    }
  }
  std::string normalized;
  std::string error;
  EXPECT_FALSE(NormalizeSiteUrl("https://example.org/" + std::string(kMaxSiteUrlLength, 'a'),
                                normalized, error));
}

TEST(SiteAddressTest, EncodesEachPathByteAnAddressCannotHold) {
  EXPECT_EQ(PercentEncodePath("media/L\xC3\xA9"
                              "a Fournier/01 #1?.m4a"),
            "media/L%C3%A9a%20Fournier/01%20%231%3F.m4a");
  EXPECT_EQ(PercentEncodePath("covers/a-b_c.d~e(1).webp"), "covers/a-b_c.d~e(1).webp");
  EXPECT_EQ(PercentEncodePath("100%\"<>"), "100%25%22%3C%3E");
  EXPECT_EQ(AbsoluteUrl("https://example.org/music/", "/media/a b.m4a"),
            "https://example.org/music/media/a%20b.m4a");
}

}  // namespace
