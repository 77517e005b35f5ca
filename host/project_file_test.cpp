/*
 * Encodes a small sample project and decodes it again, either untouched or with bytes changed at
 * known offsets. Tests aimed at the structural checks recompute the checksum after their change,
 * since a stale one would be refused first and hide the check under test.
 */
#include "host/project_file.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/archive.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// One filled record and one empty one, so a record length of zero is covered too.
Project Sample() {
  Project project;
  project.page = DefaultProjectPage();
  project.objects.push_back({u"lumora1", {1, 2, 3, 4, 5}});
  project.objects.push_back({u"lumora2", {}});
  return project;
}

// Swaps the last four bytes for the CRC of the rest, low byte first as EncodeProject writes it.
// The input must already end in a checksum.
void Reseal(Bytes& bytes) {
  bytes.resize(bytes.size() - 4);
  std::uint32_t crc = Crc32(bytes.data(), bytes.size());
  for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(crc >> (8 * i)));
}

TEST(ProjectFileTest, RoundTripsThePageAndEveryObject) {
  Project project = Sample();
  Project loaded;
  std::string error;
  ASSERT_TRUE(DecodeProject(EncodeProject(project), loaded, error)) << error;
  EXPECT_EQ(loaded.page.title, u"Lumora demo");
  EXPECT_EQ(loaded.page.breakpoints, (std::vector<int>{768, 480}));
  EXPECT_EQ(loaded.page.publishRules, project.page.publishRules);
  ASSERT_EQ(loaded.objects.size(), 2u);
  EXPECT_EQ(loaded.objects[0].elementId, u"lumora1");
  EXPECT_EQ(loaded.objects[0].record, (Bytes{1, 2, 3, 4, 5}));
  EXPECT_TRUE(loaded.objects[1].record.empty());
}

TEST(ProjectFileTest, ANewPageHasTheUsualPublishRules) {
  ProjectPage page = DefaultProjectPage();
  std::vector<std::u16string> rules;
  for (const CString& rule : page.publishRules) rules.push_back(rule.str());
  for (const char16_t* rule : {u"js|js", u"mp3|media", u"opus|media", u"flac|media", u"jpg|images",
                               u"svg|images", u"webp|images"}) {
    EXPECT_NE(std::find(rules.begin(), rules.end(), rule), rules.end()) << CString(rule).ToUtf8();
  }
}

// Lengths below 8 fail on the magic and those up to 23 on the smallest size; from 24 on, the last
// four bytes are no longer the matching sum.
TEST(ProjectFileTest, ACutFileIsRefusedAtEveryLength) {
  Bytes bytes = EncodeProject(Sample());
  for (std::size_t length = 0; length < bytes.size(); ++length) {
    Project project;
    std::string error;
    Bytes cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length));
    EXPECT_FALSE(DecodeProject(cut, project, error)) << length;
    EXPECT_FALSE(error.empty());
  }
}

// The XOR flips one bit, so the byte always differs. Bytes 0 to 7 fail on the magic, 8 to 11 on
// the version, and the rest on the checksum, which catches every single-bit change.
TEST(ProjectFileTest, AnyChangedByteIsRefused) {
  Bytes bytes = EncodeProject(Sample());
  for (std::size_t at = 0; at < bytes.size(); ++at) {
    Bytes damaged = bytes;
    damaged[at] ^= 0x20;
    Project project;
    std::string error;
    EXPECT_FALSE(DecodeProject(damaged, project, error)) << at;
  }
}

TEST(ProjectFileTest, ForeignAndNewerFilesAreNamedAsSuch) {
  Project project;
  std::string error;
  // Twelve bytes are enough for the magic but fewer than the smallest project, so this also shows
  // that the magic is compared before the size.
  EXPECT_FALSE(DecodeProject({'<', 'h', 't', 'm', 'l', '>', 0, 0, 0, 0, 0, 0}, project, error));
  EXPECT_EQ(error, "not a Lumora project file");
  Bytes newer = EncodeProject(Sample());
  // Byte 8 is the low byte of the version, right after the magic.
  newer[8] = 2;
  Reseal(newer);
  EXPECT_FALSE(DecodeProject(newer, project, error));
  EXPECT_NE(error.find("version 2"), std::string::npos) << error;
}

TEST(ProjectFileTest, SealedButInconsistentFilesAreRefused) {
  // A file with a good checksum whose sections do not add up, as a faulty
  // writer would make: an object count of zero, a record length past the
  // end, bytes after the last object.
  Bytes bytes = EncodeProject(Sample());
  // The page length stands in bytes 12 to 15, low byte first; the sample's page is small enough
  // for two of them. The page starts at 16, and the object count follows it.
  std::size_t page_length = bytes[12] | (bytes[13] << 8);
  std::size_t count_at = 16 + page_length;
  // A zero low byte turns the count of 2 into 0. 0x7F in the top byte makes it 0x7F000002, and in
  // byte 15 it raises the page length likewise, so decoding runs out of data.
  const struct {
    const char* what;
    std::size_t at;
    std::uint8_t value;
  } cases[] = {
      {"no objects", count_at, 0},
      {"a huge object count", count_at + 3, 0x7F},
      {"a huge page length", 15, 0x7F},
  };
  for (const auto& c : cases) {
    Bytes damaged = bytes;
    damaged[c.at] = c.value;
    Reseal(damaged);
    Project project;
    std::string error;
    EXPECT_FALSE(DecodeProject(damaged, project, error)) << c.what;
  }
  Bytes trailing = bytes;
  // Goes in ahead of the checksum, so it counts as part of the body.
  trailing.insert(trailing.end() - 4, 0x00);
  Reseal(trailing);
  Project project;
  std::string error;
  EXPECT_FALSE(DecodeProject(trailing, project, error));
}

TEST(ProjectFileTest, LaterPageFieldsAreSkipped) {
  Project sample = Sample();
  Bytes bytes = EncodeProject(sample);
  // Append four bytes to the page section and grow its length.
  std::size_t page_length = bytes[12] | (bytes[13] << 8);
  bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(16 + page_length), {9, 9, 9, 9});
  page_length += 4;
  // Both bytes are rewritten because adding 4 can carry: 254 becomes 258, stored as 2 and 1.
  bytes[12] = static_cast<std::uint8_t>(page_length);
  bytes[13] = static_cast<std::uint8_t>(page_length >> 8);
  Reseal(bytes);
  Project project;
  std::string error;
  ASSERT_TRUE(DecodeProject(bytes, project, error)) << error;
  EXPECT_EQ(project.page.title, u"Lumora demo");
  EXPECT_EQ(project.objects.size(), 2u);
}

}  // namespace
