#include "host/publish_plan.h"

#include <sys/stat.h>

#include <algorithm>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "host/publish_rules.h"
#include "platform/text_helpers.h"

namespace fs = std::filesystem;

namespace {

std::string Native(std::string path) {
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

// A source as a file: relative references belong to the project's folder.
fs::path ResolveSource(const std::string& reference, const fs::path& projectFolder) {
  fs::path path = Native(reference);
  if (path.is_relative()) path = projectFolder / path;
  return path.lexically_normal();
}

// Two spellings of one file (a link, "a/../a") are one source: an existing
// file is known by its device and inode, a missing one by its path.
std::string SourceKey(const fs::path& source) {
  struct stat info;
  if (stat(source.c_str(), &info) != 0) return "path:" + source.string();
  return "file:" + std::to_string(info.st_dev) + ":" + std::to_string(info.st_ino);
}

// A folder as one path: normal, without a trailing separator.
fs::path FolderPath(const fs::path& folder) {
  fs::path normal = folder.lexically_normal();
  if (!normal.has_filename() && normal != normal.root_path()) normal = normal.parent_path();
  return normal;
}

// One distinct source on its way to a published name.
struct Candidate {
  std::string name;  // the source's own file name
  fs::path folder;   // destination folder, relative to the base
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
  std::vector<Candidate> candidates;
  std::unordered_map<std::string, size_t> byText;
  std::unordered_map<std::string, size_t> bySource;
  std::vector<size_t> candidateOf;  // of each reference
  for (size_t k = 0; k < input.players.size(); ++k) {
    const PlayerAssets& player = input.players[k];
    const int count = static_cast<int>(player.assets.size());
    const int tracks = count / 2;
    for (int i = 0; i < count; ++i) {
      const std::string& text = player.assets[static_cast<size_t>(i)];
      if (text.empty() || IsUrl(CString::FromUtf8(text))) continue;
      size_t index;
      if (auto seen = byText.find(text); seen != byText.end()) {
        index = seen->second;
      } else {
        const fs::path source = ResolveSource(text, input.projectFolder);
        const std::string key = SourceKey(source);
        auto known = bySource.find(key);
        if (known != bySource.end()) {
          index = known->second;
        } else {
          index = candidates.size();
          bySource.emplace(key, index);
          PlannedFile file;
          file.what = std::string(i < tracks ? "media" : "cover") + " of track " +
                      std::to_string(i % (tracks ? tracks : 1) + 1) + " of " + player.id;
          file.source = source;
          plan.files.push_back(file);
          Candidate candidate;
          candidate.name = FileNameOfPath(Native(text));
          // The folder follows the name as the object will see it.
          candidate.folder =
              Native(RuleFolderFor(input.rules, EncodeFileName(candidate.name, false)));
          const std::string prefix =
              input.sharedFolder +
              (candidate.folder.empty() ? "" : candidate.folder.string() + "/");
          candidate.leadsAddress = prefix.find('/') == std::string::npos;
          if (candidate.leadsAddress) {
            candidate.folder = Native(
                RuleFolderFor(input.rules, EncodeFileName(candidate.name, candidate.leadsAddress)));
          }
          candidates.push_back(candidate);
        }
        byText.emplace(text, index);
      }
      plan.references.push_back({k, i, {}});  // named below
      candidateOf.push_back(index);
    }
  }

  // Names: every source keeps its own name when it is free (first use
  // first), the rest are numbered; the host's own files are never taken.
  std::unordered_set<std::string> taken = {plan.page.string(), plan.stylesheet.string(),
                                           plan.script.string()};
  auto destinationOf = [&](const Candidate& c, const std::string& name) {
    return (plan.rootFolder / c.folder / name).lexically_normal().string();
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
    plan.files[i].destination = destinationOf(c, c.published);
    if (!IsInside(plan.rootFolder, plan.files[i].destination.parent_path()) ||
        plan.files[i].destination.parent_path() == plan.files[i].destination) {
      error = plan.files[i].what + " would be written outside " + plan.rootFolder.string();
      return false;
    }
    if (!c.folder.empty() && folders.insert(c.folder.string()).second) {
      plan.rootFolders.push_back(c.folder);
    }
  }
  for (size_t r = 0; r < plan.references.size(); ++r) {
    const Candidate& c = candidates[candidateOf[r]];
    plan.references[r].reference =
        EncodeFileName(c.published.empty() ? c.name : c.published, c.leadsAddress);
  }
  return true;
}
