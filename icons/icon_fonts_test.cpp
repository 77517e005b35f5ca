/*
 * Runs font file lookup and family naming against real files. The fixture clears and recreates a
 * folder before each test and hands it to the extension object; the tests then add small dummy
 * files, directories or a copy of a real font. Expected paths mix "/" and "\" because the folder
 * is given with "/" and the lookup appends its own "\".
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "extension/corvane_extension.h"
#include "icons/font_name.h"
#include "platform/test_folder.h"

namespace {

namespace fs = std::filesystem;

// A library folder in a fresh temporary directory, given to the object with
// its trailing separator.
class IconFontsTest : public testing::Test {
 protected:
  // The process id keeps runs in parallel processes apart, but tests within one process share the
  // path, so leftovers are removed before the folder is made.
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("lumora_fonts_" + std::to_string(::getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_);
    object_.SetFontLibraryFolder(CString::FromUtf8(Folder()), u"");
  }
  void TearDown() override { RemoveUnlessFailed(root_); }

  std::string Folder() const { return root_.string() + "/"; }
  // Creates missing parent folders first. The stream is a temporary, so the file is closed, and
  // its bytes written out, by the end of the statement.
  void Touch(const std::string& relative, const std::string& bytes = "x") {
    fs::create_directories((root_ / relative).parent_path());
    std::ofstream(root_ / relative, std::ios::binary) << bytes;
  }
  // Returns empty text when the build names no font file; the caller is expected to skip its test
  // then.
  std::string CopyFontAwesome(const std::string& relative) {
    std::string source = LUMORA_FONT_AWESOME_FILE;
    if (source.empty()) return "";
    fs::create_directories((root_ / relative).parent_path());
    fs::copy_file(source, root_ / relative);
    return source;
  }

  fs::path root_;
  CCorvaneExtension object_;
};

TEST_F(IconFontsTest, FolderSetterStoresBothFoldersUnchanged) {
  object_.SetFontLibraryFolder(u"D:\\IconFonts\\", u"C:\\Fonts\\");
  EXPECT_EQ(object_.fontLibraryFolder, CString(u"D:\\IconFonts\\"));
  EXPECT_EQ(object_.fontAwesomeFolder, CString(u"C:\\Fonts\\"));
  EXPECT_EQ(object_.GetFontAwesomeFileName(), CString(u"C:\\Fonts\\fontawesome-webfont.ttf"));
  // Null replaces the earlier folders with empty text instead of keeping them, so only the bare
  // file name remains.
  object_.SetFontLibraryFolder(nullptr, nullptr);
  EXPECT_EQ(object_.GetFontAwesomeFileName(), CString(u"fontawesome-webfont.ttf"));
}

// Saves and reloads the object to show that the name stays hidden across the round trip. The
// storing archive goes out of scope before the loading one opens the same record.
TEST_F(IconFontsTest, FontLibraryIsAlwaysSuppressed) {
  EXPECT_TRUE(object_.GetFontLibrary().IsEmpty());
  std::vector<std::uint8_t> record;
  {
    CArchive store(record, CArchive::store);
    object_.Serialize(store);
  }
  CArchive load(record, CArchive::load);
  object_.Serialize(load);
  EXPECT_TRUE(object_.GetFontLibrary().IsEmpty());
  // With the flag cleared the name appears, so it was the flag and not an empty field that hid it.
  object_.suppressFontLibrary = 0;
  EXPECT_EQ(object_.GetFontLibrary(), CString(u"Font Awesome"));
}

// The directory "old.ttf" sorts ahead of "sample.ttf" and would be the answer if directories
// counted. "zeta.TTF" is a candidate as well, but comes later by name.
TEST_F(IconFontsTest, FontFileSkipsDirectoriesAndTakesTheFirstFileByName) {
  fs::create_directories(root_ / "Sample Icons" / "old.ttf");
  Touch("Sample Icons/sample.ttf");
  Touch("Sample Icons/zeta.TTF");
  Touch("Sample Icons/readme.txt");
  EXPECT_EQ(object_.GetIconFontFileName(u"Sample Icons").ToUtf8(),
            Folder() + "Sample Icons\\sample.ttf");
}

TEST_F(IconFontsTest, FontFileMatchesExtensionWithoutRegardToCase) {
  Touch("Caps/ICONS.TTF");
  EXPECT_EQ(object_.GetIconFontFileName(u"Caps").ToUtf8(), Folder() + "Caps\\ICONS.TTF");
}

// Covers a folder whose only match is a directory, one without a match, one that does not exist,
// and an object that was never given a font folder.
TEST_F(IconFontsTest, NoFontFileGivesEmptyText) {
  fs::create_directories(root_ / "Only Dirs" / "a.ttf");
  Touch("Other/notes.txt");
  EXPECT_TRUE(object_.GetIconFontFileName(u"Only Dirs").IsEmpty());
  EXPECT_TRUE(object_.GetIconFontFileName(u"Other").IsEmpty());
  EXPECT_TRUE(object_.GetIconFontFileName(u"Missing").IsEmpty());
  CCorvaneExtension unset;
  EXPECT_TRUE(unset.GetIconFontFileName(u"Missing").IsEmpty());
}

// The dummy file would make a disk lookup fall back to "Font Awesome" with its space, so getting
// "FontAwesome" proves that the table answered.
TEST_F(IconFontsTest, FamilyNamesFromTheTableIgnoreTheDisk) {
  Touch("Font Awesome/other.ttf", "not a font");
  EXPECT_EQ(object_.GetFamilyName(u"Font Awesome"), CString(u"FontAwesome"));
  EXPECT_EQ(object_.GetFamilyName(u"Open Iconic"), CString(u"Icons iconic"));
  EXPECT_EQ(object_.GetFamilyName(u"Font Awesome 5 Solid"), CString(u"Font Awesome 5 Free Solid"));
  EXPECT_EQ(object_.GetFamilyName(u"LineAwesome"), CString(u"LineAwesome"));
}

// The lower-case name misses the table and has no folder here. The other two libraries do have a
// file, one with text that is not a font and one with no bytes, and both end at the library name.
TEST_F(IconFontsTest, FamilyNameFallsBackToTheLibraryName) {
  EXPECT_EQ(object_.GetFamilyName(u"font awesome"), CString(u"font awesome"));
  Touch("Broken/broken.ttf", "not a font");
  EXPECT_EQ(object_.GetFamilyName(u"Broken"), CString(u"Broken"));
  Touch("Empty/empty.ttf", "");
  EXPECT_EQ(object_.GetFamilyName(u"Empty"), CString(u"Empty"));
  EXPECT_TRUE(object_.GetFamilyName(nullptr).IsEmpty());
}

// The lower-case folder name keeps the table out of play, so "FontAwesome" can only come from the
// font's own name records.
TEST_F(IconFontsTest, FamilyNameOfAnUnlistedLibraryIsTheFontsDescriptiveName) {
  if (CopyFontAwesome("font awesome/a.ttf").empty()) GTEST_SKIP() << "no Font Awesome font";
  EXPECT_EQ(object_.GetFamilyName(u"font awesome"), CString(u"FontAwesome"));
}

// Empty and missing paths both leave the face null, which ends the lookup before a name record is
// read.
TEST(FontNameTest, UnreadableFilesHaveNoName) {
  EXPECT_TRUE(ReadFontDescriptiveName(u"").IsEmpty());
  EXPECT_TRUE(ReadFontDescriptiveName(u"/nonexistent/font.ttf").IsEmpty());
}

}  // namespace
