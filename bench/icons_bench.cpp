// GetIconSVG for each of the player's eight default icons. Every call opens
// the font file anew, as publishing does.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "extension/corvane_extension.h"

namespace {

// The benchmark argument is an index into this array, so the array and the range registered below
// must change together: eight names, arguments 0 to 7.
const char16_t* const kDefaultIcons[] = {u"play",   u"pause",  u"step-backward", u"step-forward",
                                         u"random", u"repeat", u"volume-up",     u"volume-off"};

void BM_GetIconSVG(benchmark::State& state) {
  std::string fontFile = LUMORA_FONT_AWESOME_FILE;
  if (fontFile.empty()) {
    state.SkipWithError("fontawesome-webfont.ttf is not installed");
    return;
  }
  CCorvaneExtension object;
  std::string folder = std::filesystem::path(fontFile).parent_path().string() + "/";
  object.SetFontLibraryFolder(u"", CString::FromUtf8(folder));
  const char16_t* name = kDefaultIcons[state.range(0)];
  state.SetLabel(CString(name).ToUtf8());
  size_t length = 0;
  for (auto _ : state) {
    CString svg = object.GetIconSVG(name);
    length = static_cast<size_t>(svg.GetLength());
    benchmark::DoNotOptimize(svg);
  }
  // Only the last iteration's length is looked at, outside the timed loop. Without this test an
  // icon that gave no path data would be reported as an ordinary timing.
  if (length == 0) state.SkipWithError("empty path data");
}
BENCHMARK(BM_GetIconSVG)->DenseRange(0, 7)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
