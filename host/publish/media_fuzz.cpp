// libFuzzer target for the media path: any bytes, opened as a file through
// libavformat, probed, decoded and measured as a publish does, must end in a
// result or an error, never a crash, a bad free or a read out of bounds.
// Built only with -DLUMORA_BUILD_FUZZ=ON and clang (see host/publish/CMakeLists.txt).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "host/publish/media_ffmpeg_source.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  media::Source source;
  std::string error;
  if (!media::OpenSourceInMemory(data, size, source, error)) return 0;
  const AudioProbe probe =
      media::Describe(source, std::string_view(reinterpret_cast<const char*>(data), size));
  if (probe.codec.empty()) return 0;
  Loudness loudness;
  media::MeasureSource(source, loudness, error);
  return 0;
}
