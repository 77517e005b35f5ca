/*
 * Checks publishing against real folders and the embedded scripts: rule lookup, the header markup,
 * asset indexing, file copying and resource writing. Tests that touch the disk share a fixture
 * that gives each of them a temporary tree and a player whose track list starts empty. They write
 * source files, add tracks, set rules, call CopyFiles, then compare the whole output tree with an
 * expected list. Rules and root folder must be set before CopyFiles, which reads them as it builds
 * each destination.
 */
#include "output/publishing.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "extension/corvane_extension.h"
#include "output/test_support.h"
#include "platform/resources.h"
#include "platform/test_folder.h"

namespace fs = std::filesystem;

namespace {

// SetPublishFolders takes a non-const reference, so the result has to be stored in a named array
// before it is passed on.
CStringArray Rules(std::initializer_list<const char16_t*> rules) {
  CStringArray array;
  for (const char16_t* rule : rules) array.Add(rule);
  return array;
}

// A file that cannot be opened reads as an empty string, so only non-empty expected bytes prove
// that a file exists.
std::string Slurp(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

std::string ScriptBytes() {
  auto bytes = FindModuleResource(u"LUMORA.MIN.JS", u"JS");
  return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

using FileList = std::vector<std::pair<std::string, std::string>>;

// files with the player script and its late parts in folder (empty or
// ending in '/'), in the order Files() lists them.
FileList WithScript(FileList files, const std::string& folder = "") {
  for (const char16_t* name : {u"LUMORA.MIN.JS", u"LUMORA-LATE.MIN.JS", u"LUMORA-LENGTHS.MIN.JS",
                               u"LUMORA-VISUAL.MIN.JS"}) {
    auto bytes = FindModuleResource(name, u"JS");
    // EXPECT rather than ASSERT, because a fatal assertion returns without a value and this
    // function returns a list.
    EXPECT_NE(bytes.data(), nullptr);
    std::string file = CString(name).ToUtf8();
    // WriteResourceFile lower-cases the name it writes, so the expected name must match. The cast
    // keeps a negative char away from tolower, where it would be undefined behaviour.
    for (char& c : file) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    files.emplace_back(folder + file,
                       std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  }
  // Appending breaks the order that Files() produces: "scripts/lumora.min.js", added last, has to
  // come before "second.png".
  std::sort(files.begin(), files.end());
  return files;
}

// A fresh folder below the system's temporary folder, removed afterwards.
class PublishFolder : public testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() /
            ("lumora-publish-" +
             std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Discards what an earlier run of the same test left behind; stale files would otherwise show
    // up in the compared lists.
    fs::remove_all(root_);
    fs::create_directories(root_ / "src");
    // A new player comes with sample tracks; a test must see only the ones it adds.
    player_.tracks.RemoveAll();
  }
  void TearDown() override { RemoveUnlessFailed(root_); }

  // Creates a source file and returns its path as the playlist holds it.
  CString Source(const std::string& name, const std::string& bytes) {
    // The temporary stream is closed at the end of this statement, so the bytes are on disk before
    // the path is returned.
    std::ofstream(root_ / "src" / name, std::ios::binary) << bytes;
    return CString::FromUtf8((root_ / "src" / name).string());
  }
  // The trailing slash matters: CopyFiles joins folder and file name by plain concatenation, so
  // "Out" and "a.mp3" would become "Outa.mp3".
  CString Folder(const std::string& name) {
    fs::create_directories(root_ / name);
    return CString::FromUtf8((root_ / name).string() + "/");
  }
  // Every file below the folder, relative, with its bytes.
  std::vector<std::pair<std::string, std::string>> Files(const std::string& name) {
    std::vector<std::pair<std::string, std::string>> files;
    for (const auto& entry : fs::recursive_directory_iterator(root_ / name)) {
      if (entry.is_regular_file()) {
        files.emplace_back(fs::relative(entry.path(), root_ / name).string(), Slurp(entry.path()));
      }
    }
    // Directory iteration has no specified order. Folders are not listed, so an empty one goes
    // unnoticed by these comparisons.
    std::sort(files.begin(), files.end());
    return files;
  }

  fs::path root_;
  CCorvaneExtension player_;
};

TEST(HeaderHtml, LoadsTheScriptFromTheRuleFolderAndStartsThePlayer) {
  const struct {
    std::vector<const char16_t*> rules;
    const char* src;
  } cases[] = {
      {{}, "lumora.min.js"},
      {{u"mp3|media"}, "lumora.min.js"},
      {{u"js|scripts"}, "scripts/lumora.min.js"},
      {{u"JS|Scripts", u"js|lib"}, "lib/lumora.min.js"},
      {{u"js|Assets\\JS"}, "assets\\js/lumora.min.js"},
      // A folder that the host failed to refuse still cannot end the attribute.
      {{u"js|a\"><script>x</script>"}, "a&quot;&gt;&lt;script&gt;x&lt;/script&gt;/lumora.min.js"},
  };
  for (const auto& c : cases) {
    CCorvaneExtension player;
    CStringArray rules;
    for (const char16_t* rule : c.rules) rules.Add(rule);
    player.SetPublishFolders(rules);
    // A deferred script runs before DOMContentLoaded fires, so lumora is defined by the time the
    // listener calls it.
    EXPECT_EQ(player.GetHeaderHtml().ToUtf8(),
              std::string("<script type=\"text/javascript\" defer src=\"") + c.src +
                  "\"></script>\r\n"
                  "<script type=\"text/javascript\">\r\n"
                  "document.addEventListener('DOMContentLoaded', function(event)\r\n"
                  "{\r\n"
                  "   lumora('#$ID$');\r\n"
                  "});\r\n"
                  "</script>\r\n");
    EXPECT_TRUE(player.GetDocumentReadyScript().IsEmpty());
  }
}

TEST(PublishSubFolder, LastMatchingRuleWinsInLowerCase) {
  CCorvaneExtension player;
  CStringArray rules = Rules({u"MP3|Media", u"jpg|images", u"mp3|audio", u"tar.gz|archives"});
  player.SetPublishFolders(rules);
  // The name yields "mp3". Rule 0 matches first and gives "media", then rule 2 replaces it with
  // "audio", since the lookup does not stop at a match.
  EXPECT_EQ(player.GetPublishSubFolder(u"Song.Mp3"), CString(u"audio"));
  // The lookup lower-cases the stored rules in place, so this holds only after GetPublishSubFolder
  // has run.
  EXPECT_EQ(player.publishFolders[0], CString(u"mp3|media"));
  EXPECT_EQ(rules[0], CString(u"MP3|Media")) << "the host's array is copied, not kept";

  const struct {
    const char16_t* file;
    const char16_t* folder;
  } cases[] = {
      {u"C:\\Music\\cover.JPG", u"images"},
      {u"/home/ann/cover.jpg", u"images"},
      {u"README", u""},
      {u"C:\\a.mp3\\README", u""},
      {u"/srv/a.mp3/README", u""},
      {u"song.mp3.wav", u""},
      {u"x.tar.gz", u""},  // the extension is the last dot's
      {u"", u""},
  };
  // In "C:\\a.mp3\\README" the last component starts at index 9 and the last dot is at 4, so the
  // dot belongs to a folder and there is no extension. "x.tar.gz" gives "gz", which the "tar.gz"
  // rule does not equal.
  for (const auto& c : cases) EXPECT_EQ(player.GetPublishSubFolder(c.file), CString(c.folder));

  CStringArray none;
  player.SetPublishFolders(none);
  EXPECT_TRUE(player.GetPublishSubFolder(u"Song.mp3").IsEmpty());
}

// The argument of GetPublishRoot counts only while no root folder is set. Unlike rule folders,
// root and shared folder keep their case.
TEST(PublishFolders, RootAndSharedAsGiven) {
  CCorvaneExtension player;
  EXPECT_EQ(player.GetPublishRoot(u"/out/"), CString(u"/out/"));
  player.SetRootFolder(u"/Site/Root/");
  EXPECT_EQ(player.GetPublishRoot(u"/out/"), CString(u"/Site/Root/"));
  player.SetSharedFolder(u"../Shared/");
  EXPECT_EQ(player.GetSharedFolder(), CString(u"../Shared/"));
}

TEST(Assets, MediaFirstThenCovers) {
  CCorvaneExtension player;
  // Five tracks with two assets each: indices 0 to 4 are the media fields, 5 to 9 the covers.
  // Index 7 is therefore the cover of track 7 - 5 = 2.
  ASSERT_EQ(player.GetAssetCount(), 10);
  EXPECT_EQ(player.GetAssetFileName(0).ToUtf8(),
            "https://media.lumora-audio.example/support/audio/audio-demo-01.mp3");
  EXPECT_EQ(player.GetAssetFileName(5).ToUtf8(),
            "https://media.lumora-audio.example/support/audio/cover-art-06.jpg");
  EXPECT_TRUE(player.GetAssetFileName(10).IsEmpty());
  EXPECT_TRUE(player.GetAssetFileName(-1).IsEmpty());

  player.SetAssetFileName(7, u"art/new.png");
  EXPECT_EQ(player.tracks[2].ToUtf8(),
            "https://media.lumora-audio.example/support/audio/audio-demo-03.mp3|"
            "The Most Elegant Girl in the World|The Velvet Orchard|art/new.png|Chill");
  player.SetAssetFileName(1, u"b.mp3");
  EXPECT_EQ(player.tracks[1].ToUtf8(),
            "b.mp3|Soft Focus|Juniper Hale|"
            "https://media.lumora-audio.example/support/audio/cover-art-07.jpg|Focus");
  // A short line gains its missing fields; out-of-range indices change nothing.
  player.tracks.SetAt(0, u"a.mp3|Title");
  player.SetAssetFileName(5, u"c.jpg");
  // The cover is field 3, so the two-field line is padded with an empty artist before it and an
  // empty fifth field after it.
  EXPECT_EQ(player.tracks[0].ToUtf8(), "a.mp3|Title||c.jpg|");
  CStringArray before;
  before.Copy(player.tracks);
  player.SetAssetFileName(10, u"x");
  player.SetAssetFileName(-1, u"x");
  EXPECT_TRUE(player.tracks == before);
}

TEST_F(PublishFolder, SampleTracksCopyNothingButTheScript) {
  CCorvaneExtension sample;
  const CString out = Folder("out");
  EXPECT_EQ(sample.CopyFiles(out, u""), 1);
  // The sample media and covers are URLs, which CopyFiles leaves alone; with no js rule the
  // scripts land directly in the folder.
  EXPECT_EQ(Files("out"), WithScript({}));
  // Without this, an empty resource would match an empty written file and the comparison above
  // would prove nothing.
  EXPECT_FALSE(ScriptBytes().empty());
}

TEST_F(PublishFolder, CopiesByRulesIntoNestedLowerCaseFolders) {
  const CString song = Source("Song One.Mp3", "mp3 bytes");
  const CString cover = Source("Cover.JPG", "jpg bytes");
  const CString url = u"https://x.example/a.mp3";
  player_.tracks.Add(song + u"|T|A|" + cover + u"|Pop");
  // Media and cover are tested separately, so a track with remote media still has its local cover
  // copied. No rule covers png, so it goes to the top folder.
  player_.tracks.Add(url + u"|T|A|" + Source("second.png", "png bytes") + u"|Pop");
  CStringArray rules = Rules({u"mp3|Media\\Audio", u"JPG|Images", u"js|Scripts"});
  player_.SetPublishFolders(rules);
  const CString out = Folder("Out");
  EXPECT_EQ(player_.CopyFiles(out, u"unused"), 1);
  EXPECT_EQ(Files("Out"), WithScript(
                              {
                                  {"images/Cover.JPG", "jpg bytes"},
                                  {"media/audio/Song One.Mp3", "mp3 bytes"},
                                  {"second.png", "png bytes"},
                              },
                              "scripts/"));

  // Publishing again replaces every file with the same bytes.
  std::ofstream(root_ / "Out" / "images" / "Cover.JPG") << "stale";
  EXPECT_EQ(player_.CopyFiles(out, u""), 1);
  EXPECT_EQ(Slurp(root_ / "Out" / "images" / "Cover.JPG"), "jpg bytes");
  // Three playlist files plus four script parts; a higher count would mean the second run had
  // written somewhere new.
  EXPECT_EQ(Files("Out").size(), 7u);
}

TEST_F(PublishFolder, RootFolderTakesMediaTheFolderArgumentTakesTheScript) {
  player_.tracks.Add(Source("a.ogg", "ogg") + u"|T|A|" + Source("c.webp", "webp") + u"|Pop");
  CStringArray rules = Rules({u"ogg|media", u"js|js"});
  player_.SetPublishFolders(rules);
  player_.SetRootFolder(Folder("Root"));
  // Media and covers go through GetPublishRoot, which now ignores the argument, while the script
  // folder is built from the argument itself.
  EXPECT_EQ(player_.CopyFiles(Folder("page"), u""), 1);
  EXPECT_EQ(Files("Root"), (std::vector<std::pair<std::string, std::string>>{
                               {"c.webp", "webp"}, {"media/a.ogg", "ogg"}}));
  EXPECT_EQ(Files("page"), WithScript({}, "js/"));
}

TEST_F(PublishFolder, MissingAndUnreadableFilesAreSkippedSilently) {
  player_.tracks.Add(CString::FromUtf8((root_ / "src" / "gone.mp3").string()) + u"|T|A||");
  player_.tracks.Add(u"|empty media||" + Source("kept.jpg", "kept") + u"|");
  player_.tracks.Add(Source("last.mp3", "last") + u"|T|A||");
  // A Windows path names no file here; it is published under its file name
  // and, being absent, skipped.
  player_.tracks.Add(u"D:\\Music\\win.mp3|T|A||");
  // The result stays 1 although two sources are absent: copy errors are dropped, and the loop goes
  // on to the later tracks.
  EXPECT_EQ(player_.CopyFiles(Folder("out"), u""), 1);
  EXPECT_EQ(Files("out"), WithScript({{"kept.jpg", "kept"}, {"last.mp3", "last"}}));
}

TEST_F(PublishFolder, PrepareImagesFolderCreatesTheRuleFolders) {
  CStringArray rules = Rules({u"wav|Sound\\Raw\\Wave"});
  player_.SetPublishFolders(rules);
  const CString out = Folder("out");
  // Only the extension is used, so x.WAV need not exist. The closing backslash lets the caller
  // append a file name directly.
  EXPECT_EQ(player_.PrepareImagesFolder(out, u"x.WAV"), CString(u"sound\\raw\\wave\\"));
  EXPECT_TRUE(fs::is_directory(root_ / "out" / "sound" / "raw" / "wave"));
  // With no rule the result is empty rather than a lone separator, so the file name follows the
  // root as it stands.
  EXPECT_TRUE(player_.PrepareImagesFolder(out, u"x.txt").IsEmpty());
}

TEST_F(PublishFolder, WriteResourceFileNamesInLowerCaseAndReportsFailure) {
  const CString folder = Folder("Keep Case");
  // All trailing separators are stripped and a single one added back, so the doubled slash does no
  // harm.
  EXPECT_EQ(WriteResourceFile(u"LUMORA.MIN.JS", u"JS", folder + u"//"), 1);
  EXPECT_EQ(Slurp(root_ / "Keep Case" / "lumora.min.js"), ScriptBytes());
  EXPECT_EQ(WriteResourceFile(u"LUMORA.MIN.JS", u"JS", folder + u"missing/"), 0);
  // The resource is looked up before the path is used, so an unknown name counts as success even
  // with a folder that does not exist.
  EXPECT_EQ(WriteResourceFile(u"NO.SUCH", u"JS", folder + u"missing/"), 1);
}

// A script that runs out of room is not left behind cut short: the host
// would otherwise publish it over a whole one. The size limit stands in for a
// full disk; it fails the write as ENOSPC would.
TEST_F(PublishFolder, WriteResourceFileLeavesNoPartScriptWhenTheWriteFails) {
  const CString folder = Folder("full");
  // The size limit cannot be raised again by an ordinary process, so it is set in a child and the
  // test runner keeps its own.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // By default this signal would kill the child; ignored, the oversized write returns an error
    // that WriteResourceFile can handle.
    signal(SIGXFSZ, SIG_IGN);
    // The limit is in bytes, so the test depends on the script being larger than 1024.
    const rlimit limit{1024, 1024};
    setrlimit(RLIMIT_FSIZE, &limit);
    // _exit skips the exit handlers and buffered output inherited from the parent. Status 0 means
    // the failure was reported, 3 that the write passed for a success.
    _exit(WriteResourceFile(u"LUMORA.MIN.JS", u"JS", folder) == 0 ? 0 : 3);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  // Opening had already created the file, so its absence shows that the failed write removed it.
  EXPECT_FALSE(fs::exists(root_ / "full" / "lumora.min.js"));
}

}  // namespace
