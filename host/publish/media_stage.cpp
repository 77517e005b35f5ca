#include "host/publish/media_stage.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <ctime>
#include <map>
#include <mutex>
#include <sstream>
#include <thread>

#include "host/publish/browser_formats.h"
#include "host/publish/media_audio.h"
#include "host/publish/media_cache.h"
#include "host/publish/media_cover.h"
#include "host/publish/media_index.h"
#include "host/publish/media_memos.h"
#include "host/publish/media_progress.h"

const char kMediaOptionsHelp[] =
    "  --media-quality Q       web versions of lossless tracks, of tracks not every\n"
    "                          browser plays and of tracks above 320 kbps: standard\n"
    "                          (AAC-LC .m4a at about 160 kbps, the default), frugal\n"
    "                          (about 96 kbps) or original (every file copied as it\n"
    "                          is, covers too, naming the tracks some browser cannot\n"
    "                          play); covers are scaled to at most 512 pixels as JPEG\n"
    "                          or WebP\n"
    "  --loudness LUFS         bring each web version to this integrated loudness\n"
    "                          (EBU R128, true peak at most -1 dBTP); the tracks of\n"
    "                          one album in one folder share one gain\n"
    "  --cache DIR             the cache of web versions (default $XDG_CACHE_HOME/lumora\n"
    "                          or ~/.cache/lumora): a folder of yours that no one else\n"
    "                          can write, marked with a CACHEDIR.TAG; a folder holding\n"
    "                          other files and no such mark is refused; only the\n"
    "                          cache's own entries unused for 30 days are removed\n";

bool ReadMediaSettings(const ParsedArgs& parsed, MediaSettings& settings, std::string& error) {
  if (const std::string* quality = parsed.Get("media-quality")) {
    if (*quality == "standard") {
      settings.quality = MediaQuality::kStandard;
    } else if (*quality == "frugal") {
      settings.quality = MediaQuality::kFrugal;
    } else if (*quality == "original") {
      settings.quality = MediaQuality::kOriginal;
    } else {
      error = "--media-quality must be standard, frugal or original, not '" + *quality + "'";
      return false;
    }
  }
  if (const std::string* lufs = parsed.Get("loudness")) {
    char* end = nullptr;
    const double value = std::strtod(lufs->c_str(), &end);
    if (lufs->empty() || *end || !std::isfinite(value) || value < -70 || value > -5) {
      error =
          "--loudness must be a loudness in LUFS from -70 to -5, such as -16, not '" + *lufs + "'";
      return false;
    }
    settings.normalise = true;
    settings.targetLufs = value;
  }
  const std::string* cache = parsed.Get("cache");
  settings.cacheFolder = cache ? *cache : CMediaCache::DefaultFolder();
  if (settings.cacheFolder.empty()) {
    error = "--cache needs a folder";
    return false;
  }
  return true;
}

