#include "host/project/project_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>

#include "host/project/project_limits.h"
#include "platform/archive.h"
#include "platform/test_mutations.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

Project Sample() {
  Project project;
  project.page = DefaultProjectPage();
  project.objects.push_back({u"lumora1", {1, 2, 3, 4, 5}});
  project.objects.push_back({u"lumora2", {}});
  return project;
}

void Reseal(Bytes& bytes) {
  bytes.erase(bytes.end() - 4, bytes.end());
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

// Files written by earlier builds carry this checksum: the fast form must
// give the plain bit-by-bit CRC-32 for every length and every tail.
TEST(ProjectFileTest, ChecksumIsTheStandardCrc32) {
  const char* check = "123456789";
  EXPECT_EQ(Crc32(reinterpret_cast<const std::uint8_t*>(check), 9), 0xCBF43926u);
  EXPECT_EQ(Crc32(nullptr, 0), 0u);
  auto bitwise = [](const std::uint8_t* data, std::size_t size) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) {
      crc ^= data[i];
      for (int k = 0; k < 8; ++k) crc = (crc & 1) ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
    }
    return crc ^ 0xFFFFFFFFu;
  };
  std::mt19937 random(7);
  Bytes bytes(80);
  for (std::uint8_t& byte : bytes) byte = static_cast<std::uint8_t>(random());
  for (std::size_t start = 0; start < 8; ++start) {
    for (std::size_t size = 0; start + size <= bytes.size(); ++size) {
      ASSERT_EQ(Crc32(bytes.data() + start, size), bitwise(bytes.data() + start, size))
          << "start " << start << ", size " << size;
    }
  }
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
  EXPECT_FALSE(DecodeProject({'<', 'h', 't', 'm', 'l', '>', 0, 0, 0, 0, 0, 0}, project, error));
  EXPECT_EQ(error, "not a Lumora project file");
  Bytes newer = EncodeProject(Sample());
  newer[8] = 4;
  Reseal(newer);
  EXPECT_FALSE(DecodeProject(newer, project, error));
  EXPECT_NE(error.find("version 4"), std::string::npos) << error;
}

TEST(ProjectFileTest, SealedButInconsistentFilesAreRefused) {
  // A file with a good checksum whose sections do not add up, as a faulty
  // writer would make: an object count of zero, a record length past the
  // end, bytes after the last object.
  Bytes bytes = EncodeProject(Sample());
  std::size_t page_length = bytes[12] | (bytes[13] << 8);
  std::size_t count_at = 16 + page_length;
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
  trailing.insert(trailing.end() - 4, 0x00);
  Reseal(trailing);
  Project project;
  std::string error;
  EXPECT_FALSE(DecodeProject(trailing, project, error));
}

// The description is version 2's: a page without one is written as version
// 1, byte for byte as before, so older builds keep reading it; a page with
// one is version 2, which they refuse by its number instead of dropping it.
TEST(ProjectFileTest, TheDescriptionNeedsVersionTwoAndOnlyIt) {
  Project plain = Sample();
  Bytes bytes = EncodeProject(plain);
  EXPECT_EQ(bytes[8], 1);
  Project described = Sample();
  described.page.description = u"Songs for the road \u00e9t\u00e9";
  Bytes newer = EncodeProject(described);
  EXPECT_EQ(newer[8], 2);
  EXPECT_EQ(newer.size(), bytes.size() + 4 + 2 * 22) << "the description and its length";
  Project loaded;
  std::string error;
  ASSERT_TRUE(DecodeProject(newer, loaded, error)) << error;
  EXPECT_EQ(loaded.page.description, described.page.description);
  EXPECT_EQ(loaded.page.title, u"Lumora demo");
  ASSERT_TRUE(DecodeProject(bytes, loaded, error)) << error;
  EXPECT_TRUE(loaded.page.description.IsEmpty());
  // A version 2 page that lacks its description runs past its end.
  bytes[8] = 2;
  Reseal(bytes);
  EXPECT_FALSE(DecodeProject(bytes, loaded, error));
}

