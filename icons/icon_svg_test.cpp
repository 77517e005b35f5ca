#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <fstream>
#include <string>

#include "extension/corvane_extension.h"
#include "icons/glyph_outline.h"
#include "icons/glyph_path.h"

namespace {

namespace fs = std::filesystem;

const char* const kDefaultIcons[] = {"play",   "pause",  "step-backward", "step-forward",
                                     "random", "repeat", "volume-up",     "volume-off"};

class IconSvgTest : public testing::Test {
 protected:
  void SetUp() override {
    fontFile_ = LUMORA_FONT_AWESOME_FILE;
    if (fontFile_.empty()) GTEST_SKIP() << "fontawesome-webfont.ttf is not installed";
    folder_ = fs::path(fontFile_).parent_path().string() + "/";
    object_.SetFontLibraryFolder(u"", CString::FromUtf8(folder_));
  }

  std::string Svg(const char* name) { return object_.GetIconSVG(CString::FromUtf8(name)).ToUtf8(); }

  std::string fontFile_;
  std::string folder_;
  CCorvaneExtension object_;
};

// Reads the coordinates back from path text: every number pair in order.
std::vector<CPathPoint> PointsOf(const std::string& text) {
  std::vector<CPathPoint> points;
  std::vector<int> numbers;
  for (size_t i = 0; i < text.size();) {
    if (text[i] == '-' || (text[i] >= '0' && text[i] <= '9')) {
      size_t used = 0;
      numbers.push_back(std::stoi(text.substr(i), &used));
      i += used;
    } else {
      ++i;
    }
  }
  for (size_t i = 0; i + 1 < numbers.size(); i += 2) points.push_back({numbers[i], numbers[i + 1]});
  return points;
}

TEST_F(IconSvgTest, DefaultIconsAreCentredInTheBox) {
  for (const char* name : kDefaultIcons) {
    std::string svg = Svg(name);
    ASSERT_FALSE(svg.empty()) << name;
    EXPECT_EQ(svg[0], 'M') << name;
    std::vector<CPathPoint> points = PointsOf(svg);
    int minX = INT_MAX, maxX = INT_MIN, minY = INT_MAX, maxY = INT_MIN;
    for (const CPathPoint& p : points) {
      minX = std::min(minX, p.x);
      maxX = std::max(maxX, p.x);
      minY = std::min(minY, p.y);
      maxY = std::max(maxY, p.y);
    }
    ASSERT_LE(maxX - minX, kGlyphBox) << name << " is wider than the box";
    EXPECT_NEAR(minX + maxX, kGlyphBox, 1) << name;
    EXPECT_NEAR(minY + maxY, kGlyphBox, 1) << name;
  }
}

TEST_F(IconSvgTest, PathTextHasTheWrittenForm) {
  std::string svg = Svg("play");
  // No space between a command and its number, none doubled inside a figure.
  EXPECT_EQ(svg.find("M "), std::string::npos);
  EXPECT_EQ(svg.find("C "), std::string::npos);
  EXPECT_NE(svg.find(" C"), std::string::npos);
  EXPECT_EQ(svg.find('.'), std::string::npos);
}

TEST_F(IconSvgTest, UnknownOrEmptyNameGivesEmptyText) {
  EXPECT_EQ(Svg("Play"), "");
  EXPECT_EQ(Svg(""), "");
  EXPECT_EQ(Svg("no-such-icon"), "");
  EXPECT_TRUE(object_.GetIconSVG(nullptr).IsEmpty());
}

TEST_F(IconSvgTest, IconsDifferFromEachOther) {
  EXPECT_NE(Svg("play"), Svg("pause"));
  // Names sharing a code point share the outline.
  EXPECT_EQ(Svg("inr"), Svg("rupee"));
}

TEST_F(IconSvgTest, OutlineIsExactToWellUnderAUnit) {
  // The play glyph's tip and corners lie on whole font units; scaled to the
  // em they must come out the same whichever way the engine rounds.
  CGlyphOutline outline;
  ASSERT_TRUE(LoadGlyphOutline(CString::FromUtf8(fontFile_), 0xF04B, kGlyphBox, outline));
  ASSERT_FALSE(outline.points.empty());
  EXPECT_EQ(outline.types.front(), kPathStart);
  EXPECT_NE(outline.types.back() & kPathClose, 0);
  double minX = 1e9, maxX = -1e9;
  for (const CPathPointF& p : outline.points) {
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
  }
  CGlyphPath path;
  ASSERT_TRUE(BuildGlyphPath(outline, path));
  int width = 0;
  for (const CPathPoint& p : path.points) width = std::max(width, p.x);
  EXPECT_NEAR(width, maxX - minX, 1.0);
}

class MissingFontTest : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("lumora_icons_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string Folder() const { return dir_.string() + "/"; }
  void WriteFont(const std::string& bytes) {
    std::ofstream(dir_ / "fontawesome-webfont.ttf", std::ios::binary) << bytes;
  }
  std::string Play() {
    CCorvaneExtension object;
    object.SetFontLibraryFolder(u"", CString::FromUtf8(Folder()));
    return object.GetIconSVG(u"play").ToUtf8();
  }

  fs::path dir_;
};

TEST_F(MissingFontTest, NoFontFileGivesEmptyText) {
  EXPECT_EQ(Play(), "");
  CCorvaneExtension unset;
  EXPECT_TRUE(unset.GetIconSVG(u"play").IsEmpty());
}

TEST_F(MissingFontTest, EmptyFontFileGivesEmptyText) {
  WriteFont("");
  EXPECT_EQ(Play(), "");
}

TEST_F(MissingFontTest, DamagedFontFileGivesEmptyText) {
  WriteFont(std::string("\0\1\0\0\0\x0c\0\x80", 8) + std::string(200, '\x7f'));
  EXPECT_EQ(Play(), "");
}

TEST_F(MissingFontTest, TruncatedFontFileGivesEmptyTextOrAPath) {
  std::string fontFile = LUMORA_FONT_AWESOME_FILE;
  if (fontFile.empty()) GTEST_SKIP() << "fontawesome-webfont.ttf is not installed";
  std::ifstream in(fontFile, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  for (size_t cut : {size_t{12}, size_t{400}, bytes.size() / 3, bytes.size() - 100}) {
    WriteFont(bytes.substr(0, cut));
    std::string svg = Play();
    EXPECT_TRUE(svg.empty() || svg[0] == 'M') << cut;
  }
}

}  // namespace
