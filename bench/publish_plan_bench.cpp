// Planning the publication of a 10,000-track player whose tracks share 1,000
// covers: resolving, looking at and naming every file, as a re-publication
// does before it finds that nothing changed. The files are made once in a
// temporary folder, so that every source is looked at on the disk.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "host/publish/publish_plan.h"

namespace {

namespace fs = std::filesystem;

constexpr int kTracks = 10000;
constexpr int kCovers = 1000;

struct Music {
  Music() {
    std::error_code ec;
    folder = fs::temp_directory_path(ec) / ("lumora-plan-bench-" + std::to_string(getpid()));
    fs::create_directories(folder / "music" / "media", ec);
    fs::create_directories(folder / "music" / "covers", ec);
    input.rules = {"js|js", "mp3|media", "jpg|images"};
    input.projectFolder = folder;
    input.outFolder = folder / "site";
    input.rootFolder = folder / "site";
    PlayerAssets player{"lumora1", {}};
    for (int i = 0; i < kTracks; ++i) {
      player.assets.push_back("music/media/track" + std::to_string(i) + ".mp3");
    }
    for (int i = 0; i < kTracks; ++i) {
      player.assets.push_back("music/covers/album" + std::to_string(i % kCovers) + ".jpg");
    }
    for (int i = 0; i < kTracks + kCovers; ++i) {
      const std::string& asset = player.assets[static_cast<size_t>(i < kTracks ? i : i - kCovers)];
      if (std::FILE* file = std::fopen((folder / asset).c_str(), "w")) std::fclose(file);
    }
    input.players.push_back(std::move(player));
  }
  ~Music() {
    std::error_code ec;
    fs::remove_all(folder, ec);
  }
  fs::path folder;
  PublishPlanInput input;
};

void BM_PlanPublication10000Tracks(benchmark::State& state) {
  static const Music music;
  for (auto _ : state) {
    PublishPlan plan;
    std::string error;
    if (!MakePublishPlan(music.input, plan, error)) state.SkipWithError(error.c_str());
    benchmark::DoNotOptimize(plan.files.data());
  }
}
BENCHMARK(BM_PlanPublication10000Tracks)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
