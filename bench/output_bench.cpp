// What the host asks for at publish time: markup, stylesheet and head script,
// for the default object and for a long playlist.
#include <benchmark/benchmark.h>

#include <string>

#include "extension/corvane_extension.h"
#include "platform/text_helpers.h"

namespace {

void Publish(benchmark::State& state, CCorvaneExtension& player) {
  // The icons come from the installed font, as at publish time.
  const std::string font = LUMORA_FONT_AWESOME_FILE;
  if (font.empty()) {
    state.SkipWithError("fontawesome-webfont.ttf is not installed");
    return;
  }
  player.SetFontLibraryFolder(u"", CString::FromUtf8(font.substr(0, font.find_last_of('/') + 1)));
  for (auto _ : state) {
    CString html = player.GetHtml(u"");
    CString css = player.GetCSS();
    CString head = player.GetHeaderHtml();
    benchmark::DoNotOptimize(html);
    benchmark::DoNotOptimize(css);
    benchmark::DoNotOptimize(head);
  }
}

void BM_PageTextsDefault(benchmark::State& state) {
  CCorvaneExtension player;
  Publish(state, player);
}
BENCHMARK(BM_PageTextsDefault)->Unit(benchmark::kMicrosecond);

void BM_PageTexts1000Tracks(benchmark::State& state) {
  CCorvaneExtension player;
  CStringArray rules;
  rules.Add(u"mp3|media");
  rules.Add(u"jpg|images");
  rules.Add(u"js|js");
  player.SetPublishFolders(rules);
  player.tracks.RemoveAll();
  for (int i = 0; i < 1000; ++i) {
    CString n = IntToString(i);
    // A local file and a URL in turn, and 50 distinct genres.
    CString media =
        i % 2 ? u"D:\\Music\\Track " + n + u".mp3" : u"https://x.example/t" + n + u".mp3";
    player.tracks.Add(media + u"|Title " + n + u" & more|Artist " + n + u"|C:\\Art\\cover" + n +
                      u".jpg|Genre " + IntToString(i % 50));
  }
  Publish(state, player);
}
BENCHMARK(BM_PageTexts1000Tracks)->Unit(benchmark::kMicrosecond);

// A site's worth: 10,000 local tracks sharing 1,000 covers, with the full
// set of rules a new project publishes by.
void BM_PageTexts10000Tracks(benchmark::State& state) {
  CCorvaneExtension player;
  CStringArray rules;
  for (const char16_t* rule :
       {u"js|js", u"mp3|media", u"ogg|media", u"wav|media", u"m4a|media", u"flac|media",
        u"aac|media", u"oga|media", u"opus|media", u"jpg|images", u"jpeg|images", u"png|images",
        u"gif|images", u"webp|images", u"svg|images"}) {
    rules.Add(rule);
  }
  player.SetPublishFolders(rules);
  player.tracks.RemoveAll();
  for (int i = 0; i < 10000; ++i) {
    player.tracks.Add(u"music/media/track" + IntToString(i) + u".mp3|Track " + IntToString(i) +
                      u"|Artist " + IntToString(i % 97) + u"|music/covers/album" +
                      IntToString(i % 1000) + u".jpg|Rock");
  }
  Publish(state, player);
}
BENCHMARK(BM_PageTexts10000Tracks)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
