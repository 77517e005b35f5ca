#include "host/publish/media_stage.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <map>
#include <mutex>
#include <sstream>
#include <thread>

#include "host/publish/media_audio.h"
#include "host/publish/media_cache.h"
#include "host/publish/media_cover.h"

const char kMediaOptionsHelp[] =
    "  --media-quality Q       web versions of lossless tracks and of tracks above\n"
    "                          320 kbps: standard (AAC-LC .m4a at about 160 kbps, the\n"
    "                          default), frugal (about 96 kbps) or original (every file\n"
    "                          copied as it is, covers too); covers are scaled to at\n"
    "                          most 512 pixels as JPEG or WebP\n"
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

// The progress line on a terminal: files done, from the cache, time left.
class CMediaProgress {
 public:
  CMediaProgress(std::FILE* out, size_t total) : out_(out), total_(total) {
    if (out_ && total_ && isatty(fileno(out_))) watcher_ = std::thread([this] { Watch(); });
  }
  ~CMediaProgress() { Finish(); }
  void Done(bool fromCache) {
    done_.fetch_add(1);
    if (fromCache) cached_.fetch_add(1);
  }
  void Finish() {
    if (!watcher_.joinable()) return;
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    wake_.notify_all();
    watcher_.join();
    std::fprintf(out_, "\r\033[K");
    std::fflush(out_);
  }

 private:
  void Watch() {
    std::unique_lock lock(mutex_);
    while (!wake_.wait_for(lock, std::chrono::milliseconds(250), [this] { return stop_; })) {
      const size_t done = done_.load();
      const size_t cached = cached_.load();
      const double elapsed =
          std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
      std::string left = "";
      // The time left from the files made so far; cache hits cost nothing.
      if (done > cached) {
        const double each = elapsed / static_cast<double>(done - cached);
        const long seconds = std::lround(each * static_cast<double>(total_ - done));
        char text[32];
        std::snprintf(text, sizeof text, ", %ld:%02ld left", seconds / 60, seconds % 60);
        left = text;
      }
      std::fprintf(out_, "\rweb versions: %zu of %zu files (%zu from the cache)%s\033[K", done,
                   total_, cached, left.c_str());
      std::fflush(out_);
    }
  }

  std::FILE* out_;
  size_t total_;
  std::atomic<size_t> done_{0};
  std::atomic<size_t> cached_{0};
  const std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stop_ = false;
  std::thread watcher_;
};

// Runs work(0) to work(count - 1) on every core. Each worker writes at most
// two pending files at a time (an entry and its check), and the pending
// files' table has room for 32.
template <typename Work>
void OnEveryCore(size_t count, const Work& work) {
  const size_t cores = std::max(1u, std::thread::hardware_concurrency());
  const size_t threads = std::min({cores, count, size_t{14}});
  std::atomic<size_t> next{0};
  auto run = [&] {
    for (size_t i; (i = next.fetch_add(1)) < count;) work(i);
  };
  std::vector<std::thread> helpers;
  for (size_t t = 1; t < threads; ++t) helpers.emplace_back(run);
  run();
  for (std::thread& helper : helpers) helper.join();
}

// What a source is, remembered by its content.
void Probe(CMediaCache& cache, const PlannedFile& file, Job& job) {
  const std::string memo =
      cache.EntryPath(HashText(job.hash + "probe" + AudioEncoderVersion()), ".probe");
  std::vector<std::string> lines;
  if (cache.ReadMemo(memo, lines, 5)) {
    job.probe.recognised = lines[0] == "1";
    job.probe.audio = lines[1] == "1";
    job.probe.lossless = lines[2] == "1";
    job.probe.bitRate = std::atoll(lines[3].c_str());
    job.probe.album = lines[4];
    if (!job.probe.audio) job.probe.error = "its audio cannot be read";
    return;
  }
  job.probe = ProbeAudio(file.source);
  std::string album = job.probe.album;
  std::replace(album.begin(), album.end(), '\n', ' ');
  std::string ignored;
  cache.Store(memo,
              std::string(job.probe.recognised ? "1\n" : "0\n") + (job.probe.audio ? "1" : "0") +
                  '\n' + (job.probe.lossless ? "1" : "0") + '\n' +
                  std::to_string(job.probe.bitRate) + '\n' + album + '\n',
              ignored);
}

