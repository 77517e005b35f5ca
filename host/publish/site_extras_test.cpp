#include "host/publish/site_extras.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

class SiteExtrasTest : public testing::Test {
 protected:
  void SetUp() override {
    out_ = fs::temp_directory_path() / ("lumora-extras-" + std::to_string(getpid()));
    fs::create_directories(out_ / "media");
    std::ofstream(out_ / "media" / "a b.m4a") << std::string(1000, 'a');
    std::ofstream(out_ / "media" / "c.mp3") << std::string(300, 'c');
  }
  void TearDown() override { fs::remove_all(out_); }

  SiteExtrasInput Input() {
    SiteExtrasInput input;
    input.title = "My music";
    input.description = "Records";
    input.siteUrl = "https://example.org/m/";
    input.tracks = {
        {"One",
         "L\xC3\xA9"
         "a",
         "media/a b.m4a", true, (out_ / "media" / "a b.m4a").string(), "images/one.webp"},
        {"Stream", "Radio", "https://radio.example.org/live.mp3", false, "", ""},
        {"Three", "", "media/c.mp3", true, (out_ / "media" / "c.mp3").string(), ""},
    };
    input.lengthOf = [this](const std::string& path) {
      asked_.push_back(fs::path(path).filename().string());
      return 61;
    };
    input.now = 1798329600;
    return input;
  }

  fs::path out_;
  std::vector<std::string> asked_;
};

TEST_F(SiteExtrasTest, ListsEveryTrackAndFeedsTheLocalOnes) {
  const SiteExtras extras = BuildSiteExtras(Input());
  EXPECT_EQ(extras.playlist,
            "#EXTM3U\n"
            "#EXTINF:61,L\xC3\xA9"
            "a - One\nmedia/a%20b.m4a\n"
            "#EXTINF:-1,Radio - Stream\nhttps://radio.example.org/live.mp3\n"
            "#EXTINF:61,Three\nmedia/c.mp3\n");
  EXPECT_EQ(asked_, (std::vector<std::string>{"a b.m4a", "c.mp3"}));
  EXPECT_NE(extras.feed.find("<enclosure url=\"https://example.org/m/media/a%20b.m4a\" "
                             "length=\"1000\" type=\"audio/mp4\"/>"),
            std::string::npos);
  EXPECT_NE(extras.feed.find("<enclosure url=\"https://example.org/m/media/c.mp3\" "
                             "length=\"300\" type=\"audio/mpeg\"/>"),
            std::string::npos);
  EXPECT_EQ(extras.feed.find("radio.example.org"), std::string::npos);
  std::map<std::string, std::string> tags;
  for (const HeadTag& tag : extras.tags) tags[tag.key] = tag.html;
  EXPECT_EQ(tags["og:image"],
            "<meta property=\"og:image\" content=\"https://example.org/m/images/one.webp\">");
  EXPECT_EQ(tags["og:audio"],
            "<meta property=\"og:audio\" content=\"https://example.org/m/media/a%20b.m4a\">");
  EXPECT_EQ(tags["alternate rss"].find("href=\"feed.xml\"") != std::string::npos, true);
}

TEST_F(SiteExtrasTest, TakesKnownLengthsAndTheGivenPicture) {
  SiteExtrasInput input = Input();
  input.knownLengths = PlaylistLengths(BuildSiteExtras(Input()).playlist);
  EXPECT_EQ(input.knownLengths,
            (std::map<std::string, int>{{"media/a b.m4a", 61}, {"media/c.mp3", 61}}));
  asked_.clear();
  input.image = "images/card.png";
  const SiteExtras extras = BuildSiteExtras(input);
  EXPECT_TRUE(asked_.empty());
  EXPECT_NE(extras.feed.find("<itunes:image href=\"https://example.org/m/images/card.png\"/>"),
            std::string::npos);
}

TEST_F(SiteExtrasTest, WithoutASiteAddressOnlyThePlaylistIsWritten) {
  SiteExtrasInput input = Input();
  input.siteUrl.clear();
  const SiteExtras extras = BuildSiteExtras(input);
  EXPECT_FALSE(extras.playlist.empty());
  EXPECT_TRUE(extras.feed.empty());
  EXPECT_TRUE(extras.tags.empty());
}

TEST(PlaylistLengthsTest, ReadsOnlyWellFormedEntries) {
  EXPECT_EQ(PlaylistLengths("#EXTM3U\n#EXTINF:12,a\nx.mp3\n#EXTINF:abc,b\ny.mp3\nz.mp3\n"
                            "#EXTINF:-1,c\nw.mp3\n#EXTINF:5,d\nhttps://e/f.mp3\n"),
            (std::map<std::string, int>{{"x.mp3", 12}}));
}

}  // namespace
