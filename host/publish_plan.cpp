#include "host/publish_plan.h"

#include <sys/stat.h>

#include <algorithm>
#include <set>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "host/parallel.h"
#include "host/publish_rules.h"

namespace fs = std::filesystem;

namespace {

std::string Native(std::string path) {
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

// IsUrl on UTF-8 text: "http:" or "https:" anywhere, in any case. No
// character outside ASCII lower-cases to one of these letters, so folding
// ASCII alone gives the object's answer without converting the text.
bool IsUrlText(std::string_view text) {
  auto has = [text](std::string_view word) {
    for (size_t at = 0; at + word.size() <= text.size(); ++at) {
      size_t n = 0;
      while (n < word.size() &&
             (text[at + n] | (text[at + n] >= 'A' && text[at + n] <= 'Z' ? 0x20 : 0)) == word[n])
        ++n;
      if (n == word.size()) return true;
    }
    return false;
  };
  return has("http:") || has("https:");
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

// A source as a file: relative references belong to the project's folder.
// Most are plain already; only the others pay for normalising.
std::string ResolveSource(const std::string& reference, const std::string& projectFolder) {
  std::string path = Native(reference);
  if (path.empty() || path[0] != '/') path = projectFolder + path;
  if (!NeedsNormalising(path)) return path;
  return fs::path(path).lexically_normal().string();
}

// Two spellings of one file (a link, "a/../a") are one source: an existing
// file is known by its device and inode, a missing one by its path.
std::string SourceKey(const std::string& source, PlannedFile& file) {
  file.found = stat(source.c_str(), &file.info) == 0;
  if (!file.found) return "path:" + source;
  return "file:" + std::to_string(file.info.st_dev) + ":" + std::to_string(file.info.st_ino);
}

// A folder as one path: normal, without a trailing separator.
fs::path FolderPath(const fs::path& folder) {
  fs::path normal = folder.lexically_normal();
  if (!normal.has_filename() && normal != normal.root_path()) normal = normal.parent_path();
  return normal;
}

// One distinct source on its way to a published name.
struct Candidate {
  std::string name;    // the source's own file name
  std::string folder;  // destination folder, relative to the base
  bool toRoot = true;
  bool leadsAddress = false;
  std::string published;  // empty until placed
};

}  // namespace

std::string EncodeFileName(const std::string& name, bool leadsAddress) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(name.size());
  for (char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '%' || c == '#' || c == '?' || byte < 0x20 || byte == 0x7F ||
        (c == ':' && leadsAddress)) {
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

bool MakePublishPlan(const PublishPlanInput& input, PublishPlan& plan, std::string& error) {
  plan = PublishPlan();
  plan.outFolder = FolderPath(input.outFolder);
  plan.rootFolder = FolderPath(input.rootFolder);
  plan.page = plan.outFolder / kPageName;
  plan.stylesheet = plan.outFolder / kStylesheetName;
  const fs::path scriptFolder = Native(RuleFolderFor(input.rules, kScriptName));
  plan.script = (plan.outFolder / scriptFolder / kScriptName).lexically_normal();
  if (!IsInside(plan.outFolder, plan.script.parent_path())) {
    error = "the player script would be written outside " + plan.outFolder.string();
    return false;
  }
  if (!scriptFolder.empty()) plan.outFolders.push_back(scriptFolder);

  // Distinct sources in order of first use; a text seen before is not
  // resolved again (one cover for a whole album is one lookup).
  std::string projectFolder = input.projectFolder.string();
  if (projectFolder.empty() || projectFolder.back() != '/') projectFolder += '/';
  std::vector<Candidate> candidates;
  std::unordered_map<std::string, size_t> bySource;
  std::vector<size_t> candidateOf;  // of each reference
  // A rule reads only the extension: each is looked up once.
  std::unordered_map<std::string, std::string> folderOfExtension;
  auto folderFor = [&](const std::string& name) -> const std::string& {
    const size_t dot = name.rfind('.');
    const std::string extension = dot == std::string::npos ? "" : name.substr(dot);
    auto known = folderOfExtension.find(extension);
    if (known == folderOfExtension.end()) {
      known = folderOfExtension.emplace(extension, Native(RuleFolderFor(input.rules, name))).first;
    }
    return known->second;
  };
  // Every distinct text once, in order of first use.
  struct Text {
    const std::string* text;
    PlannedFile file;
    std::string key;
  };
  std::vector<Text> texts;
  std::unordered_map<std::string_view, size_t> byText;
  std::vector<size_t> textOf;  // of each reference
  size_t assets = 0;
  for (const PlayerAssets& player : input.players) assets += player.assets.size();
  texts.reserve(assets);
  byText.reserve(assets);
  textOf.reserve(assets);
  plan.references.reserve(assets);
  for (size_t k = 0; k < input.players.size(); ++k) {
    const PlayerAssets& player = input.players[k];
    const int count = static_cast<int>(player.assets.size());
    const int tracks = count / 2;
    for (int i = 0; i < count; ++i) {
      const std::string& text = player.assets[static_cast<size_t>(i)];
      if (text.empty()) continue;
      size_t index;
      if (auto seen = byText.find(text); seen != byText.end()) {
        index = seen->second;
      } else if (IsUrlText(text)) {
        continue;
      } else {
        index = texts.size();
        byText.emplace(text, index);
        Text entry{&text, {}, {}};
        entry.file.what = std::string(i < tracks ? "media" : "cover") + " of track " +
                          std::to_string(i % (tracks ? tracks : 1) + 1) + " of " + player.id;
        entry.file.source = ResolveSource(text, projectFolder);
        texts.push_back(std::move(entry));
      }
      plan.references.push_back({k, i, {}});  // named below
      textOf.push_back(index);
    }
  }
  ForEachInParallel(texts.size(), [&](size_t t) {
    texts[t].key = SourceKey(texts[t].file.source, texts[t].file);
  });

  // Distinct sources, each text mapped to its own.
  std::vector<size_t> candidateOfText(texts.size());
  bySource.reserve(texts.size());
  candidates.reserve(texts.size());
  plan.files.reserve(texts.size());
  for (size_t t = 0; t < texts.size(); ++t) {
    auto known = bySource.find(texts[t].key);
    if (known != bySource.end()) {
      candidateOfText[t] = known->second;
      continue;
    }
    candidateOfText[t] = candidates.size();
    bySource.emplace(texts[t].key, candidates.size());
    Candidate candidate;
    candidate.name = FileNameOfPath(Native(*texts[t].text));
    // The folder follows the name as the object will see it.
    candidate.folder = folderFor(EncodeFileName(candidate.name, false));
    const std::string prefix =
        input.sharedFolder + (candidate.folder.empty() ? "" : candidate.folder + "/");
    candidate.leadsAddress = prefix.find('/') == std::string::npos;
    if (candidate.leadsAddress) candidate.folder = folderFor(EncodeFileName(candidate.name, true));
    candidates.push_back(std::move(candidate));
    plan.files.push_back(std::move(texts[t].file));
  }
  for (size_t r = 0; r < plan.references.size(); ++r) {
    candidateOf.push_back(candidateOfText[textOf[r]]);
  }

  // Names: every source keeps its own name when it is free (first use
  // first), the rest are numbered; the host's own files are never taken.
  std::unordered_set<std::string> taken = {plan.page.string(), plan.stylesheet.string(),
                                           plan.script.string()};
  taken.reserve(candidates.size() + 3);
  // Names have no separator and folders are checked below, so paths are
  // joined as text: this runs for every file.
  std::string root = plan.rootFolder.string();
  if (root.back() != '/') root += '/';
  auto destinationOf = [&](const Candidate& c, const std::string& name) {
    return root + (c.folder.empty() ? "" : c.folder + "/") + name;
  };
  for (Candidate& c : candidates) {
    if (c.name.empty() || c.name == "." || c.name == "..") continue;
    if (taken.insert(destinationOf(c, c.name)).second) c.published = c.name;
  }
  std::unordered_map<std::string, int> counters;
  for (Candidate& c : candidates) {
    if (!c.published.empty() || c.name.empty() || c.name == "." || c.name == "..") continue;
    int& counter = counters.emplace(destinationOf(c, c.name), 1).first->second;
    std::string name;
    do name = NumberedName(c.name, ++counter);
    while (!taken.insert(destinationOf(c, name)).second);
    c.published = name;
  }

  std::set<std::string> folders;
  for (size_t i = 0; i < candidates.size(); ++i) {
    const Candidate& c = candidates[i];
    // A reference without a file name ("dir/..") cannot be a file; the
    // verification reports it, nothing is written for it.
    if (c.published.empty()) continue;
    if (!c.folder.empty() && folders.insert(c.folder).second) {
      const fs::path folder = plan.rootFolder / c.folder;
      if (!IsInside(plan.rootFolder, folder) || folder.lexically_normal() != folder) {
        error = plan.files[i].what + " would be written outside " + plan.rootFolder.string();
        return false;
      }
      plan.rootFolders.push_back(c.folder);
    }
    plan.files[i].destination = destinationOf(c, c.published);
  }
  std::vector<std::string> encoded(candidates.size());
  for (size_t i = 0; i < candidates.size(); ++i) {
    const Candidate& c = candidates[i];
    encoded[i] = EncodeFileName(c.published.empty() ? c.name : c.published, c.leadsAddress);
  }
  for (size_t r = 0; r < plan.references.size(); ++r) {
    plan.references[r].reference = encoded[candidateOf[r]];
  }
  return true;
}
