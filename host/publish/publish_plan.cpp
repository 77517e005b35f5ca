#include "host/publish/publish_plan.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <iterator>
#include <set>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "host/publish/folder_descriptors.h"
#include "host/publish/parallel.h"
#include "host/publish/publish_rules.h"
#include "platform/text_helpers.h"

namespace fs = std::filesystem;

namespace {

std::string Native(std::string path) {
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

// Whether a path has a "." or ".." part or an empty one (a doubled "/").
bool NeedsNormalising(const std::string& path) {
  for (size_t start = 0; start <= path.size();) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    const size_t length = end - start;
    if ((length == 0 && start != 0 && end != path.size()) || (length == 1 && path[start] == '.') ||
        (length == 2 && path[start] == '.' && path[start + 1] == '.')) {
      return true;
    }
    start = end + 1;
  }
  return false;
}

// A source as a file: relative references belong to the project's folder
// (given with its trailing separator). Most are plain already; only the
// others pay for normalising.
std::string ResolveSource(std::string_view reference, const std::string& projectFolder) {
  std::string path;
  const bool absolute = !reference.empty() && (reference[0] == '/' || reference[0] == '\\');
  path.reserve((absolute ? 0 : projectFolder.size()) + reference.size());
  if (!absolute) path = projectFolder;
  const size_t start = path.size();
  path += reference;
  std::replace(path.begin() + static_cast<long>(start), path.end(), '\\', '/');
  if (!NeedsNormalising(path)) return path;
  return fs::path(path).lexically_normal().string();
}

// Two spellings of one file (a link, "a/../a") are one source: an existing
// file is known by its device and inode, a missing one by its path.
struct FileId {
  dev_t device;
  ino_t inode;
  bool operator==(const FileId&) const = default;
};

struct FileIdHash {
  size_t operator()(const FileId& id) const {
    return std::hash<std::uint64_t>()(static_cast<std::uint64_t>(id.inode) * 0x9E3779B97F4A7C15u ^
                                      static_cast<std::uint64_t>(id.device));
  }
};

// A folder as one path: normal, without a trailing separator.
fs::path FolderPath(const fs::path& folder) {
  fs::path normal = folder.lexically_normal();
  if (!normal.has_filename() && normal != normal.root_path()) normal = normal.parent_path();
  return normal;
}

// One distinct source on its way to a published name.
struct Candidate {
  std::string name;            // the source's own file name
  std::string folder;          // destination folder, relative to the base
  bool leadsAddress = false;   // no "/" before it in the address
  bool startsAddress = false;  // nothing before it
  bool placed = false;         // destination holds a path no other file takes
  std::string published;       // the name it is published under, once placed
  std::string destination;     // under that name
};

bool IsFileName(const std::string& name) { return !name.empty() && name != "." && name != ".."; }

// "media of track 2 of lumora1": which use of a file a message means.
std::string UseOf(int asset, int tracks, const std::string& id) {
  std::string what;
  what.reserve(24 + id.size());
  what += asset < tracks ? "media" : "cover";
  what += " of track ";
  what += std::to_string(asset % (tracks ? tracks : 1) + 1);
  what += " of ";
  what += id;
  return what;
}

}  // namespace

std::string EncodeFileName(const std::string& name, bool leadsAddress, bool startsAddress) {
  static const char kHex[] = "0123456789ABCDEF";
  // A browser drops spaces at either end of an address: those that end the
  // name, and those that start the address, are encoded.
  const size_t first = startsAddress ? name.find_first_not_of(' ') : 0;
  const size_t last = name.find_last_not_of(' ');
  const size_t end = last == std::string::npos ? 0 : last + 1;
  std::string out;
  out.reserve(name.size());
  for (size_t i = 0; i < name.size(); ++i) {
    const char c = name[i];
    const auto byte = static_cast<unsigned char>(c);
    if (c == '%' || c == '#' || c == '?' || byte < 0x20 || byte == 0x7F ||
        (c == ':' && leadsAddress) || (c == ' ' && (i < first || i >= end))) {
      out += '%';
      out += kHex[byte >> 4];
      out += kHex[byte & 15];
    } else {
      out += c;
    }
  }
  return out;
}