namespace {

// The peak the gain aims under: 0.5 dB below the limit, for the encoder's
// own overshoot between samples.
constexpr double kPeakLimit = -1.0;
constexpr double kEncoderOvershoot = 0.5;

int BitRateOf(MediaQuality quality) { return quality == MediaQuality::kFrugal ? 96000 : 160000; }

std::string Stem(const std::string& name) {
  const size_t dot = name.rfind('.');
  return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// What one planned file becomes.
struct Job {
  size_t file = 0;
  bool cover = false;
  std::string hash;  // of the source's content
  AudioProbe probe;
  WebReason reason = WebReason::kNone;
  bool transcode = false;
  std::string folder;  // of the source: an album is one tag in one folder
  Loudness loudness;
  double gainDb = 0;
  std::string entry;  // the cache entry published in its place, once made
  std::string extension;
  std::string error;  // why it is published as it is
  bool fromCache = false;
  bool remake = false;  // its entry was damaged: made again, not taken
};

// Runs work(0) to work(count - 1) on every core. Each worker writes at most
// two pending files at a time (an entry and its check); the pending files'
// table grows with them.
template <typename Work>
void OnEveryCore(size_t count, const Work& work) {
  const size_t cores = std::max(1u, std::thread::hardware_concurrency());
  const size_t threads = std::min(cores, count);
  std::atomic<size_t> next{0};
  auto run = [&] {
    for (size_t i; (i = next.fetch_add(1)) < count;) work(i);
  };
  std::vector<std::thread> helpers;
  for (size_t t = 1; t < threads; ++t) helpers.emplace_back(run);
  run();
  for (std::thread& helper : helpers) helper.join();
}

// What a source is, remembered by its content; the memo keeps the reason a
// file is not audio, so that every publish gives the same one.
void Probe(CMediaCache& cache, const std::string& version, const PlannedFile& file, Job& job) {
  const std::string memo = cache.EntryPath(HashText(job.hash + "probe2" + version), ".probe");
  std::vector<std::string> lines;
  if (cache.ReadMemo(memo, lines, 9)) {
    ProbeFromLines(lines, job.probe);
    return;
  }
  job.probe = ProbeAudio(file.source);
  std::string ignored;
  cache.Store(memo, ProbeText(job.probe), ignored);
}

// What the index keeps of a job: a track's probe, or a cover's web format.
std::string FactsOf(const Job& job) {
  return job.cover ? CoverFacts(job.extension) : TrackFacts(job.probe);
}

// The job's facts from the index; false when they do not read as a job of
// its kind.
bool FromFacts(const std::string& facts, Job& job) {
  return job.cover ? CoverFromFacts(facts, job.extension) : TrackFromFacts(facts, job.probe);
}

bool Measure(CMediaCache& cache, const std::string& version, const PlannedFile& file, Job& job) {
  const std::string memo = cache.EntryPath(HashText(job.hash + "loudness" + version), ".loudness");
  std::vector<std::string> lines;
  if (cache.ReadMemo(memo, lines, 3)) {
    job.loudness.integrated = std::atof(lines[0].c_str());
    job.loudness.truePeak = std::atof(lines[1].c_str());
    job.loudness.seconds = std::atof(lines[2].c_str());
    return true;
  }
  if (!MeasureLoudness(file.source, job.loudness, job.error)) return false;
  std::ostringstream text;
  text.precision(17);
  text << job.loudness.integrated << '\n'
       << job.loudness.truePeak << '\n'
       << job.loudness.seconds << '\n';
  std::string ignored;
  cache.Store(memo, text.str(), ignored);
  return true;
}

// The cover's web version in the cache, of the format the index names (a
// cover that has none: true, with nothing to publish in its place).
bool CoverFromCache(CMediaCache& cache, Job& job) {
  if (job.extension.empty()) return true;
  const std::string entry =
      cache.EntryPath(HashText(job.hash + CoverEncoderVersion()), job.extension);
  if (!cache.Use(entry)) return false;
  job.entry = entry;
  job.fromCache = true;
  return true;
}

void MakeCover(CMediaCache& cache, bool dryRun, const PlannedFile& file, Job& job) {
  const std::string key = HashText(job.hash + CoverEncoderVersion());
  for (const char* extension : {".jpg", ".webp"}) {
    const std::string entry = cache.EntryPath(key, extension);
    if (!job.remake && cache.Use(entry)) {
      job.entry = entry;
      job.extension = extension;
      job.fromCache = true;
      return;
    }
  }
  WebCover cover;
  if (!MakeWebCover(file.source, cover, job.error)) return;
  const std::string entry = cache.EntryPath(key, cover.extension);
  if (!dryRun && !cache.StoreEntry(entry, cover.bytes, job.error)) return;
  job.entry = entry;
  job.extension = cover.extension;
}

void Transcode(CMediaCache& cache, const std::string& version, const PlannedFile& file,
               const MediaSettings& settings, Job& job) {
  char gain[32];
  std::snprintf(gain, sizeof gain, "%.2f", job.gainDb);
  const std::string key =
      HashText(job.hash + " aac " + std::to_string(BitRateOf(settings.quality)) + " gain " + gain +
               " " + version);
  const std::string entry = cache.EntryPath(key, ".m4a");
  if (!job.remake && cache.Use(entry)) {
    job.entry = entry;
    job.fromCache = true;
    return;
  }
  // A dry run names the entry the publish would make, from a source that
  // decodes as the publish's would.
  if (settings.dryRun) {
    if (DecodesToTheEnd(file.source, job.error)) job.entry = entry;
    return;
  }
  // Written under a temporary name that a signal removes, renamed once whole.
  CCacheWrite pending;
  std::string reason;
  if (!pending.Create(cache, entry, reason)) {
    job.error = "cannot be written to the cache: " + reason;
    return;
  }
  if (!TranscodeToM4a(file.source, pending.temp_path(), BitRateOf(settings.quality), job.gainDb,
                      job.error)) {
    return;
  }
  if (!pending.Commit(true, reason)) {
    job.error = "cannot be written to the cache: " + reason;
    return;
  }
  job.entry = entry;
}

// One gain for the tracks of an album in one folder (a track without an
// album tag is its own album): the loudness of their joined programme,
// limited so that the loudest true peak stays under the limit.
void ChooseGains(std::vector<Job*>& tracks, double target) {
  std::map<std::pair<std::string, std::string>, std::vector<Job*>> albums;
  for (size_t i = 0; i < tracks.size(); ++i) {
    Job* job = tracks[i];
    std::string album = job->probe.album;
    if (album.empty()) album.append(1, '\n').append(std::to_string(i));
    albums[{album, job->folder}].push_back(job);
  }
  for (auto& [key, members] : albums) {
    // The programme's loudness from its tracks', gated as the meter gates
    // blocks: tracks more than 10 LU under the whole are left out.
    auto joined = [&members = members](double gate) {
      double energy = 0;
      double seconds = 0;
      for (const Job* job : members) {
        if (job->loudness.integrated <= gate) continue;
        energy += job->loudness.seconds * std::pow(10.0, job->loudness.integrated / 10);
        seconds += job->loudness.seconds;
      }
      return seconds > 0 ? 10 * std::log10(energy / seconds) : -70.0;
    };
    const double ungated = joined(-70);
    const double integrated = joined(ungated - 10);
    double peak = -120;
    for (const Job* job : members) peak = std::max(peak, job->loudness.truePeak);
    double gain = 0;
    if (integrated > -70) {
      gain = std::min(target - integrated, kPeakLimit - kEncoderOvershoot - peak);
    }
    for (Job* job : members) job->gainDb = gain;
  }
}

// Gives the plan's web versions their cache entries. One that the copy will
// read is checked first; a damaged one is made again, or, with leaveOut (it
// was made again already), left out, its source published as it is.
// Returns whether every entry was whole; if not, the plan must be made
// again. A dry run's entry to be made keeps the source, which is what it
// reads.
bool TakeEntries(CMediaCache& cache, const std::string& version, const MediaSettings& settings,
                 PublishPlan& plan, std::unordered_map<std::string, Job*>& bySource,
                 MediaOutcome& outcome, bool leaveOut) {
  std::vector<std::pair<Job*, PlannedFile>> taken;  // with the file as planned
  std::vector<PlannedFile*> files;
  for (PlannedFile& file : plan.files) {
    auto found = bySource.find(file.source);
    if (found == bySource.end()) continue;
    file.webVersion = true;
    file.webSource = file.source;
    if (settings.dryRun) {
      struct stat info {};
      if (stat(found->second->entry.c_str(), &info) != 0) continue;
      file.source = found->second->entry;
      file.info = info;
      file.found = true;
      continue;
    }
    taken.emplace_back(found->second, file);
    files.push_back(&file);
    file.source = found->second->entry;
  }
  // Reading every byte of the entries: on every core.
  OnEveryCore(files.size(), [&](size_t f) {
    PlannedFile& file = *files[f];
    file.found = cache.Check(file.source, file.destination, file.info);
  });
  std::vector<std::pair<Job*, PlannedFile>> damaged;
  for (size_t f = 0; f < files.size(); ++f) {
    if (!files[f]->found) damaged.push_back(std::move(taken[f]));
  }
  for (auto& [job, file] : damaged) --(job->fromCache ? outcome.fromCache : outcome.made);
  if (!leaveOut) {
    OnEveryCore(damaged.size(), [&](size_t d) {
      auto& [job, file] = damaged[d];
      job->remake = true;
      job->entry.clear();
      job->error.clear();
      job->fromCache = false;
      if (job->cover) {
        MakeCover(cache, false, file, *job);
      } else {
        Transcode(cache, version, file, settings, *job);
      }
    });
  }
  for (auto& [job, file] : damaged) {
    if (!leaveOut && !job->entry.empty()) {
      ++outcome.made;
      continue;
    }
    if (leaveOut) job->error = "its web version in the cache is damaged";
    if (!job->cover) --outcome.byReason[static_cast<size_t>(job->reason)];
    outcome.undecodable.push_back(file.what + " has no web version: its file " + file.source +
                                  ": " + job->error + "; published as it is");
    bySource.erase(file.source);
  }
  return damaged.empty();
}

// Lists what has no web version (and, with original, what some browser
// cannot play), counts the web versions by reason and plans the
// publication again, each web version under its source's name with its own
// extension (which also picks its rule folder), from its cache entry; once
// more when a damaged entry was made again or left out.
bool PlanWithWebVersions(CMediaCache& cache, const std::string& version,
                         const MediaSettings& settings, std::vector<Job>& jobs,
                         PublishPlanInput& input, PublishPlan& plan, MediaOutcome& outcome,
                         std::string& error) {
  const bool original = settings.quality == MediaQuality::kOriginal;
  std::unordered_map<std::string, Job*> bySource;
  for (Job& job : jobs) {
    const PlannedFile& file = plan.files[job.file];
    if (!job.error.empty()) {
      outcome.undecodable.push_back(file.what + " has no web version: its file " + file.source +
                                    ": " + job.error + "; published as it is");
    }
    if (original && job.probe.audio &&
        !PlaysInEveryBrowser(job.probe.container, job.probe.codec, job.probe.channels)) {
      outcome.notEverywhere.push_back(file.what + " (" + file.source + ", " +
                                      FormatName(job.probe) +
                                      ") does not play in every browser; published as it is");
    }
    if (job.entry.empty()) continue;
    bySource.emplace(file.source, &job);
    ++(job.fromCache ? outcome.fromCache : outcome.made);
    if (!job.cover) ++outcome.byReason[static_cast<size_t>(job.reason)];
  }
  if (bySource.empty()) return true;
  input.publishedName = [&bySource](const std::string& source, const std::string& name) {
    auto found = bySource.find(source);
    return found == bySource.end() ? std::string() : Stem(name) + found->second->extension;
  };
  bool planned = true;
  for (int round = 0; planned; ++round) {
    planned = MakePublishPlan(input, plan, error);
    if (planned && TakeEntries(cache, version, settings, plan, bySource, outcome, round > 0)) {
      break;
    }
  }
  input.publishedName = nullptr;
  return planned;
}

}  // namespace

bool PublishWebMedia(const MediaSettings& settings, PublishPlanInput& input, PublishPlan& plan,
                     MediaOutcome& outcome, std::string& error) {
  const bool original = settings.quality == MediaQuality::kOriginal;
  CMediaCache cache;
  if (settings.dryRun) {
    if (!cache.OpenToRead(settings.cacheFolder, error)) return false;
  } else {
    // Copying everything as it is needs no cache: without one, the tracks
    // are only looked at.
    if (cache.Open(settings.cacheFolder, error)) {
      // What killed publishes left goes at once; entries unused for long,
      // which takes a look at each, once a day.
      cache.RemoveAbandoned();
      PruneDaily(cache);
    } else if (original) {
      // A cache refused is not read either: the tracks are looked at anew.
      cache.OpenToRead("", error);
      error.clear();
    } else {
      return false;
    }
  }
  std::vector<Job> jobs;
  for (size_t i = 0; i < plan.files.size(); ++i) {
    const PlannedFile& file = plan.files[i];
    if (file.destination.empty() || !file.found || !S_ISREG(file.info.st_mode)) continue;
    if (original && file.cover) continue;
    Job& job = jobs.emplace_back();
    job.file = i;
    job.cover = file.cover;
  }
  if (jobs.empty()) return true;
  // FFmpeg's module is loaded only when a source must be looked at.
  const std::string version = KnownEncoderVersion(cache, error);
  if (version.empty()) return false;

  CMediaIndex index;
  index.Load(cache, cache.EntryPath(HashText("index\n" + version + "\n" + CoverEncoderVersion()),
                                    ".index"));
  CMediaProgress progress(settings.progress, jobs.size());
  // First what each source is (and the covers, which need nothing else);
  // the gains need every track's loudness before any track is encoded.
  OnEveryCore(jobs.size(), [&](size_t j) {
    Job& job = jobs[j];
    const PlannedFile& file = plan.files[job.file];
    const std::string key = CMediaIndex::KeyOf(file.source, file.info);
    std::string facts;
    const bool indexed = index.Find(key, job.hash, facts) && FromFacts(facts, job);
    if (!indexed) job.hash = cache.ContentHash(file.source, file.info);
    if (job.hash.empty()) {
      job.error = "it cannot be read";
    } else if (job.cover) {
      if (!indexed || !CoverFromCache(cache, job)) MakeCover(cache, settings.dryRun, file, job);
      if (!indexed && job.error.empty()) index.Keep(key, job.hash, FactsOf(job));
    } else {
      if (!indexed) {
        Probe(cache, version, file, job);
        index.Keep(key, job.hash, FactsOf(job));
      }
      // A file of no format FFmpeg knows is copied as before: it may be
      // anything the browser plays; one it knows but cannot read is damaged.
      if (!job.probe.audio) {
        if (job.probe.recognised) job.error = job.probe.error;
      } else if (!original) {
        job.reason = WebVersionReason(job.probe);
        job.transcode = job.reason != WebReason::kNone;
        if (job.transcode && settings.normalise) {
          job.transcode = Measure(cache, version, file, job);
        }
      }
    }
    // Without gains to choose, a track is encoded as soon as it is known:
    // no core waits for the others' probes.
    if (job.transcode && !settings.normalise) {
      job.extension = ".m4a";
      Transcode(cache, version, file, settings, job);
      job.transcode = false;
    }
    if (!job.transcode) progress.Done(job.fromCache);
  });
  std::vector<Job*> tracks;
  for (Job& job : jobs) {
    if (!job.transcode) continue;
    job.folder = FolderOf(plan.files[job.file].source);
    tracks.push_back(&job);
  }
  if (settings.normalise) ChooseGains(tracks, settings.targetLufs);
  OnEveryCore(tracks.size(), [&](size_t t) {
    Job& job = *tracks[t];
    job.extension = ".m4a";
    Transcode(cache, version, plan.files[job.file], settings, job);
    progress.Done(job.fromCache);
  });
  progress.Finish();
  // A cache that cannot keep its index still serves: the next publish
  // reads the memos again.
  std::string unsaved;
  if (!settings.dryRun) index.Save(unsaved);
  return PlanWithWebVersions(cache, version, settings, jobs, input, plan, outcome, error);
}
