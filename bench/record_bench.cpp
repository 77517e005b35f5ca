// Storing and loading the project record of an object with a long playlist.
#include <benchmark/benchmark.h>

#include <vector>

#include "extension/corvane_extension.h"
#include "platform/text_helpers.h"

namespace {

constexpr int kTracks = 10000;

void FillPlaylist(CCorvaneExtension& object) {
  object.tracks.RemoveAll();
  for (int i = 0; i < kTracks; ++i) {
    CString n = IntToString(i);
    object.tracks.Add(u"C:\\Music\\Album " + n + u"\\track-" + n + u".mp3|Title " + n +
                      u"|Artist " + n + u"|https://example.org/covers/" + n + u".jpg|Night");
  }
}

void BM_StoreRecord10000Tracks(benchmark::State& state) {
  CCorvaneExtension object;
  FillPlaylist(object);
  std::size_t size = 0;
  for (auto _ : state) {
    std::vector<std::uint8_t> bytes;
    CArchive ar(bytes, CArchive::store);
    object.Serialize(ar);
    size = bytes.size();
    benchmark::DoNotOptimize(bytes.data());
  }
  state.counters["bytes"] = static_cast<double>(size);
}
BENCHMARK(BM_StoreRecord10000Tracks)->Unit(benchmark::kMillisecond);

// Each iteration loads into a new object, as the host does when it opens a
// project.
void BM_LoadRecord10000Tracks(benchmark::State& state) {
  CCorvaneExtension source;
  FillPlaylist(source);
  std::vector<std::uint8_t> bytes;
  {
    CArchive ar(bytes, CArchive::store);
    source.Serialize(ar);
  }
  for (auto _ : state) {
    CCorvaneExtension object;
    CArchive ar(bytes, CArchive::load);
    object.Serialize(ar);
    benchmark::DoNotOptimize(object.tracks.GetSize());
  }
  state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_LoadRecord10000Tracks)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
