#include "host/publish/publish_plan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/publish/publish_rules.h"

namespace {

TEST(RuleFolder, PlainRelativeSegmentsOnly) {
  std::string error;
  for (const char* good :
       {"", "media", "Audio\\Lossy", "my music/a&b", "a.b/c-d_e", "caf\xc3\xa9"}) {
    EXPECT_TRUE(CheckRuleFolder(good, error)) << good << ": " << error;
  }
  for (const char* bad :
       {"/abs", "\\abs", "..", "a/../b", "./a", "a/.", "a//b", "a\\\\b", "a/", "C:/x", "a\"b",
        "a'b", "a<b", "a>b", "a`b", "a|b", "a#b", "a?b", "a%41", "a\tb", "a\x7f", "\xff",
        // A browser drops spaces at either end of an address.
        " media", "media ", " ", "a/b "}) {
    error.clear();
    EXPECT_FALSE(CheckRuleFolder(bad, error)) << bad;
    EXPECT_NE(error.find("rule folder"), std::string::npos) << bad;
  }
  // No file system takes a name of more than 255 bytes; a folder may be
  // longer than that as long as each of its names fits.
  const std::string longest(255, 'a');
  const std::string accented = "\xc3\xa9" + std::string(254, 'a');  // 256 bytes, 255 letters
  EXPECT_TRUE(CheckRuleFolder(longest + "/" + longest, error)) << error;
  for (const std::string& bad : {longest + "a", "media/" + longest + "a/x", accented}) {
    error.clear();
    EXPECT_FALSE(CheckRuleFolder(bad, error)) << bad;
    EXPECT_NE(error.find("longer than 255 bytes"), std::string::npos) << error;
  }
  EXPECT_FALSE(CheckPublishRules({"js|js", "mp3|a\x01z"}, error));
  EXPECT_EQ(error,
            "publish rule 'mp3|a\\x01z': rule folder 'a\\x01z' must not contain '\\x01': use "
            "letters, digits, spaces and '-', '_', '.', '&'");
}

TEST(PublishPlan, NamesEncodedOnlyWhereTheAddressWouldChange) {
  const struct {
    const char* name;
    bool leads;
    const char* encoded;
  } cases[] = {
      {"Tone One.ogg", true, "Tone One.ogg"},
      {"a&b'c.mp3", true, "a&b'c.mp3"},
      {"hash#1.wav", false, "hash%231.wav"},
      {"q?x.wav", false, "q%3Fx.wav"},
      {"pct%41.wav", false, "pct%2541.wav"},
      {"line\nbreak.mp3", false, "line%0Abreak.mp3"},
      {"a:b.mp3", false, "a:b.mp3"},
      {"a:b.mp3", true, "a%3Ab.mp3"},
      // A browser strips spaces at either end of an address; within it, or
      // after a folder, they are kept as written.
      {"end.mp3 ", false, "end.mp3%20"},
      {" lead.xyz", true, "%20lead.xyz"},
      {" lead.xyz", false, " lead.xyz"},
      {"  two  .ogg  ", true, "%20%20two  .ogg%20%20"},
      {" ", true, "%20"},
      {"  ", false, "%20%20"},
      {"a b.mp3", true, "a b.mp3"},
  };
  // A name that leads the address here starts it too (no shared folder).
  for (const auto& c : cases) {
    EXPECT_EQ(EncodeFileName(c.name, c.leads, c.leads), c.encoded) << c.name;
  }
  // After a shared folder without a "/", a scheme could still begin, but
  // a space is inside the address.
  EXPECT_EQ(EncodeFileName(" a:b ", true, false), " a%3Ab%20");
  EXPECT_EQ(NumberedName("song.mp3", 2), "song-2.mp3");
  EXPECT_EQ(NumberedName("lumora.min.js", 2), "lumora.min-2.js");
  EXPECT_EQ(NumberedName(".profile", 3), ".profile-3");
  EXPECT_EQ(NumberedName("README", 2), "README-2");
}

TEST(PublishPlan, InsideMeansBelowAfterNormalisation) {
  EXPECT_TRUE(IsInside("/site", "/site"));
  EXPECT_TRUE(IsInside("/site/", "/site/media/a.mp3"));
  EXPECT_TRUE(IsInside("/site", "/site/x/../media"));
  EXPECT_FALSE(IsInside("/site", "/site/../escaped"));
  EXPECT_FALSE(IsInside("/site", "/site/media/../../x"));
  EXPECT_FALSE(IsInside("/site", "/sitex/a"));
  EXPECT_FALSE(IsInside("/site", "/"));
}

PublishPlanInput Input(std::vector<std::string> rules, std::vector<std::string> assets) {
  PublishPlanInput input;
  input.rules = std::move(rules);
  input.projectFolder = "/music";
  input.outFolder = "/site/";
  input.rootFolder = "/site/";
  input.players.push_back({"p1", std::move(assets)});
  return input;
}

TEST(PublishPlan, OneFilePerSourceAndOneDestinationPerFile) {
  // Three tracks: two sources named song.mp3, one cover shared by all, and
  // a URL that stays as it is.
  PublishPlan plan;
  std::string error;
  ASSERT_TRUE(MakePublishPlan(Input({"mp3|media", "png|images", "js|js"},
                                    {"a/song.mp3", "/music/b/song.mp3", "https://x.example/c.mp3",
                                     "c.png", "./c.png", "/music/c.png"}),
                              plan, error))
      << error;
  ASSERT_EQ(plan.files.size(), 3u);
  EXPECT_EQ(plan.files[0].source, "/music/a/song.mp3");
  EXPECT_EQ(plan.files[0].destination, "/site/media/song.mp3");
  EXPECT_EQ(plan.files[1].destination, "/site/media/song-2.mp3");
  EXPECT_EQ(plan.files[1].what, "media of track 2 of p1");
  EXPECT_EQ(plan.files[2].destination, "/site/images/c.png");
  EXPECT_EQ(plan.files[2].what, "cover of track 1 of p1");
  std::vector<std::string> references;
  for (const PlannedReference& r : plan.references) references.push_back(r.reference);
  EXPECT_EQ(references,
            (std::vector<std::string>{"song.mp3", "song-2.mp3", "c.png", "c.png", "c.png"}));
  EXPECT_EQ(plan.script, "/site/js/lumora.min.js");
  EXPECT_EQ(plan.outFolders, (std::vector<std::filesystem::path>{"js"}));
  EXPECT_EQ(plan.rootFolders, (std::vector<std::filesystem::path>{"media", "images"}));
}

TEST(PublishPlan, RefusesADestinationOutsideTheSite) {
  // Rules that skipped the rule check (the plan is the second line).
  PublishPlan plan;
  std::string error;
  EXPECT_FALSE(MakePublishPlan(Input({"mp3|../../escaped"}, {"a.mp3", ""}), plan, error));
  EXPECT_EQ(error, "media of track 1 of p1 would be written outside /site");
  EXPECT_FALSE(MakePublishPlan(Input({"js|../x"}, {}), plan, error));
  EXPECT_EQ(error, "the player script would be written outside /site");
}

}  // namespace
