/*
 * Runs the cache on a real temporary folder to show which names count as its own, how a writer's
 * lock protects its temporary file, and which damage Check notices. The fixture gives each of its
 * tests a new root with the cache in a subfolder, which leaves room beside it for a file that
 * plays the site's copy. The test of names touches no files and needs no fixture.
 */
#include "host/publish/media_cache.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

const std::string kKey(64, 'c');

class MediaCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string name = (fs::temp_directory_path() / "lumora-cache-test.XXXXXX").string();
    // mkdtemp writes the chosen name over the X's in place, so the string has to be writable and
    // is read only afterwards.
    ASSERT_NE(mkdtemp(name.data()), nullptr);
    root_ = name;
    std::string error;
    ASSERT_TRUE(cache_.Open((root_ / "cache").string(), error)) << error;
  }
  void TearDown() override { fs::remove_all(root_); }

  fs::path root_;
  CMediaCache cache_;
};

// Only these names are the cache's: the clean-up removes nothing else.
TEST(CacheNames, OnlyTheLayoutsNamesAreTheCaches) {
  const std::string key(64, 'a');
  const struct {
    std::string name;
    bool inSources;
    bool ours;
    bool temporary;
  } kCases[] = {
      {key + ".m4a", false, true, false},
      {key + ".webp.check", false, true, false},
      {key + ".loudness", false, true, false},
      {key + ".m4a.tmp-Ab12yZ", false, true, true},
      {key + ".m4a.check.tmp-000000", false, true, true},
      {key, true, true, false},
      {key + ".tmp-q1w2e3", true, true, true},
      {key, false, false, false},            // a source's hash is in sources/ only
      {key + ".m4a", true, false, false},    // and an entry never is
      {key + ".flac", false, false, false},  // not an ending the cache writes
      {key + ".M4A", false, false, false},
      {std::string(64, 'A') + ".m4a", false, false, false},
      {std::string(63, 'a') + ".m4a", false, false, false},
      {key + "a.m4a", false, false, false},
      {key + ".m4a.tmp-abc", false, false, false},
      {key + ".m4a.tmp-abc12!", false, false, false},
      {"notes.tmp-abc123", false, false, true},
      {"old-album.flac", false, false, false},
      {"CACHEDIR.TAG", false, false, false},
  };
  for (const auto& c : kCases) {
    // Starting from the opposite of the expected value shows that the call really sets it. For
    // names that are not the cache's, the value is not compared.
    bool temporary = !c.temporary;
    EXPECT_EQ(IsCacheName(c.name, c.inSources, temporary), c.ours) << c.name;
    if (c.ours) {
      EXPECT_EQ(temporary, c.temporary) << c.name;
    }
  }
}

// A write in progress holds its temporary file; once its writer is gone
// (here: a file no one holds), the file goes.
TEST_F(MediaCacheTest, AWriterAtWorkKeepsItsTemporaryFile) {
  const std::string entry = cache_.EntryPath(kKey, ".m4a");
  std::string reason;
  {
    CCacheWrite write;
    ASSERT_TRUE(write.Create(cache_, entry, reason)) << reason;
    const std::string temporary = fs::path(write.temp_path()).filename();
    const int folder = open(cache_.folder().c_str(), O_RDONLY | O_DIRECTORY);
    // An flock belongs to an open file description and not to a process, so the lock inside write
    // also holds against a clean-up in this same process.
    EXPECT_FALSE(RemoveIfAbandoned(folder, temporary.c_str()));
    EXPECT_TRUE(fs::exists(write.temp_path()));
    ASSERT_TRUE(write.Write("bytes", reason)) << reason;
    ASSERT_TRUE(write.Commit(true, reason)) << reason;
    EXPECT_FALSE(fs::exists(write.temp_path()));
    // What a killed writer leaves: nobody holds it.
    const std::string killed = kKey + ".m4a.tmp-Xy12ab";
    std::ofstream(cache_.folder() + killed) << "part";
    EXPECT_TRUE(RemoveIfAbandoned(folder, killed.c_str()));
    EXPECT_FALSE(fs::exists(cache_.folder() + killed));
    close(folder);
  }
  struct stat info;
  // With no copy to compare, Check has to go through the stored size and CRC-32. The 5 is the
  // length of the word written above.
  EXPECT_TRUE(cache_.Check(entry, "", info));
  EXPECT_EQ(info.st_size, 5);
}

// An entry is published only as its check says it was written.
TEST_F(MediaCacheTest, ACheckFindsADamagedEntry) {
  const std::string entry = cache_.EntryPath(kKey, ".jpg");
  const std::string copy = (root_ / "copy.jpg").string();
  std::string error;
  struct stat info;
  const struct {
    const char* what;
    void (*damage)(const std::string& entry, const std::string& copy);
    bool whole;
  } kCases[] = {
      {"as written", [](const std::string&, const std::string&) {}, true},
      {"a changed byte",
       [](const std::string& entry, const std::string&) {
         // Opened for both reading and writing, the file is not truncated: it stays 13 bytes long
         // with a new first byte, so only the CRC can tell.
         std::fstream(entry, std::ios::in | std::ios::out) << 'X';
       },
       false},
      {"cut short", [](const std::string& entry, const std::string&) { fs::resize_file(entry, 3); },
       false},
      {"its check gone",
       [](const std::string& entry, const std::string&) { fs::remove(entry + ".check"); }, false},
      {"a link to the same bytes",
       [](const std::string& entry, const std::string& copy) {
         // The bytes behind the link still match the check, so the refusal comes from opening the
         // entry without following links.
         fs::copy_file(entry, copy);
         fs::remove(entry);
         fs::create_symlink(copy, entry);
       },
       false},
      {"its copy already in the site: not read",
       [](const std::string& entry, const std::string& copy) {
         fs::copy_file(entry, copy);
         // With the check gone, only the comparison of size and time with the copy can make this
         // case pass.
         fs::remove(entry + ".check");
         fs::last_write_time(copy, fs::last_write_time(entry));
       },
       true},
  };
  for (const auto& c : kCases) {
    // Removing a link leaves its target alone, so both paths are cleared. StoreEntry then writes
    // the entry and its check anew for each case.
    fs::remove(entry);
    fs::remove(copy);
    ASSERT_TRUE(cache_.StoreEntry(entry, "picture bytes", error)) << error;
    c.damage(entry, copy);
    EXPECT_EQ(cache_.Check(entry, copy, info), c.whole) << c.what;
  }
}

}  // namespace
