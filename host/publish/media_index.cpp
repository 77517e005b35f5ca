/*
 * Keeps a map from a source's key to its hash, facts and day of last use, and carries it between
 * runs as tab-separated text. Load fills the map and fixes today's day number; Find and Keep then
 * work on it under one mutex, and Save writes it back through the same cache. Load takes no lock,
 * so it must finish before other threads use the object, and the cache must outlive it.
 */
#include "host/publish/media_index.h"

#include <ctime>
#include <fstream>
#include <sstream>

#include "host/project/pending_file.h"
#include "host/publish/media_cache.h"

namespace {

constexpr char kHeader[] = "lumora media index 1";

}  // namespace

void CMediaIndex::Load(const CMediaCache& cache, const std::string& path) {
  cache_ = &cache;
  path_ = path;
  today_ = static_cast<long>(std::time(nullptr) / (24 * 3600));
  std::string text;
  if (!cache.ReadText(path, text)) return;
  std::istringstream file(text);
  std::string line;
  if (!std::getline(file, line) || line != kHeader) return;
  // key TAB hash TAB day TAB facts
  while (std::getline(file, line)) {
    const size_t a = line.find('\t');
    const size_t b = a == std::string::npos ? a : line.find('\t', a + 1);
    const size_t c = b == std::string::npos ? b : line.find('\t', b + 1);
    // Key and hash have 64 characters each, so the tabs stand at 64 and at 64 + 1 + 64 = 129. A
    // line of another shape is skipped and the rest still load.
    if (c == std::string::npos || a != 64 || b != 129) continue;
    Line& kept = lines_[line.substr(0, a)];
    kept.hash = line.substr(a + 1, b - a - 1);
    kept.day = std::atol(line.c_str() + b + 1);
    kept.facts = line.substr(c + 1);
  }
}

std::string CMediaIndex::KeyOf(const std::string& path, const struct stat& info) {
  // The change time is included because a file's modification time can be set back after a
  // rewrite.
  return HashText(path + '\n' + std::to_string(info.st_dev) + ' ' + std::to_string(info.st_ino) +
                  ' ' + std::to_string(info.st_size) + ' ' + std::to_string(info.st_mtim.tv_sec) +
                  '.' + std::to_string(info.st_mtim.tv_nsec) + ' ' +
                  std::to_string(info.st_ctim.tv_sec) + '.' + std::to_string(info.st_ctim.tv_nsec));
}

bool CMediaIndex::Find(const std::string& key, std::string& hash, std::string& facts) {
  std::lock_guard lock(mutex_);
  auto found = lines_.find(key);
  if (found == lines_.end()) return false;
  hash = found->second.hash;
  facts = found->second.facts;
  if (found->second.day != today_) {
    found->second.day = today_;
    changed_ = true;
  }
  return true;
}

void CMediaIndex::Keep(const std::string& key, const std::string& hash, const std::string& facts) {
  if (hash.size() != 64) return;
  std::lock_guard lock(mutex_);
  Line& line = lines_[key];
  line.hash = hash;
  line.facts = facts;
  line.day = today_;
  changed_ = true;
}

bool CMediaIndex::Save(std::string& error) {
  std::lock_guard lock(mutex_);
  if (!changed_ || path_.empty() || !cache_) return true;
  std::string text = std::string(kHeader) + '\n';
  for (const auto& [key, line] : lines_) {
    // A line last used 30 days ago stays, one of 31 days is left out.
    if (today_ - line.day > kUnusedDays) continue;
    text += key + '\t' + line.hash + '\t' + std::to_string(line.day) + '\t' + line.facts + '\n';
  }
  if (!cache_->Store(path_, text, error)) return false;
  changed_ = false;
  return true;
}
