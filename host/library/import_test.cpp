// The pieces of track import that need no audio file: name order, cover
// names, playlist lines and where a project's paths lead. The import of real
// tagged files is checked end to end in import_e2e_test.sh and
// import_library_e2e_test.sh.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "host/library/cover_store.h"
#include "host/library/m3u_reader.h"
#include "host/library/name_order.h"
#include "host/library/track_import.h"
#include "host/project/project_paths.h"
#include "platform/test_folder.h"

namespace fs = std::filesystem;

// Each row is a pair in its expected order under one locale. By plain characters "10 Tenth" would
// come before "2 Second", since '1' is less than '2'; the numbers 2 and 10 decide instead.
TEST(NameOrder, NamesCompareByTheLocalesCollationAndNumbersAsNumbers) {
  struct Case {
    const char* locale;
    const char* before;
    const char* after;
  } cases[] = {
      {"en_US.UTF-8", "2 Second.ogg", "10 Tenth.ogg"},
      {"en_US.UTF-8", "Track 2", "Track 10"},
      {"en_US.UTF-8", "track9.flac", "track10.flac"},
      {"en_US.UTF-8", "01 x.ogg", "2 x.ogg"},
      {"en_US.UTF-8", "a.ogg", "B.ogg"},
      {"en_US.UTF-8", "Intro", "Intro 2"},
      {"en_US.UTF-8", "disc1/10.ogg", "disc2/1.ogg"},
      {"en_US.UTF-8", "Ágnes Várdai", "The Quiet Rooms"},
      {"en_US.UTF-8", "Éclats", "Fables"},
      {"en_US.UTF-8", "Äpple", "Zebra"},
      // Swedish letters of their own come after "Z".
      {"sv_SE.UTF-8", "Zebra", "Äpple"},
      {"sv_SE", "Ágnes", "Bo"},
      {"de_DE.UTF-8@euro", "Öl", "Zebra"},
      // No locale, or one collation does not know, reads as English does,
      // not by code points.
      {"C", "Ágnes Várdai", "The Quiet Rooms"},
      {"POSIX", "Track 2", "Track 10"},
      {"", "Äpple", "Zebra"},
      {"xx_YY.UTF-8", "Éclats", "Fables"},
  };
  for (const Case& c : cases) {
    NameOrder order(c.locale);
    EXPECT_TRUE(order.Less(c.before, c.after)) << c.locale << ": " << c.before << " < " << c.after;
    // The reverse must be false as well, or a Less that always answers true would pass every row.
    EXPECT_FALSE(order.Less(c.after, c.before)) << c.locale << ": " << c.after << " < " << c.before;
  }
  NameOrder order("en_US.UTF-8");
  // A name is never less than itself; sorting with a comparison that breaks this rule is undefined
  // behaviour.
  EXPECT_FALSE(order.Less("same.ogg", "same.ogg"));
  // Names the collation holds equal still get one fixed order.
  EXPECT_NE(order.Less("a.ogg", "A.ogg"), order.Less("A.ogg", "a.ogg"));
  // Both names read as number 1 followed by the same text, so a tie-break has to decide. Exactly
  // one direction must be true; the test leaves open which.
  EXPECT_NE(order.Less("01 x.ogg", "1 x.ogg"), order.Less("1 x.ogg", "01 x.ogg"));
}

// LC_ALL wins over LC_COLLATE, and that over LANG. An empty variable counts as unset, so the
// second row falls through to de_DE.UTF-8, and with all three unset the result is an empty string.
TEST(NameOrder, TheUsersLocaleIsTheOneTheCollationOfTheCLibraryTakes) {
  struct Case {
    const char* all;
    const char* collate;
    const char* lang;
    const char* want;
  } cases[] = {
      {"sv_SE.UTF-8", "de_DE.UTF-8", "en_GB.UTF-8", "sv_SE.UTF-8"},
      {"", "de_DE.UTF-8", "en_GB.UTF-8", "de_DE.UTF-8"},
      {nullptr, nullptr, "en_GB.UTF-8", "en_GB.UTF-8"},
      {nullptr, nullptr, nullptr, ""},
  };
  const char* names[] = {"LC_ALL", "LC_COLLATE", "LANG"};
  std::string saved[3];
  // Kept apart from the saved text because a variable set to an empty string and one not set at
  // all must be restored differently.
  bool had[3];
  for (int i = 0; i < 3; ++i) {
    const char* value = std::getenv(names[i]);
    had[i] = value != nullptr;
    // Copied into a string, since a later setenv or unsetenv may invalidate the pointer getenv
    // returned.
    if (value) saved[i] = value;
  }
  for (const Case& c : cases) {
    // Same order as names, so one index pairs a variable with its value; nullptr here means unset,
    // while "" sets it to empty.
    const char* values[] = {c.all, c.collate, c.lang};
    for (int i = 0; i < 3; ++i) {
      if (values[i]) {
        setenv(names[i], values[i], 1);
      } else {
        unsetenv(names[i]);
      }
    }
    // An EXPECT rather than an ASSERT: a failing row must not return early and skip the restoring
    // loop below.
    EXPECT_EQ(UserCollationLocale(), c.want);
  }
  // The environment belongs to the whole process, so tests that run later would otherwise see the
  // last row's state.
  for (int i = 0; i < 3; ++i) {
    if (had[i]) {
      setenv(names[i], saved[i].c_str(), 1);
    } else {
      unsetenv(names[i]);
    }
  }
}

