/*
 * Checks the SVG path text made for player icons, from the Font Awesome file through to the
 * written coordinates. One fixture uses the installed font and skips its tests when there is none;
 * it examines the form of the text, its centring, and the outline's accuracy against FreeType's
 * own scaling. The other fixture puts absent, empty, damaged or unusual files under the font's
 * name in a temporary folder, where the expected answer is empty text. Only the truncated file may
 * also give a path, as some glyph data can survive the cut.
 */
#include <ft2build.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "extension/corvane_extension.h"
#include "icons/glyph_outline.h"
#include "icons/glyph_path.h"
#include "platform/test_folder.h"

namespace {

namespace fs = std::filesystem;

const char* const kDefaultIcons[] = {"play",   "pause",  "step-backward", "step-forward",
                                     "random", "repeat", "volume-up",     "volume-off"};

class IconSvgTest : public testing::Test {
 protected:
  void SetUp() override {
    fontFile_ = LUMORA_FONT_AWESOME_FILE;
    // A skip during set-up also keeps the test body from running, so the tests can rely on the
    // font being there.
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
      // The count of characters stoi consumed, sign included, moves the scan just past the number.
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
    // The extremes start reversed so that the first point replaces all four. Control points of
    // curves count as well, because PointsOf returns every pair in the text.
    int minX = INT_MAX, maxX = INT_MIN, minY = INT_MAX, maxY = INT_MIN;
    for (const CPathPoint& p : points) {
      minX = std::min(minX, p.x);
      maxX = std::max(maxX, p.x);
      minY = std::min(minY, p.y);
      maxY = std::max(maxY, p.y);
    }
    ASSERT_LE(maxX - minX, kGlyphBox) << name << " is wider than the box";
    // In a centred shape the two margins are equal, so the least and greatest coordinates add up
    // to the box size. Whole units cannot split an odd remainder evenly, hence the tolerance of 1.
    EXPECT_NEAR(minX + maxX, kGlyphBox, 1) << name;
    EXPECT_NEAR(minY + maxY, kGlyphBox, 1) << name;
  }
}

TEST_F(IconSvgTest, PathTextHasTheWrittenForm) {
  std::string svg = Svg("play");
  // No space between a command and its number, none doubled inside a figure.
  EXPECT_EQ(svg.find("M "), std::string::npos);
  EXPECT_EQ(svg.find("C "), std::string::npos);
  // At least one curve is expected in this icon, so the check for "C " above has something to look
  // at.
  EXPECT_NE(svg.find(" C"), std::string::npos);
  EXPECT_EQ(svg.find('.'), std::string::npos);
}

TEST_F(IconSvgTest, UnknownOrEmptyNameGivesEmptyText) {
  // Font Awesome names are compared with regard to case here, so the capital makes the name
  // unknown.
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

// The end points of every segment of the glyph as FreeType itself scales it
// to 1024 pixels (unhinted, in 1/64 pixel), y flipped; the closing line back
// to a contour's start is left out, as the engine leaves it out.
std::vector<CPathPointF> ReferenceEndPoints(const std::string& fontFile, FT_ULong codePoint) {
  struct Collector {
    std::vector<CPathPointF> points;
    FT_Vector start{};
    // FreeType gives 26.6 fixed-point values, so 64 is one pixel: 96 becomes 1.5. Font y grows
    // upward and path y downward, hence the sign.
    void Add(const FT_Vector* v) { points.push_back({v->x / 64.0, -v->y / 64.0}); }
  } collector;
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  if (FT_Init_FreeType(&library) != 0) return {};
  if (FT_New_Face(library, fontFile.c_str(), 0, &face) == 0 &&
      FT_Set_Pixel_Sizes(face, 1024, 1024) == 0 &&
      FT_Load_Char(face, codePoint, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) == 0) {
    // Zero initialisation also sets the shift and delta members to 0, so the callbacks receive the
    // coordinates unchanged. Each callback returns 0, as any other value would stop the
    // decomposition.
    FT_Outline_Funcs funcs{};
    funcs.move_to = [](const FT_Vector* to, void* user) {
      auto* c = static_cast<Collector*>(user);
      // The start is kept so that line_to can recognise the line that closes the contour.
      c->start = *to;
      c->Add(to);
      return 0;
    };
    funcs.line_to = [](const FT_Vector* to, void* user) {
      auto* c = static_cast<Collector*>(user);
      if (to->x != c->start.x || to->y != c->start.y) c->Add(to);
      return 0;
    };
    // Only the end point is kept: FreeType reports quadratic curves here while the engine's
    // outline holds cubic ones, so control points could not be compared one to one.
    funcs.conic_to = [](const FT_Vector*, const FT_Vector* to, void* user) {
      static_cast<Collector*>(user)->Add(to);
      return 0;
    };
    funcs.cubic_to = [](const FT_Vector*, const FT_Vector*, const FT_Vector* to, void* user) {
      static_cast<Collector*>(user)->Add(to);
      return 0;
    };
    FT_Outline_Decompose(&face->glyph->outline, &funcs, &collector);
  }
  // The face has to go before the library that owns it. It is still null when opening the font
  // failed, and the empty list returned then shows up as a size mismatch in the caller.
  if (face != nullptr) FT_Done_Face(face);
  FT_Done_FreeType(library);
  return collector.points;
}

TEST_F(IconSvgTest, OutlineIsExactToWellUnderAUnit) {
  // Decomposing an unscaled outline without a shift would put the on-curve
  // points FreeType adds between two off-curve points up to a third of a
  // unit off; compared with FreeType's own scaling every end point must
  // agree to its 1/64 grid.
  for (FT_ULong codePoint : {0xF04Bul, 0xF028ul, 0xF074ul, 0xF01Eul}) {
    CGlyphOutline outline;
    ASSERT_TRUE(LoadGlyphOutline(CString::FromUtf8(fontFile_), static_cast<char32_t>(codePoint),
                                 kGlyphBox, outline));
    std::vector<CPathPointF> ends;
    for (size_t i = 0; i < outline.points.size(); ++i) {
      // The low four bits hold the kind of point. A curve takes three entries, two controls and an
      // end, so stepping on by two lands on the end point: a curve at index 4 ends at index 6.
      std::uint8_t kind = outline.types[i] & 0x0F;
      if (kind == kPathBezier) i += 2;
      ends.push_back(outline.points[i]);
    }
    std::vector<CPathPointF> reference = ReferenceEndPoints(fontFile_, codePoint);
    // The loop below uses one index for both lists, so a difference in length has to end the test
    // here.
    ASSERT_EQ(ends.size(), reference.size()) << std::hex << codePoint;
    double worst = 0;
    for (size_t i = 0; i < ends.size(); ++i) {
      // Both lists start at the glyph's first point; only the layout origin
      // differs.
      worst =
          std::max(worst, std::abs((ends[i].x - ends[0].x) - (reference[i].x - reference[0].x)));
      worst =
          std::max(worst, std::abs((ends[i].y - ends[0].y) - (reference[i].y - reference[0].y)));
    }
    // The limit is a little over three steps of the 1/64 grid, each 0.015625.
    EXPECT_LT(worst, 0.05) << std::hex << codePoint;
  }
}

// Gives each test a font folder of its own, whose content the test decides, so the fixture itself
// does not need the installed font.
class MissingFontTest : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("lumora_icons_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { RemoveUnlessFailed(dir_); }

  std::string Folder() const { return dir_.string() + "/"; }
  // Opening the stream truncates an earlier file, which lets one test write several versions in
  // turn, and the temporary stream is closed before Play reads the font.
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
  // No folder is ever set on this object, unlike the one in Play, which has a folder without the
  // file.
  CCorvaneExtension unset;
  EXPECT_TRUE(unset.GetIconSVG(u"play").IsEmpty());
}

TEST_F(MissingFontTest, EmptyFontFileGivesEmptyText) {
  WriteFont("");
  EXPECT_EQ(Play(), "");
}

TEST_F(MissingFontTest, DamagedFontFileGivesEmptyText) {
  // The length is given because the bytes contain NULs; without it the text would end at the first
  // byte and be empty.
  WriteFont(std::string("\0\1\0\0\0\x0c\0\x80", 8) + std::string(200, '\x7f'));
  EXPECT_EQ(Play(), "");
}

// Opening a FIFO for reading normally blocks until a writer appears, and none does here, so an
// ordinary blocking open would hang the test.
TEST_F(MissingFontTest, FontNameOnAFifoGivesEmptyTextWithoutWaiting) {
  ASSERT_EQ(::mkfifo((dir_ / "fontawesome-webfont.ttf").c_str(), 0600), 0);
  EXPECT_EQ(Play(), "");
}

// On POSIX systems a folder can be opened for reading although reading from it fails, so a
// successful open alone is not enough.
TEST_F(MissingFontTest, FontNameOnAFolderGivesEmptyText) {
  fs::create_directory(dir_ / "fontawesome-webfont.ttf");
  EXPECT_EQ(Play(), "");
}

TEST_F(MissingFontTest, TruncatedFontFileGivesEmptyTextOrAPath) {
  std::string fontFile = LUMORA_FONT_AWESOME_FILE;
  if (fontFile.empty()) GTEST_SKIP() << "fontawesome-webfont.ttf is not installed";
  std::ifstream in(fontFile, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The cuts run from a few bytes to nearly the whole file, so that loading can fail at different
  // stages.
  for (size_t cut : {size_t{12}, size_t{400}, bytes.size() / 3, bytes.size() - 100}) {
    WriteFont(bytes.substr(0, cut));
    std::string svg = Play();
    // Whether a glyph survives depends on which data was cut off, so either result passes; the
    // empty case is tested first because svg[0] needs a character.
    EXPECT_TRUE(svg.empty() || svg[0] == 'M') << cut;
  }
}

}  // namespace