std::string NumberedName(const std::string& name, int counter) {
  std::string suffix(1, '-');
  suffix += std::to_string(counter);
  const size_t dot = name.rfind('.');
  if (dot == std::string::npos || dot == 0) return name + suffix;
  return name.substr(0, dot) + suffix + name.substr(dot);
}

bool IsInside(const fs::path& folder, const fs::path& path) {
  const fs::path relative = path.lexically_normal().lexically_relative(folder.lexically_normal());
  return !relative.empty() && !relative.is_absolute() && *relative.begin() != "..";
}

namespace {

constexpr size_t kAddress = static_cast<size_t>(-1);

// The references of every player, each distinct text once in order of first
// use; a text seen before is not resolved again (one cover for a whole album
// is one lookup). This runs for every track, so nothing here is built that
// is not kept.
struct SourceTexts {
  std::vector<PlannedFile> files;                       // of each distinct text
  std::vector<std::string_view> textOf;                 // and the text itself
  std::unordered_map<std::string_view, size_t> byText;  // or kAddress
  std::vector<size_t> fileOf;                           // of each reference
};

// The names the host writes itself, and the script's folder.
bool PlanHostFiles(const PublishPlanInput& input, PublishPlan& plan, std::string& error) {
  plan.outFolder = FolderPath(input.outFolder);
  plan.rootFolder = FolderPath(input.rootFolder);
  plan.page = plan.outFolder / kPageName;
  plan.stylesheet = plan.outFolder / kStylesheetName;
  plan.playlist = plan.outFolder / kPlaylistName;
  if (input.feed) plan.feed = plan.outFolder / kFeedFileName;
  const fs::path scriptFolder = Native(RuleFolderFor(input.rules, kScriptName));
  plan.script = (plan.outFolder / scriptFolder / kScriptName).lexically_normal();
  if (!IsInside(plan.outFolder, plan.script.parent_path())) {
    error = "the player script would be written outside " + plan.outFolder.string();
    return false;
  }
  for (const char* part : kScriptPartNames) {
    plan.scriptParts.push_back(plan.script.parent_path() / part);
  }
  if (!scriptFolder.empty()) plan.outFolders.push_back(scriptFolder);
  return true;
}

void CollectSourceTexts(const PublishPlanInput& input, PublishPlan& plan, SourceTexts& texts) {
  std::string projectFolder = input.projectFolder.string();
  if (projectFolder.empty() || projectFolder.back() != '/') projectFolder += '/';
  size_t assets = 0;
  for (const PlayerAssets& player : input.players) assets += player.assets.size();
  texts.files.reserve(assets);
  texts.textOf.reserve(assets);
  texts.byText.reserve(assets);
  texts.fileOf.reserve(assets);
  plan.references.reserve(assets);
  // One reference: a file named once, the text of an address none.
  const auto collect = [&](const std::string& text, size_t object, int asset, auto&& what,
                           bool cover) {
    if (text.empty()) return;
    auto [seen, added] = texts.byText.try_emplace(text, texts.files.size());
    if (added && IsUrlUtf8(text)) seen->second = kAddress;
    if (seen->second == kAddress) return;
    if (added) {
      PlannedFile& file = texts.files.emplace_back();
      file.what = what();
      file.cover = cover;
      file.source = ResolveSource(text, projectFolder);
      texts.textOf.push_back(text);
    }
    plan.references.push_back({object, asset, {}, 0});  // named below
    texts.fileOf.push_back(seen->second);
  };
  for (size_t k = 0; k < input.players.size(); ++k) {
    const PlayerAssets& player = input.players[k];
    const int count = static_cast<int>(player.assets.size());
    const int tracks = count / 2;
    for (int i = 0; i < count; ++i) {
      collect(
          player.assets[static_cast<size_t>(i)], k, i, [&] { return UseOf(i, tracks, player.id); },
          i >= tracks);
    }
  }
  collect(
      input.pageImage, kPageObject, 0, [] { return std::string("the sharing picture"); }, true);
}

// Looks at every source on the disk, in parallel: a large playlist is
// thousands of files.
void LookAtSources(std::vector<PlannedFile>& files) {
  CFolderDescriptors sourceFolders;
  std::vector<FileLocation> locations(files.size());
  for (size_t t = 0; t < files.size(); ++t) locations[t] = sourceFolders.Locate(files[t].source);
  ForEachInParallel(files.size(), [&](size_t t) {
    files[t].found = fstatat(locations[t].folder, locations[t].name, &files[t].info, 0) == 0;
  });
}

// Distinct sources (the same file under two texts, or two links to it, is
// one), each text mapped to its own, with the folder and address position
// of its name. The folder follows the name as the object will see it; a
// rule reads only the extension, so each is looked up once.
std::vector<Candidate> MergeSameSources(const PublishPlanInput& input, const SourceTexts& texts,
                                        std::vector<size_t>& candidateOfFile) {
  std::unordered_map<std::string, std::string> folderOfExtension[2];  // by leadsAddress
  auto folderFor = [&](std::string_view name, bool leads) -> const std::string& {
    const size_t dot = name.rfind('.');
    const std::string extension(dot == std::string_view::npos ? "" : name.substr(dot));
    auto known = folderOfExtension[leads].find(extension);
    if (known == folderOfExtension[leads].end()) {
      const std::string folder =
          Native(RuleFolderFor(input.rules, EncodeFileName(extension, leads, false)));
      known = folderOfExtension[leads].emplace(extension, folder).first;
    }
    return known->second;
  };
  const std::vector<PlannedFile>& files = texts.files;
  const bool sharedHasSeparator = input.sharedFolder.find('/') != std::string::npos;
  std::vector<Candidate> candidates;
  candidateOfFile.assign(files.size(), 0);
  std::unordered_map<FileId, size_t, FileIdHash> byFile;
  std::unordered_map<std::string_view, size_t> byPath;
  byFile.reserve(files.size());
  candidates.reserve(files.size());
  for (size_t t = 0; t < files.size(); ++t) {
    const PlannedFile& file = files[t];
    size_t& known =
        file.found
            ? byFile.try_emplace(FileId{file.info.st_dev, file.info.st_ino}, candidates.size())
                  .first->second
            : byPath.try_emplace(file.source, candidates.size()).first->second;
    candidateOfFile[t] = known;
    const bool added = known == candidates.size();
    if (!added) continue;
    Candidate& candidate = candidates.emplace_back();
    const std::string_view text = texts.textOf[t];
    const size_t separator = text.find_last_of("/\\");
    candidate.name = text.substr(separator == std::string_view::npos ? 0 : separator + 1);
    if (input.publishedName) {
      std::string renamed = input.publishedName(file.source, candidate.name);
      if (!renamed.empty()) candidate.name = std::move(renamed);
    }
    candidate.folder = folderFor(candidate.name, false);
    // The name leads the address when no "/" stands before it, and starts
    // it when nothing does.
    candidate.leadsAddress = !sharedHasSeparator && candidate.folder.empty();
    if (candidate.leadsAddress) candidate.folder = folderFor(candidate.name, true);
    candidate.startsAddress = input.sharedFolder.empty() && candidate.folder.empty();
  }
  return candidates;
}

// The plan's files: one for each distinct source.
void KeepDistinctFiles(std::vector<PlannedFile>&& files, const std::vector<size_t>& candidateOfFile,
                       size_t candidates, PublishPlan& plan) {
  if (candidates == files.size()) {
    plan.files = std::move(files);
    return;
  }
  plan.files.reserve(candidates);
  for (size_t t = 0; t < files.size(); ++t) {
    if (candidateOfFile[t] == plan.files.size()) plan.files.push_back(std::move(files[t]));
  }
}

// Names: every source keeps its own name when it is free (first use first),
// the rest are numbered; the host's own files are never taken. Names have no
// separator and folders are checked afterwards, so paths are joined as text.
void PlaceNames(const PublishPlan& plan, std::vector<Candidate>& candidates) {
  std::string root = plan.rootFolder.string();
  if (root.back() != '/') root += '/';
  auto destinationOf = [&](const Candidate& c, const std::string& name) {
    std::string path;
    path.reserve(root.size() + c.folder.size() + 1 + name.size());
    path += root;
    if (!c.folder.empty()) (path += c.folder) += '/';
    path += name;
    return path;
  };
  // The set holds views of the candidates' destinations, which stay where
  // they are: the candidates are all made.
  std::vector<std::string> hostFiles{plan.page.string(), plan.stylesheet.string(),
                                     plan.script.string(), plan.playlist.string(),
                                     (plan.outFolder / kFeedFileName).string()};
  for (const fs::path& part : plan.scriptParts) hostFiles.push_back(part.string());
  std::unordered_set<std::string_view> taken(hostFiles.begin(), hostFiles.end());
  taken.reserve(candidates.size() + hostFiles.size());
  for (Candidate& c : candidates) {
    if (!IsFileName(c.name)) continue;
    c.destination = destinationOf(c, c.name);
    c.placed = taken.insert(c.destination).second;
  }
  std::unordered_map<std::string, int> counters;
  for (Candidate& c : candidates) {
    if (c.placed || !IsFileName(c.name)) continue;
    int& counter = counters.emplace(c.destination, 1).first->second;
    do {
      c.published = NumberedName(c.name, ++counter);
      c.destination = destinationOf(c, c.published);
    } while (!taken.insert(c.destination).second);
    c.placed = true;
  }
}

// Every placed file's destination, each folder checked once to stay inside
// the root folder.
bool GiveDestinations(std::vector<Candidate>& candidates, PublishPlan& plan, std::string& error) {
  std::set<std::string> folders;
  for (size_t i = 0; i < candidates.size(); ++i) {
    Candidate& c = candidates[i];
    // A reference without a file name ("dir/..") cannot be a file; the
    // verification reports it, nothing is written for it.
    if (!c.placed) continue;
    if (!c.folder.empty() && folders.insert(c.folder).second) {
      const fs::path folder = plan.rootFolder / c.folder;
      if (!IsInside(plan.rootFolder, folder) || folder.lexically_normal() != folder) {
        error = plan.files[i].what + " would be written outside " + plan.rootFolder.string();
        return false;
      }
      plan.rootFolders.push_back(c.folder);
    }
    plan.files[i].destination = std::move(c.destination);
  }
  return true;
}

// What the markup writes for each reference: the published name, encoded.
void NameReferences(const std::vector<Candidate>& candidates, const SourceTexts& texts,
                    const std::vector<size_t>& candidateOfFile, PublishPlan& plan) {
  std::vector<std::string> encoded(candidates.size());
  for (size_t i = 0; i < candidates.size(); ++i) {
    const Candidate& c = candidates[i];
    encoded[i] =
        EncodeFileName(c.published.empty() ? c.name : c.published, c.leadsAddress, c.startsAddress);
  }
  for (size_t r = 0; r < plan.references.size(); ++r) {
    plan.references[r].file = candidateOfFile[texts.fileOf[r]];
    plan.references[r].reference = encoded[plan.references[r].file];
  }
}

}  // namespace

bool MakePublishPlan(const PublishPlanInput& input, PublishPlan& plan, std::string& error) {
  plan = PublishPlan();
  if (!PlanHostFiles(input, plan, error)) return false;
  SourceTexts texts;
  CollectSourceTexts(input, plan, texts);
  LookAtSources(texts.files);
  std::vector<size_t> candidateOfFile;
  std::vector<Candidate> candidates = MergeSameSources(input, texts, candidateOfFile);
  KeepDistinctFiles(std::move(texts.files), candidateOfFile, candidates.size(), plan);
  PlaceNames(plan, candidates);
  if (!GiveDestinations(candidates, plan, error)) return false;
  NameReferences(candidates, texts, candidateOfFile, plan);
  return true;
}