// The site's address is version 3's, with a description or without; pages
// without one keep their older versions.
TEST(ProjectFileTest, TheSiteAddressNeedsVersionThreeAndOnlyIt) {
  struct Case {
    const char16_t* description;
    const char16_t* siteUrl;
    const char16_t* shareImage;
    int version;
  };
  const Case cases[] = {
      {u"", u"", u"", 1},
      {u"Songs", u"", u"", 2},
      {u"", u"https://example.org/m/", u"", 3},
      {u"Songs", u"https://example.org/m/", u"art/card.png", 3},
  };
  for (const Case& c : cases) {
    Project written = Sample();
    written.page.description = c.description;
    written.page.siteUrl = c.siteUrl;
    written.page.shareImage = c.shareImage;
    Bytes bytes = EncodeProject(written);
    EXPECT_EQ(bytes[8], c.version);
    Project loaded;
    std::string error;
    ASSERT_TRUE(DecodeProject(bytes, loaded, error)) << error;
    EXPECT_EQ(loaded.page.description, written.page.description);
    EXPECT_EQ(loaded.page.siteUrl, written.page.siteUrl);
    EXPECT_EQ(loaded.page.shareImage, written.page.shareImage);
  }
  // A version 3 page whose address is empty is a faulty writer's.
  Project described = Sample();
  described.page.description = u"Songs";
  Bytes bytes = EncodeProject(described);
  const std::size_t pageLength = bytes[12] | (bytes[13] << 8);
  const std::uint8_t emptyStrings[] = {0xFF, 0xFE, 0xFF, 0, 0xFF, 0xFE, 0xFF, 0};
  bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(16 + pageLength), emptyStrings,
               emptyStrings + sizeof emptyStrings);
  bytes[12] = static_cast<std::uint8_t>(pageLength + sizeof emptyStrings);
  bytes[8] = 3;
  Reseal(bytes);
  Project loaded;
  std::string error;
  EXPECT_FALSE(DecodeProject(bytes, loaded, error));
  EXPECT_EQ(error, "the project file holds an empty site address in a version 3 page");
}

TEST(ProjectFileTest, LaterPageFieldsAreSkipped) {
  Project sample = Sample();
  Bytes bytes = EncodeProject(sample);
  // Append four bytes to the page section and grow its length.
  std::size_t page_length = bytes[12] | (bytes[13] << 8);
  bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(16 + page_length), {9, 9, 9, 9});
  page_length += 4;
  bytes[12] = static_cast<std::uint8_t>(page_length);
  bytes[13] = static_cast<std::uint8_t>(page_length >> 8);
  Reseal(bytes);
  Project project;
  std::string error;
  ASSERT_TRUE(DecodeProject(bytes, project, error)) << error;
  EXPECT_EQ(project.page.title, u"Lumora demo");
  EXPECT_EQ(project.objects.size(), 2u);
}

TEST(ProjectFileTest, ManyObjectsDecodeInTimeProportionalToTheFile) {
  // The decoder once copied the rest of the file for every object: this file
  // (50 MB, a thousand objects) then took ten seconds, one at the size limit
  // hours. Read in place it takes milliseconds; the bound is generous.
  Project project;
  project.page = DefaultProjectPage();
  for (std::size_t i = 0; i < kMaxProjectObjects; ++i) {
    project.objects.push_back(
        {CString::FromUtf8("lumora" + std::to_string(i + 1)), Bytes(50000, 0x5A)});
  }
  Bytes bytes = EncodeProject(project);
  Project loaded;
  std::string error;
  auto start = std::chrono::steady_clock::now();
  ASSERT_TRUE(DecodeProject(bytes, loaded, error)) << error;
  auto took = std::chrono::steady_clock::now() - start;
  EXPECT_LT(took, std::chrono::seconds(2));
  ASSERT_EQ(loaded.objects.size(), kMaxProjectObjects);
  EXPECT_EQ(loaded.objects.back().elementId, u"lumora1000");
  EXPECT_EQ(loaded.objects.back().record, Bytes(50000, 0x5A));
}

// Projects one past each limit of the page and the object list, and the
// message that names it. The writer refuses each one as well.
struct LimitCase {
  const char* what;
  void (*grow)(Project&);
  const char* message;
};

const LimitCase kLimitCases[] = {
    {"breakpoints", [](Project& p) { p.page.breakpoints.assign(kMaxPageBreakpoints + 1, 600); },
     "101 breakpoints (at most 100 per page)"},
    {"publish rules",
     [](Project& p) {
       while (static_cast<std::size_t>(p.page.publishRules.GetSize()) <= kMaxPublishRules)
         p.page.publishRules.Add(u"x|x");
     },
     "1001 publish rules (at most 1000 per page)"},
    {"objects", [](Project& p) { p.objects.resize(kMaxProjectObjects + 1, p.objects[0]); },
     "1001 objects (at most 1000 per project)"},
    {"element id", [](Project& p) { p.objects[1].elementId = CString(std::u16string(257, u'a')); },
     "an element id of 257 characters (at most 256)"},
    {"site address", [](Project& p) { p.page.siteUrl = CString(std::u16string(2001, u's')); },
     "a site address of 2001 characters (at most 2000)"},
    {"description", [](Project& p) { p.page.description = CString(std::u16string(1001, u'd')); },
     "a description of 1001 characters (at most 1000)"},
};

