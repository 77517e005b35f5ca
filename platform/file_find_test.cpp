/*
 * Checks wildcard matching, path conversion and the folder search. Matching and conversion are
 * tested on plain strings, while the search runs against real files. Its fixture makes an empty
 * temporary folder before each test, which the tests fill through Touch and query through Pattern.
 */
#include "platform/file_find.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/test_folder.h"

namespace {

namespace fs = std::filesystem;

struct WildcardCase {
  const char16_t* pattern;
  const char16_t* name;
  bool matches;
};

TEST(MatchesWildcardTest, Cases) {
  const WildcardCase cases[] = {
      {u"*.ttf", u"icons.ttf", true},
      {u"*.ttf", u"ICONS.TTF", true},
      {u"*.ttf", u"icons.ttf.bak", false},
      {u"*.ttf", u".ttf", true},
      {u"*.json", u"a.ijmap", false},
      {u"a?c", u"abc", true},
      {u"a?c", u"ac", false},
      {u"*a*b*", u"xxaxxbxx", true},
      {u"*a*b", u"xxaxxbxxc", false},
      {u"*.*", u"noextension", true},
      {u"", u"", true},
      {u"*", u"", true},
      {u"Ä*", u"äpfel", true},
  };
  // The message names the pair that failed, since the cases share one expectation.
  for (const WildcardCase& c : cases) {
    EXPECT_EQ(MatchesWildcard(c.pattern, c.name), c.matches)
        << CString(c.pattern).ToUtf8() << " vs " << CString(c.name).ToUtf8();
  }
}

TEST(DiskPathTest, BackslashesBecomeSlashes) {
  EXPECT_EQ(DiskPath(u"/tmp/lib\\Sample Icons\\a.ttf"), "/tmp/lib/Sample Icons/a.ttf");
  EXPECT_EQ(DiskPath(u"caf\u00e9"), "caf\xc3\xa9");
}

class FindMatchingFilesTest : public testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs running at the same time out of each other's folder.
    dir_ = fs::temp_directory_path() / ("lumora_find_" + std::to_string(::getpid()));
    // Clears what an earlier run with the same process id may have left, which would upset the
    // match counts.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { RemoveUnlessFailed(dir_); }
  // The temporary stream closes at the end of the statement, so the file is complete before a
  // search starts.
  void Touch(const std::string& name) { std::ofstream(dir_ / name) << "x"; }
  CString Pattern(const char* wildcard) const {
    return CString::FromUtf8(dir_.string()) + u"\\" + CString::FromUtf8(wildcard);
  }

  fs::path dir_;
};

TEST_F(FindMatchingFilesTest, MatchesComeInNameOrderWithoutRegardToCase) {
  for (const char* name : {"b.ttf", "A.TTF", "c.ttf", "a.txt"}) Touch(name);
  // A folder that fits the pattern is reported too. It sorts after "b.ttf" because the upper-cased
  // names first differ at "." and "2", and "." has the lower code.
  fs::create_directory(dir_ / "B2.ttf");
  std::vector<CFileFindMatch> matches = FindMatchingFiles(Pattern("*.ttf"));
  ASSERT_EQ(matches.size(), 4u);
  EXPECT_EQ(matches[0].name, CString(u"A.TTF"));
  EXPECT_EQ(matches[1].name, CString(u"b.ttf"));
  EXPECT_EQ(matches[2].name, CString(u"B2.ttf"));
  EXPECT_TRUE(matches[2].isDirectory);
  EXPECT_FALSE(matches[1].isDirectory);
  EXPECT_EQ(matches[3].name, CString(u"c.ttf"));
  // The folder part is kept as given, separator and all.
  EXPECT_EQ(matches[0].path, CString::FromUtf8(dir_.string()) + u"\\A.TTF");
}

TEST_F(FindMatchingFilesTest, MissingFolderOrEmptyWildcardFindsNothing) {
  EXPECT_TRUE(FindMatchingFiles(u"/nonexistent/folder/*.ttf").empty());
  // The pattern ends in a separator, so its name part is empty and the search returns before
  // opening the folder.
  EXPECT_TRUE(FindMatchingFiles(CString::FromUtf8(dir_.string()) + u"/").empty());
  Touch("plain");
  // Even without a wildcard the name is compared with the folder's entries, so the case may differ
  // from the one on disk.
  EXPECT_EQ(FindMatchingFiles(Pattern("PLAIN")).size(), 1u);
}

}  // namespace