TEST(CoverFileName, NamedByBytesWithTheImagesExtension) {
  const std::string jpeg = "\xFF\xD8\xFF\xE0 one album";
  const std::string png = "\x89PNG\r\n\x1A\n pixels";
  std::string name = CoverFileName(jpeg, "image/jpeg");
  // The first 16 bytes of the SHA-256 hash give 32 hex digits, and ".jpg" adds 4 characters.
  EXPECT_EQ(name.size(), 32u + 4u);
  EXPECT_EQ(name.substr(32), ".jpg");
  EXPECT_EQ(CoverFileName(jpeg, "IMAGE/JPEG"), name);
  // No or a wrong mime type: the first bytes tell.
  EXPECT_EQ(CoverFileName(jpeg, ""), name);
  // A mime type that names no known image falls through to the signature check. Were the name
  // empty, substr(32) would throw std::out_of_range and fail the test.
  EXPECT_EQ(CoverFileName(png, "application/octet-stream").substr(32), ".png");
  EXPECT_NE(CoverFileName(jpeg + "x", "image/jpeg"), name);
  EXPECT_EQ(CoverFileName("not a picture", "text/plain"), "");
  // The mime type alone would give "png" here, but empty bytes are refused whatever type is
  // claimed.
  EXPECT_EQ(CoverFileName("", "image/png"), "");
}

// Follows two stores over one folder: the first writes a picture, the second finds it, adds
// another, fails on a third and then undoes its own work. The process id in the folder's name
// keeps simultaneous runs apart.
TEST(CoverStore, EachPictureIsWrittenOnceAndAFailureCanBeUndone) {
  fs::path dir = fs::temp_directory_path() / ("lumora-covers-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  // The space ends the hex escape; without it the "a" of "album" would be read as another hex
  // digit of \xE0.
  const std::string art = "\xFF\xD8\xFF\xE0 album";
  const std::string other = "\xFF\xD8\xFF\xE0 other";
  std::string stored, error;
  {
    CoverStore store(dir);
    ASSERT_TRUE(store.Store(art, "image/jpeg", stored, error)) << error;
    EXPECT_EQ(stored, "covers/" + CoverFileName(art, "image/jpeg"));
    ASSERT_TRUE(store.Store(art, "image/jpeg", stored, error));
    // The second call was answered from the names this store already knows, so nothing was added
    // to the list.
    EXPECT_EQ(store.written().size(), 1u);
    // Bytes that are no image count as success, and the path left in stored by the previous call
    // must be cleared.
    ASSERT_TRUE(store.Store("no image", "text/plain", stored, error));
    EXPECT_EQ(stored, "");
  }
  // A later import finds the same picture already there.
  CoverStore later(dir);
  // With no mime type the leading JPEG bytes still give the same name. A regular file of the same
  // size is there, so nothing is written.
  ASSERT_TRUE(later.Store(art, "", stored, error));
  EXPECT_TRUE(later.written().empty());
  ASSERT_TRUE(later.Store(other, "image/jpeg", stored, error));
  // A name taken by a folder cannot be written: the error names the file, and
  // what this store wrote can be taken back.
  const std::string third = "\x89PNG\r\n\x1A\n third";
  // Store finds no regular file under this name and tries to write one; the child "x" keeps the
  // folder from being empty, so it cannot simply be replaced.
  fs::create_directories(dir / "covers" / CoverFileName(third, "image/png") / "x");
  EXPECT_FALSE(later.Store(third, "image/png", stored, error));
  EXPECT_NE(error.find("cannot write the cover"), std::string::npos) << error;
  // Only what this store wrote goes: the second picture is deleted, while the first, written by
  // the earlier store, stays.
  later.RemoveWritten();
  EXPECT_FALSE(fs::exists(dir / "covers" / CoverFileName(other, "image/jpeg")));
  EXPECT_TRUE(fs::exists(dir / "covers" / CoverFileName(art, "image/jpeg")));
  RemoveUnlessFailed(dir);
}

// One list mixes a byte order mark, both line endings, a blank line, a comment, padding around an
// entry and a last line without a newline.
TEST(ParseM3u, EntriesWithTheirExtinfTitles) {
  auto entries = ParseM3u(
      "\xEF\xBB\xBF#EXTM3U\r\n"
      "#EXTINF:123,Artist - First Title\r\n"
      "music/one.ogg\r\n"
      "\r\n"
      "# a comment\r\n"
      "  https://radio.example/stream.mp3?x=1  \r\n"
      "#EXTINF:-1\n"
      "..\\windows\\two.flac\n"
      "file:///music/with%20space.ogg\n"
      "FILE://localhost/abs.ogg");
  // Stops the test on a wrong count, since indexing past the end below would be undefined.
  ASSERT_EQ(entries.size(), 5u);
  EXPECT_EQ(entries[0].location, "music/one.ogg");
  EXPECT_EQ(entries[0].title, "Artist - First Title");
  EXPECT_EQ(entries[1].location, "https://radio.example/stream.mp3?x=1");
  // A title belongs to the next entry only, so the one given for one.ogg does not carry over.
  EXPECT_EQ(entries[1].title, "");
  EXPECT_EQ(entries[2].location, "..\\windows\\two.flac");
  EXPECT_EQ(entries[2].title, "");  // #EXTINF without a title
  // A file URL becomes a plain path: %20 is decoded, and in the next entry the upper-case scheme
  // and the localhost part are dropped.
  EXPECT_EQ(entries[3].location, "/music/with space.ogg");
  EXPECT_EQ(entries[4].location, "/abs.ogg");
}

TEST(ParseM3u, BytesThatAreNotUtf8AreWindows1252) {
  // A lone 0xE9 before a newline or a dot is not valid UTF-8. In Windows-1252 it is é, U+00E9,
  // which UTF-8 writes as C3 A9.
  auto entries = ParseM3u("#EXTINF:1,Caf\xE9\nCaf\xE9.mp3\n");
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].title, "Caf\xC3\xA9");
  EXPECT_EQ(entries[0].location, "Caf\xC3\xA9.mp3");
}