bool Measure(CMediaCache& cache, const PlannedFile& file, Job& job) {
  const std::string memo =
      cache.EntryPath(HashText(job.hash + "loudness" + AudioEncoderVersion()), ".loudness");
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

void MakeCover(CMediaCache& cache, const PlannedFile& file, Job& job) {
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
  if (!cache.StoreEntry(entry, cover.bytes, job.error)) return;
  job.entry = entry;
  job.extension = cover.extension;
}

void Transcode(CMediaCache& cache, const PlannedFile& file, const MediaSettings& settings,
               Job& job) {
  char gain[32];
  std::snprintf(gain, sizeof gain, "%.2f", job.gainDb);
  const std::string key =
      HashText(job.hash + " aac " + std::to_string(BitRateOf(settings.quality)) + " gain " + gain +
               " " + AudioEncoderVersion());
  const std::string entry = cache.EntryPath(key, ".m4a");
  if (!job.remake && cache.Use(entry)) {
    job.entry = entry;
    job.fromCache = true;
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

// What a dry run tells of a source without the cache: a cover's web
// version is made in memory for its format, a track is probed; the entry
// stands for the web version that a publish would make.
void DecideWithoutCache(const PlannedFile& file, Job& job) {
  if (job.cover) {
    WebCover cover;
    if (!MakeWebCover(file.source, cover, job.error)) return;
    job.extension = cover.extension;
    job.entry = file.source;
    return;
  }
  job.probe = ProbeAudio(file.source);
  if (!job.probe.audio) {
    if (job.probe.recognised) job.error = job.probe.error;
    return;
  }
  if (job.probe.lossless || job.probe.bitRate > kCopiedBitRate) {
    job.extension = ".m4a";
    job.entry = file.source;
  }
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
// again.
bool TakeEntries(CMediaCache& cache, const MediaSettings& settings, PublishPlan& plan,
                 std::unordered_map<std::string, Job*>& bySource, MediaOutcome& outcome,
                 bool leaveOut) {
  std::vector<std::pair<Job*, PlannedFile>> taken;  // with the file as planned
  std::vector<PlannedFile*> files;
  for (PlannedFile& file : plan.files) {
    auto found = bySource.find(file.source);
    if (found == bySource.end()) continue;
    file.webVersion = true;
    if (settings.dryRun) continue;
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
      job->cover ? MakeCover(cache, file, *job) : Transcode(cache, file, settings, *job);
    });
  }
  for (auto& [job, file] : damaged) {
    if (!leaveOut && !job->entry.empty()) {
      ++outcome.made;
      continue;
    }
    if (leaveOut) job->error = "its web version in the cache is damaged";
    outcome.undecodable.push_back(file.what + " has no web version: its file " + file.source +
                                  ": " + job->error + "; published as it is");
    bySource.erase(file.source);
  }
  return damaged.empty();
}

}  // namespace

bool PublishWebMedia(const MediaSettings& settings, PublishPlanInput& input, PublishPlan& plan,
                     MediaOutcome& outcome, std::string& error) {
  if (settings.quality == MediaQuality::kOriginal) return true;
  if (!LoadAudioModule(error)) return false;
  CMediaCache cache;
  if (!settings.dryRun) {
    if (!cache.Open(settings.cacheFolder, error)) return false;
    cache.Prune();
  }

  std::vector<Job> jobs;
  for (size_t i = 0; i < plan.files.size(); ++i) {
    const PlannedFile& file = plan.files[i];
    if (file.destination.empty() || !file.found || !S_ISREG(file.info.st_mode)) continue;
    Job& job = jobs.emplace_back();
    job.file = i;
    job.cover = file.cover;
  }
  CMediaProgress progress(settings.progress, jobs.size());
  // First what each source is (and the covers, which need nothing else);
  // the gains need every track's loudness before any track is encoded.
  OnEveryCore(jobs.size(), [&](size_t j) {
    Job& job = jobs[j];
    const PlannedFile& file = plan.files[job.file];
    if (settings.dryRun) {
      DecideWithoutCache(file, job);
      progress.Done(false);
      return;
    }
    job.hash = cache.ContentHash(file.source, file.info);
    if (job.hash.empty()) {
      job.error = "it cannot be read";
    } else if (job.cover) {
      MakeCover(cache, file, job);
    } else {
      Probe(cache, file, job);
      // A file of no format FFmpeg knows is copied as before: it may be
      // anything the browser plays; one it knows but cannot read is damaged.
      if (!job.probe.audio) {
        if (job.probe.recognised) job.error = job.probe.error;
      } else {
        job.transcode = job.probe.lossless || job.probe.bitRate > kCopiedBitRate;
        if (job.transcode && settings.normalise) job.transcode = Measure(cache, file, job);
      }
    }
    if (!job.transcode) progress.Done(job.fromCache);
  });
  std::vector<Job*> tracks;
  for (Job& job : jobs) {
    if (!job.transcode) continue;
    job.folder = FolderOf(plan.files[job.file].source);
    tracks.push_back(&job);
  }
  if (settings.normalise && !settings.dryRun) ChooseGains(tracks, settings.targetLufs);
  OnEveryCore(tracks.size(), [&](size_t t) {
    Job& job = *tracks[t];
    job.extension = ".m4a";
    Transcode(cache, plan.files[job.file], settings, job);
    progress.Done(job.fromCache);
  });
  progress.Finish();

  std::unordered_map<std::string, Job*> bySource;
  for (Job& job : jobs) {
    const PlannedFile& file = plan.files[job.file];
    if (!job.error.empty()) {
      outcome.undecodable.push_back(file.what + " has no web version: its file " + file.source +
                                    ": " + job.error + "; published as it is");
    }
    if (job.entry.empty()) continue;
    bySource.emplace(file.source, &job);
    if (!settings.dryRun) ++(job.fromCache ? outcome.fromCache : outcome.made);
  }
  if (bySource.empty()) return true;

  // The plan again, each web version under its source's name with its own
  // extension (which also picks its rule folder), from its cache entry; once
  // more when a damaged entry was made again or left out.
  input.publishedName = [&bySource](const std::string& source, const std::string& name) {
    auto found = bySource.find(source);
    return found == bySource.end() ? std::string() : Stem(name) + found->second->extension;
  };
  bool planned = true;
  for (int round = 0; planned; ++round) {
    planned = MakePublishPlan(input, plan, error);
    if (planned && TakeEntries(cache, settings, plan, bySource, outcome, round > 0)) break;
  }
  input.publishedName = nullptr;
  return planned;
}
