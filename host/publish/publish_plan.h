// What a publication writes, decided once before anything is written: every
// local file's source, its published name and destination, the page files
// and the folders they need. The steps (host/publish/publish_steps.h) only carry it
// out, so the checks below hold for every file they write.
//
// A local reference is read relative to the project file's folder. Each
// distinct source file is published once, however many tracks use it; two
// sources that would land on the same destination (or on one of the host's
// own files: the page, the stylesheet, the player script) are told apart by
// a counter before the extension ("song-2.mp3"). The object learns each
// published name through SetAssetFileName, so its markup points at the file;
// the name is given percent-encoded where a character would change what the
// address means ("#", "?", "%", control characters, spaces at either end of
// the address, and ":" where it would read as a scheme). Every destination lies inside its base
// folder.
#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

struct PlannedFile {
  std::string what;  // its first use, for messages: "media of track 2 of lumora1"
  // Paths as text: a publication handles tens of thousands of them.
  std::string source;       // absolute
  std::string destination;  // absolute, below the plan's base folder; empty when the
                            // reference names no file ("a/..")
  bool cover = false;       // first used as a cover, not as a track's media
  bool webVersion = false;  // published as its web version (source is then the cache's)
  std::string webSource;    // the web version's own source file
  bool found = false;       // the source could be looked at
  struct stat info {};      // and this is what it was
};

// The object of the page's own reference (its sharing picture), which no
// player has.
constexpr std::size_t kPageObject = static_cast<std::size_t>(-1);

// One asset of one object whose reference changes to the published name.
struct PlannedReference {
  std::size_t object = 0;  // or kPageObject
  int asset = 0;
  std::string reference;  // what the object is given: the encoded name
  std::size_t file = 0;   // the plan's file it names
};

// What the objects report: for each player its element id and its asset
// list (GetAssetFileName of 0 to GetAssetCount - 1).
struct PlayerAssets {
  std::string id;
  std::vector<std::string> assets;
};

struct PublishPlanInput {
  std::vector<std::string> rules;  // checked publish rules, "extension|folder"
  std::filesystem::path projectFolder;
  std::filesystem::path outFolder;   // absolute: the page, stylesheet and script
  std::filesystem::path rootFolder;  // absolute: the media and covers
  std::string sharedFolder;          // the prefix of media addresses in the page
  std::vector<PlayerAssets> players;
  std::string pageImage;  // the page's sharing picture, as the project names it, or empty
  bool feed = false;      // whether the site's feed is written (it has an address)
  // When set, the name a source is published under instead of its own
  // (its web version's), or empty to keep its own; the rule folder follows
  // the new name's extension.
  std::function<std::string(const std::string& source, const std::string& name)> publishedName;
};

struct PublishPlan {
  std::filesystem::path outFolder;
  std::filesystem::path rootFolder;
  std::filesystem::path page;        // outFolder/index.html
  std::filesystem::path stylesheet;  // outFolder/style.css; empty when it is left as it is
  std::filesystem::path script;      // outFolder/<js folder>/lumora.min.js
  std::vector<std::filesystem::path> scriptParts;  // beside it: what it loads later
  std::filesystem::path playlist;  // outFolder/playlist.m3u8; empty when it is left as it is
  std::filesystem::path feed;      // outFolder/feed.xml, with a site address; else empty
  std::vector<PlannedFile> files;  // distinct sources, in order of first use
  std::vector<PlannedReference> references;
  // Every folder a file goes into, relative to its base, in creation order.
  std::vector<std::filesystem::path> outFolders;
  std::vector<std::filesystem::path> rootFolders;
};

constexpr const char* kPageName = "index.html";
constexpr const char* kStylesheetName = "style.css";
constexpr const char* kScriptName = "lumora.min.js";
// The parts the player script loads later from its own folder, which the
// plug-in writes with it.
constexpr const char* kScriptPartNames[] = {"lumora-late.min.js", "lumora-lengths.min.js",
                                            "lumora-visual.min.js"};
constexpr const char* kPlaylistName = "playlist.m3u8";
constexpr const char* kFeedFileName = "feed.xml";

// Returns false with one line in error when a destination would leave its
// base folder (a second line of defence behind the rule check).
bool MakePublishPlan(const PublishPlanInput& input, PublishPlan& plan, std::string& error);

// The name with the characters that change an address's meaning
// percent-encoded, spaces at its end among them (a browser drops them);
// with leadsAddress, also ":" (no "/" stands before the name, where "a:b"
// would read as a scheme); with startsAddress, also spaces at its start
// (nothing stands before it).
std::string EncodeFileName(const std::string& name, bool leadsAddress, bool startsAddress);

// "song.mp3" with counter 2 is "song-2.mp3"; ".profile" is ".profile-2".
std::string NumberedName(const std::string& name, int counter);

// True when path, taken lexically, names folder or something below it.
bool IsInside(const std::filesystem::path& folder, const std::filesystem::path& path);
