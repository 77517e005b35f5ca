/*
 * Checks that a manifest survives encoding and decoding unchanged, and that damaged or foreign
 * text is refused with a reason and no entries. Both tests work on text in memory and touch no
 * files.
 */
#include "host/publish/site_manifest.h"

#include <gtest/gtest.h>

namespace {

// Covers a path with a space and the largest nanosecond value.
const std::vector<ManifestEntry> kEntries = {{"index.html", 1200, 1767000000, 5},
                                             {"media/a song.ogg", 3, 1767000001, 999999999}};

TEST(SiteManifest, RoundTrips) {
  std::vector<ManifestEntry> read;
  std::string problem;
  ASSERT_TRUE(DecodeManifest(EncodeManifest(kEntries), read, problem)) << problem;
  EXPECT_EQ(read, kEntries);
  ASSERT_TRUE(DecodeManifest(EncodeManifest({}), read, problem)) << problem;
  EXPECT_TRUE(read.empty());
}

// Whatever is wrong with it, a manifest that is not whole gives no entries:
// --clean then removes nothing.
TEST(SiteManifest, ADamagedManifestGivesNothing) {
  const std::string good = EncodeManifest(kEntries);
  std::string flipped = good;
  flipped[good.find("a song")] = 'b';
  std::string escaping = good;
  // Both paths have 16 characters, so the line keeps its form and the stored checksum gives the
  // change away.
  escaping.replace(escaping.find("media/a song.ogg"), 16, "../../etc/passwd");
  const struct {
    const char* what;
    std::string text;
  } kCases[] = {
      {"empty", ""},
      {"another program's", "files:\nindex.html\n"},
      {"a newer version", "lumora publish manifest 2\n" + good.substr(good.find('\n') + 1)},
      {"cut short", good.substr(0, good.size() - 10)},
      {"without its end", good.substr(0, good.find("end "))},
      {"a changed byte", flipped},
      {"an entry leading out", escaping},
  };
  for (const auto& c : kCases) {
    // Starts out filled, so the check for empty shows that decoding cleared the old entries.
    std::vector<ManifestEntry> read = kEntries;
    std::string problem;
    EXPECT_FALSE(DecodeManifest(c.text, read, problem)) << c.what;
    EXPECT_TRUE(read.empty()) << c.what;
    EXPECT_FALSE(problem.empty()) << c.what;
  }
}

}  // namespace
