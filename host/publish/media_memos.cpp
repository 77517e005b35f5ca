/*
 * Turns probes and cover formats into text for the cache and back, and saves work between runs
 * with a record of the encoder's version and a stamp for pruning. ProbeText and ProbeFromLines
 * share one order of nine fields, so a change to one needs the other and the count in
 * TrackFromFacts. Facts are the one-line form, led by "t" for a track or "c" for a cover, which
 * lets each reader turn down the other's.
 */
#include "host/publish/media_memos.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>

std::string ProbeText(const AudioProbe& probe) {
  std::string text;
  for (std::string field :
       {std::string(probe.recognised ? "1" : "0"), std::string(probe.audio ? "1" : "0"),
        std::string(probe.lossless ? "1" : "0"), std::to_string(probe.bitRate), probe.album,
        probe.container, probe.codec, std::to_string(probe.channels), probe.error}) {
    // Line ends and tabs separate fields here and in the facts, so one inside an album name would
    // shift all that follow.
    std::replace(field.begin(), field.end(), '\n', ' ');
    std::replace(field.begin(), field.end(), '\t', ' ');
    text += field + '\n';
  }
  return text;
}

// Needs at least nine lines, as the indexes are not checked; an empty number reads as 0.
void ProbeFromLines(const std::vector<std::string>& lines, AudioProbe& probe) {
  probe.recognised = lines[0] == "1";
  probe.audio = lines[1] == "1";
  probe.lossless = lines[2] == "1";
  probe.bitRate = std::atoll(lines[3].c_str());
  probe.album = lines[4];
  probe.container = lines[5];
  probe.codec = lines[6];
  probe.channels = std::atoi(lines[7].c_str());
  probe.error = lines[8];
}

namespace {

std::vector<std::string> Fields(const std::string& facts) {
  std::vector<std::string> fields;
  std::istringstream in(facts);
  for (std::string field; std::getline(in, field, '\t');) fields.push_back(field);
  return fields;
}

}  // namespace

std::string TrackFacts(const AudioProbe& probe) {
  std::string facts = "t\t" + ProbeText(probe);
  std::replace(facts.begin(), facts.end(), '\n', '\t');
  return facts;
}

std::string CoverFacts(const std::string& extension) { return "c\t" + extension; }

bool TrackFromFacts(const std::string& facts, AudioProbe& probe) {
  std::vector<std::string> fields = Fields(facts);
  if (fields.empty() || fields[0] != "t") return false;
  fields.erase(fields.begin());
  // Pads a short record with empty fields, so ProbeFromLines can index all nine.
  fields.resize(9);
  ProbeFromLines(fields, probe);
  return true;
}

bool CoverFromFacts(const std::string& facts, std::string& extension) {
  const std::vector<std::string> fields = Fields(facts);
  if (fields.empty() || fields[0] != "c") return false;
  // An empty extension is written as "c" and a tab, which splits into one field only, hence the
  // size check.
  extension = fields.size() > 1 ? fields[1] : std::string();
  return true;
}

std::string KnownEncoderVersion(CMediaCache& cache, std::string& error) {
  std::string identity;
  std::vector<std::string> files{AudioModulePath()};
  for (std::string& library : AudioModuleLibraries()) files.push_back(std::move(library));
  for (const std::string& path : files) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) {
      // If one file cannot be examined, no record is read or written, and the module is loaded to
      // ask it.
      identity.clear();
      break;
    }
    identity += path + ' ' + std::to_string(info.st_dev) + ' ' + std::to_string(info.st_ino) + ' ' +
                std::to_string(info.st_size) + ' ' + std::to_string(info.st_mtim.tv_sec) + '.' +
                std::to_string(info.st_mtim.tv_nsec) + '\n';
  }
  // This variable can make the loader pick other libraries, so it is part of the record's key.
  const char* libraryPath = std::getenv("LD_LIBRARY_PATH");
  const std::string record = identity.empty()
                                 ? std::string()
                                 : cache.EntryPath(HashText("encoder\n" + identity + "\n" +
                                                            (libraryPath ? libraryPath : "")),
                                                   ".encoder");
  std::vector<std::string> lines;
  if (!record.empty() && cache.ReadMemo(record, lines, 1) && !lines[0].empty()) {
    return lines[0];
  }
  if (!LoadAudioModule(error)) return {};
  const std::string version = AudioEncoderVersion();
  std::string ignored;
  // A failed write only means loading the module again next time.
  if (!record.empty()) cache.Store(record, version + '\n', ignored);
  return version;
}

void PruneDaily(CMediaCache& cache) {
  const std::string stamp = cache.EntryPath(HashText("pruned"), ".stamp");
  struct stat info {};
  if (stat(stamp.c_str(), &info) == 0 && std::time(nullptr) - info.st_mtime < 24 * 3600) return;
  // The stamp's modification time is what counts, and it is written after pruning, so an
  // interrupted run is repeated.
  cache.Prune();
  std::string ignored;
  cache.Store(stamp, "", ignored);
}
