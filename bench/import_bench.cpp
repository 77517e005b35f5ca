// Importing 1,000 tagged files: 20 album folders of 50 FLAC tones, each file
// with a title, artist, genre, track number and its album's embedded cover.
// The whole command (start, plug-in load, reading, covers, one save) is the
// figure that counts; the in-process import shows what reading costs alone.
// Target: the command under 2 s.
#include <benchmark/benchmark.h>
#include <taglib/fileref.h>
#include <taglib/flacfile.h>
#include <taglib/flacpicture.h>
#include <taglib/tpropertymap.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>

#include "host/library/track_import.h"

namespace fs = std::filesystem;

namespace {

constexpr int kAlbums = 20;
constexpr int kTracksPerAlbum = 50;

void Run(const std::string& command) {
  if (std::system(command.c_str()) != 0) throw std::runtime_error("failed: " + command);
}

std::string Quote(const fs::path& path) {
  std::string quoted(1, '\'');
  quoted += path.string();
  quoted += '\'';
  return quoted;
}

// The tree is made once for every benchmark of the run and removed at exit.
class Library {
 public:
  Library()
      : root_(fs::temp_directory_path() / ("lumora-import-bench-" + std::to_string(getpid()))) {
    fs::remove_all(root_);
    fs::create_directories(root_ / "music");
    fs::path tone = root_ / "tone.flac";
    Run("sox -q -n -r 44100 -c 2 " + Quote(tone) + " synth 1 sine 440");
    std::mt19937 random(7);
    for (int a = 0; a < kAlbums; ++a) {
      fs::path album = root_ / "music" / ("Album " + std::to_string(a + 1));
      fs::create_directories(album);
      // A 40 kB cover per album, as a small JPEG would be.
      TagLib::ByteVector art("\xFF\xD8\xFF\xE0", 4);
      for (int i = 0; i < 40000; ++i) art.append(static_cast<char>(random()));
      for (int t = 0; t < kTracksPerAlbum; ++t) {
        fs::path file = album / (std::to_string(t + 1) + " Track.flac");
        fs::copy_file(tone, file);
        TagLib::FLAC::File flac(file.c_str());
        TagLib::PropertyMap tags;
        tags.replace("TITLE", TagLib::String("Track " + std::to_string(t + 1)));
        tags.replace("ARTIST", TagLib::String("Artist " + std::to_string(a + 1)));
        tags.replace("GENRE", TagLib::String(a % 2 ? "Night" : "Focus"));
        tags.replace("TRACKNUMBER", TagLib::String(std::to_string(t + 1)));
        flac.setProperties(tags);
        auto* picture = new TagLib::FLAC::Picture;
        picture->setType(TagLib::FLAC::Picture::FrontCover);
        picture->setMimeType("image/jpeg");
        picture->setData(art);
        flac.addPicture(picture);
        flac.save();
      }
    }
    blank_ = root_ / "blank.lumora";
    Run(Quote(fs::path(LUMORA_BIN)) + " new " + Quote(blank_) + " >/dev/null");
    Run(Quote(fs::path(LUMORA_BIN)) + " track " + Quote(blank_) + " remove --all >/dev/null");
  }
  ~Library() { fs::remove_all(root_); }

  // A fresh empty project with no covers folder beside it.
  fs::path FreshProject() const {
    fs::path folder = root_ / "project";
    fs::remove_all(folder);
    fs::create_directories(folder);
    fs::copy_file(blank_, folder / "p.lumora");
    return folder / "p.lumora";
  }
  fs::path Music() const { return root_ / "music"; }

 private:
  fs::path root_;
  fs::path blank_;
};

const Library& TheLibrary() {
  static Library library;
  return library;
}

void BM_ImportCommand1000Files(benchmark::State& state) {
  const Library& library = TheLibrary();
  for (auto _ : state) {
    state.PauseTiming();
    fs::path project = library.FreshProject();
    state.ResumeTiming();
    Run(Quote(fs::path(LUMORA_BIN)) + " track " + Quote(project) + " import " +
        Quote(library.Music()) + " >/dev/null");
  }
  state.counters["files"] = kAlbums * kTracksPerAlbum;
}
BENCHMARK(BM_ImportCommand1000Files)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void BM_ImportTracksInProcess1000Files(benchmark::State& state) {
  const Library& library = TheLibrary();
  size_t tracks = 0;
  for (auto _ : state) {
    state.PauseTiming();
    fs::path project = library.FreshProject();
    state.ResumeTiming();
    ImportResult result;
    std::string error;
    if (!ImportTracks({library.Music().string()}, project.string(), nullptr, result, error)) {
      state.SkipWithError(error.c_str());
    }
    tracks = result.tracks.size();
  }
  state.counters["tracks"] = static_cast<double>(tracks);
}
BENCHMARK(BM_ImportTracksInProcess1000Files)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
BENCHMARK_MAIN();