TEST(ProjectPaths, RelativePathsStartFromTheProjectsFolder) {
  EXPECT_EQ(ResolveProjectPath("site/p.lumora", "audio/a.ogg"), fs::path("site/audio/a.ogg"));
  EXPECT_EQ(ResolveProjectPath("site/p.lumora", "audio\\a.ogg"), fs::path("site/audio/a.ogg"));
  // A project path without a folder gives "./"; the comparison is by path elements, so a bare
  // "a.ogg" would not match.
  EXPECT_EQ(ResolveProjectPath("p.lumora", "a.ogg"), fs::path("./a.ogg"));
  EXPECT_EQ(ResolveProjectPath("site/p.lumora", "/music/a.ogg"), fs::path("/music/a.ogg"));

  struct Case {
    const char* project;
    const char* here;
    const char* stored;
  } cases[] = {
      {"p.lumora", "music/a.ogg", "music/a.ogg"},
      {"site/p.lumora", "music/a.ogg", "../music/a.ogg"},
      {"site/p.lumora", "site/music/./a.ogg", "music/a.ogg"},
      {"site/p.lumora", "/abs/a.ogg", "/abs/a.ogg"},
  };
  // Here is relative to the working directory, stored to the project's folder: for site/p.lumora,
  // music/a.ogg becomes ../music/a.ogg, and resolving that gives site/../music/a.ogg, which
  // normalises back to music/a.ogg.
  for (const Case& c : cases) {
    EXPECT_EQ(PathForProject(c.project, c.here), c.stored) << c.project << " " << c.here;
    // What is stored leads back to the same file.
    EXPECT_EQ(fs::absolute(ResolveProjectPath(c.project, c.stored)).lexically_normal(),
              fs::absolute(c.here).lexically_normal());
  }
}

TEST(ProjectPaths, MissingFileWarningNamesWhereItLooked) {
  fs::path dir = fs::temp_directory_path() / ("lumora-paths-" + std::to_string(::getpid()));
  fs::create_directories(dir / "site");
  std::ofstream(dir / "site" / "here.ogg") << "x";
  std::string project = (dir / "site" / "p.lumora").string();
  EXPECT_EQ(MissingFileWarning(project, "here.ogg", "media"), "");
  // A web address is not looked up on disk, and an empty path means there is no file to miss, so
  // neither warns.
  EXPECT_EQ(MissingFileWarning(project, "https://x.example/gone.mp3", "media"), "");
  EXPECT_EQ(MissingFileWarning(project, "", "cover"), "");
  std::string warning = MissingFileWarning(project, "gone.ogg", "media");
  EXPECT_NE(warning.find("media gone.ogg does not exist"), std::string::npos) << warning;
  // For a relative path the warning also gives the full path that was tried.
  EXPECT_NE(warning.find((dir / "site" / "gone.ogg").string()), std::string::npos) << warning;
  // An absolute path already says where it looked, so the exact text is compared to show that it
  // is not repeated.
  EXPECT_EQ(MissingFileWarning(project, (dir / "gone.ogg").string(), "cover"),
            "cover " + (dir / "gone.ogg").string() + " does not exist");
  RemoveUnlessFailed(dir);
}