TEST(ProjectFileTest, TheReaderRefusesAProjectPastAnyLimit) {
  for (const LimitCase& c : kLimitCases) {
    Project project = Sample();
    c.grow(project);
    Project loaded;
    std::string error;
    EXPECT_FALSE(DecodeProject(EncodeProject(project), loaded, error)) << c.what;
    EXPECT_EQ(error, std::string("the project file holds ") + c.message) << c.what;
  }
  // At the limits themselves the project reads.
  Project at = Sample();
  at.page.breakpoints.assign(kMaxPageBreakpoints, 600);
  at.objects.resize(kMaxProjectObjects, at.objects[0]);
  at.objects[1].elementId = CString(std::u16string(kMaxElementIdLength, u'a'));
  Project loaded;
  std::string error;
  EXPECT_TRUE(DecodeProject(EncodeProject(at), loaded, error)) << error;
}

class ProjectFileOnDiskTest : public testing::Test {
 protected:
  void SetUp() override {
    folder_ =
        std::filesystem::temp_directory_path() / ("project_file_test-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder_);
    path_ = (folder_ / "p.lum").string();
    std::string error;
    ASSERT_TRUE(WriteProjectFile(path_, Sample(), error)) << error;
    before_ = Content();
  }
  void TearDown() override {
    if (!HasFailure()) std::filesystem::remove_all(folder_);
  }
  Bytes Content() const {
    std::ifstream in(path_, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
  }
  std::size_t FilesInFolder() const {
    auto it = std::filesystem::directory_iterator(folder_);
    return static_cast<std::size_t>(std::distance(it, {}));
  }

  std::filesystem::path folder_;
  std::string path_;
  Bytes before_;
};

TEST_F(ProjectFileOnDiskTest, TheWriterRefusesWhatTheReaderWouldRefuse) {
  for (const LimitCase& c : kLimitCases) {
    Project project = Sample();
    c.grow(project);
    std::string error;
    EXPECT_FALSE(WriteProjectFile(path_, project, error)) << c.what;
    EXPECT_EQ(error, "cannot save " + path_ + ": it would hold " + c.message) << c.what;
    EXPECT_EQ(Content(), before_) << c.what;
  }
  // A project whose file would be over the size limit: saving it would lock
  // the user out of their own project.
  Project large = Sample();
  large.objects[0].record.assign(kMaxProjectFileSize, 0x20);
  std::string error;
  EXPECT_FALSE(WriteProjectFile(path_, large, error));
  EXPECT_NE(error.find("more than the 256 MB a project file may hold"), std::string::npos) << error;
  EXPECT_EQ(Content(), before_);
  EXPECT_EQ(FilesInFolder(), 1u);
}

TEST_F(ProjectFileOnDiskTest, OnlyARegularFileIsRead) {
  std::string fifo = (folder_ / "fifo.lum").string();
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  Project project;
  std::string error;
  EXPECT_FALSE(ReadProjectFile(fifo, project, error));  // returns at once
  EXPECT_EQ(error, fifo + " is not a regular file");
  EXPECT_FALSE(ReadProjectFile(folder_.string(), project, error));
  EXPECT_EQ(error, folder_.string() + " is a folder, not a project file");
  EXPECT_TRUE(ReadProjectFile(path_, project, error)) << error;
}

TEST(ProjectFileTest, RandomMutationsNeverCrash) {
  // A seeded stand-in for the decoder's fuzz target, cheap enough for every
  // build. Each mutated file is resealed, so that the checks behind the
  // checksum are reached; run under AddressSanitizer it also catches reads
  // out of bounds.
  Project sample = Sample();
  sample.page.breakpoints.push_back(-1);
  sample.objects.push_back({CString(std::u16string(255, u'x')), Bytes(40, 7)});  // long form
  const Bytes seed = EncodeProject(sample);
  std::mt19937 random(20261222);
  int decoded = 0;
  for (int round = 0; round < 20000; ++round) {
    Bytes bytes = seed;
    MutateBytes(bytes, random, 12, 4);  // behind magic and version
    Reseal(bytes);
    Project project;
    std::string error;
    if (DecodeProject(bytes, project, error)) {
      ++decoded;
      // What decodes also encodes to a file that decodes the same.
      Project again;
      ASSERT_TRUE(DecodeProject(EncodeProject(project), again, error)) << round << ": " << error;
      ASSERT_EQ(again.objects.size(), project.objects.size());
    } else {
      ASSERT_FALSE(error.empty()) << round;
    }
  }
  EXPECT_GT(decoded, 0);  // the mutations also reach files that decode
}

}  // namespace
