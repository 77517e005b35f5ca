// The FFmpeg side of host/publish/media_audio.h, built as its own module.
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "host/publish/media_audio.h"
#include "host/publish/media_ffmpeg_encode.h"
#include "host/publish/media_ffmpeg_source.h"

namespace {

using media::Source;

// The first bytes of a file, for what the demuxer's name leaves open.
std::string Head(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::string head(64, '\0');
  file.read(head.data(), static_cast<std::streamsize>(head.size()));
  // A short file is cut to what was read, and one that cannot be opened gives an empty string.
  head.resize(static_cast<std::size_t>(file.gcount()));
  return head;
}

AudioProbe Probe(const std::string& path) {
  Source source;
  std::string error;
  if (!media::OpenSource(path, source, error)) {
    AudioProbe probe;
    // The flag is kept from the failed open, so a caller can tell a known format without usable
    // audio from an unknown file.
    probe.recognised = source.recognised;
    probe.error = error;
    return probe;
  }
  return media::Describe(source, Head(path));
}

bool Measure(const std::string& path, Loudness& loudness, std::string& error) {
  Source source;
  return media::OpenSource(path, source, error) && media::MeasureSource(source, loudness, error);
}

// A tag of the container, else of the audio stream (where Ogg keeps them).
std::string Tag(const Source& source, const char* key) {
  // With no flags, the key must match whole but in any case, so TITLE is found as title. A blank
  // tag in the container counts as found, and the stream is then not asked.
  const AVDictionaryEntry* entry = av_dict_get(source.format->metadata, key, nullptr, 0);
  if (!entry) entry = av_dict_get(source.format->streams[source.stream]->metadata, key, nullptr, 0);
  if (!entry) return {};
  std::string value = entry->value;
  const char* space = " \t\r\n";
  const std::size_t first = value.find_first_not_of(space);
  // A value of blanks alone has to end here, because substr throws when it starts at npos.
  if (first == std::string::npos) return {};
  return value.substr(first, value.find_last_not_of(space) - first + 1);
}

// "2/3" and "2" both give 2; anything else 0.
int LeadingNumber(const std::string& text) {
  // strtol stops at the slash and returns its limit on overflow. The upper bound turns that into 0
  // and keeps the cast within int.
  const long n = std::strtol(text.c_str(), nullptr, 10);
  return n > 0 && n < 100000 ? static_cast<int>(n) : 0;
}

double SecondsOf(const Source& source) {
  const AVFormatContext* format = source.format.get();
  // An unknown duration is a negative marker value, so the test for more than 0 covers it too. The
  // stream's own length counts in its time base: 441000 ticks of 1/44100 are 10 seconds.
  if (format->duration > 0) return static_cast<double>(format->duration) / AV_TIME_BASE;
  const AVStream* stream = format->streams[source.stream];
  if (stream->duration > 0)
    return static_cast<double>(stream->duration) * av_q2d(stream->time_base);
  return 0;
}

void ReadPicture(const Source& source, MediaTags& tags) {
  const AVFormatContext* format = source.format.get();
  for (unsigned i = 0; i < format->nb_streams; ++i) {
    const AVStream* stream = format->streams[i];
    if (!(stream->disposition & AV_DISPOSITION_ATTACHED_PIC) || stream->attached_pic.size <= 0) {
      continue;
    }
    const AVCodecID codec = stream->codecpar->codec_id;
    // The first attached picture wins. One of another codec is still returned, with an empty type.
    tags.pictureMime = codec == AV_CODEC_ID_PNG     ? "image/png"
                       : codec == AV_CODEC_ID_MJPEG ? "image/jpeg"
                       : codec == AV_CODEC_ID_WEBP  ? "image/webp"
                       : codec == AV_CODEC_ID_GIF   ? "image/gif"
                       : codec == AV_CODEC_ID_BMP   ? "image/bmp"
                                                    : "";
    // The bytes are copied because the packet belongs to the format context and not to tags.
    tags.picture.assign(reinterpret_cast<const char*>(stream->attached_pic.data),
                        static_cast<std::size_t>(stream->attached_pic.size));
    return;
  }
}

bool ReadTags(const std::string& path, MediaTags& tags) {
  // Clears what an earlier file left, and must come before the open, which writes its reason into
  // tags.error.
  tags = MediaTags();
  Source source;
  if (!media::OpenSource(path, source, tags.error)) return false;
  tags.title = Tag(source, "title");
  tags.artist = Tag(source, "artist");
  tags.album = Tag(source, "album");
  tags.genre = Tag(source, "genre");
  tags.track = LeadingNumber(Tag(source, "track"));
  tags.disc = LeadingNumber(Tag(source, "disc"));
  tags.seconds = SecondsOf(source);
  ReadPicture(source, tags);
  return true;
}

bool Decodes(const std::string& path, std::string& error) {
  Source source;
  // The callback drops each frame and asks for more, so only the decoder's verdict remains.
  return media::OpenSource(path, source, error) &&
         media::DecodeAll(
             source, [](AVFrame*) { return true; }, error);
}

std::string EncoderVersion() {
  // libavformat is named as well because it writes the container, so a change in either library
  // gives a different key.
  return std::string("aac-lc/") + LIBAVCODEC_IDENT + "/" + std::to_string(avcodec_version()) + "/" +
         LIBAVFORMAT_IDENT;
}

}  // namespace

// The module's one entry point, found by name when it is loaded.
extern "C" __attribute__((visibility("default"))) const AudioModule* LumoraAudioModule() {
  // The values follow the order of AudioModule's fields. The table is static, so the pointer stays
  // valid as long as the module is loaded.
  static const AudioModule module{Probe,          Measure,  media::Transcode,
                                  EncoderVersion, ReadTags, Decodes};
  return &module;
}
