// Decoding a project file with many player objects. The rate (bytes per
// second) stays the same as the object count grows: decoding is linear in
// the size of the file.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "host/project/project_file.h"

namespace {

// Objects of 20 KB records, about what a player with a hundred tracks stores.
std::vector<std::uint8_t> ManyObjectFile(int objects) {
  Project project;
  project.page = DefaultProjectPage();
  for (int i = 0; i < objects; ++i) {
    project.objects.push_back({CString::FromUtf8("lumora" + std::to_string(i + 1)),
                               std::vector<std::uint8_t>(20000, 0x5A)});
  }
  return EncodeProject(project);
}

void BM_DecodeProject(benchmark::State& state) {
  const std::vector<std::uint8_t> bytes = ManyObjectFile(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    Project project;
    std::string error;
    if (!DecodeProject(bytes, project, error)) state.SkipWithError(error.c_str());
    benchmark::DoNotOptimize(project.objects.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(bytes.size()));
}
BENCHMARK(BM_DecodeProject)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
