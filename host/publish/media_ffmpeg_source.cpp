/*
 * Opens an audio source through FFmpeg, from a path or from bytes in memory, and turns it into
 * decoded frames. Both open functions end in OpenStream, which picks the audio stream, opens its
 * decoder and has CheckStream refuse what is out of range. Describe, DecodeAll and MeasureSource
 * rely on those checks and need a source whose opening succeeded. MeasureSource runs DecodeAll and
 * pushes each frame through a loudness filter graph. Decoding uses up the source, so one opening
 * serves one pass, while Describe only looks at what the opening filled in.
 */
#include "host/publish/media_ffmpeg_source.h"

extern "C" {
#include <libavfilter/buffersink.h>
#include <libavfilter/buffersrc.h>
#include <libavutil/channel_layout.h>
#include <libavutil/mem.h>
}

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace media {

std::string Why(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
}

namespace {

// Hands out the next bytes and moves the position. With a 4096-byte buffer, 10000 bytes come as
// 4096, 4096 and 1808, and the call after that gives AVERROR_EOF, since returning 0 is not how a
// read callback signals the end.
int ReadMemory(void* opaque, std::uint8_t* buffer, int size) {
  auto* file = static_cast<MemoryFile*>(opaque);
  const std::size_t left = file->size - file->position;
  if (left == 0) return AVERROR_EOF;
  const std::size_t count = std::min(left, static_cast<std::size_t>(size));
  std::memcpy(buffer, file->data + file->position, count);
  file->position += count;
  return static_cast<int>(count);
}

std::int64_t SeekMemory(void* opaque, std::int64_t offset, int whence) {
  auto* file = static_cast<MemoryFile*>(opaque);
  const auto size = static_cast<std::int64_t>(file->size);
  std::int64_t to = offset;
  // AVSEEK_FORCE is a flag that may be added to whence, so it is masked off before the cases are
  // compared.
  switch (whence & ~AVSEEK_FORCE) {
    case AVSEEK_SIZE:
      return size;
    case SEEK_SET:
      break;
    case SEEK_CUR:
      to += static_cast<std::int64_t>(file->position);
      break;
    case SEEK_END:
      to += size;
      break;
    default:
      return AVERROR(EINVAL);
  }
  // Seeking to the very end is allowed and makes the next read report the end. Anything beyond is
  // refused, because ReadMemory subtracts position from size unsigned and would wrap round. With
  // 100 bytes, SEEK_END and -8 gives 92, while SEEK_END and 1 fails.
  if (to < 0 || to > size) return AVERROR(EINVAL);
  file->position = static_cast<std::size_t>(to);
  return to;
}

// The stream's rate, channels and sample format, each within what the
// meter and the resampler are built for.
bool CheckStream(const AVCodecContext* decoder, std::string& error) {
  const int rate = decoder->sample_rate;
  const int channels = decoder->ch_layout.nb_channels;
  if (rate < kMinSampleRate || rate > kMaxSampleRate) {
    error = "its sample rate of " + std::to_string(rate) + " Hz is outside " +
            std::to_string(kMinSampleRate) + " to " + std::to_string(kMaxSampleRate) + " Hz";
    return false;
  }
  if (channels < 1 || channels > kMaxChannels) {
    error = "it has " + std::to_string(channels) + " channels, not 1 to " +
            std::to_string(kMaxChannels);
    return false;
  }
  if (av_channel_layout_check(&decoder->ch_layout) != 1) {
    error = "its channel layout cannot be read";
    return false;
  }
  // SetUpMeter appends the format's name to a string, where a null name would be undefined
  // behaviour, so it is ruled out here.
  if (decoder->sample_fmt == AV_SAMPLE_FMT_NONE || !av_get_sample_fmt_name(decoder->sample_fmt)) {
    error = "its sample format is unknown";
    return false;
  }
  return true;
}

// From the opened container on: the stream, its decoder, their checks.
bool OpenStream(Source& source, std::string& error) {
  AVFormatContext* format = source.format.get();
  // Some containers carry no full stream headers; this reads ahead and decodes a little to fill in
  // the parameters used below.
  if (const int code = avformat_find_stream_info(format, nullptr); code < 0) {
    error = "its streams cannot be read (" + Why(code) + ")";
    return false;
  }
  const AVCodec* codec = nullptr;
  source.stream = av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0);
  if (source.stream < 0 || !codec) {
    error = source.stream == AVERROR_DECODER_NOT_FOUND ? "no decoder for its audio"
                                                       : "it has no audio stream";
    return false;
  }
  source.decoder.reset(avcodec_alloc_context3(codec));
  if (!source.decoder) {
    error = "out of memory";
    return false;
  }
  AVCodecParameters* parameters = format->streams[source.stream]->codecpar;
  if (avcodec_parameters_to_context(source.decoder.get(), parameters) < 0 ||
      avcodec_open2(source.decoder.get(), codec, nullptr) < 0) {
    error = "its decoder cannot be opened";
    return false;
  }
  AVCodecContext* decoder = source.decoder.get();
  if (decoder->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC) {
    // The stream gave a channel count but no order, so the default layout for that count stands
    // in, stereo for 2. The count is saved first because uninit clears the layout. This has to
    // come before CheckStream and before DecodeAll compares frames with the decoder's layout.
    const int channels = decoder->ch_layout.nb_channels;
    av_channel_layout_uninit(&decoder->ch_layout);
    av_channel_layout_default(&decoder->ch_layout, channels);
  }
  return CheckStream(decoder, error);
}

void Quiet() {
  // What goes wrong is reported with the file's name; the libraries' own
  // lines would only interleave with the progress.
  static std::once_flag quiet;
  // The log level belongs to the whole process, so one call is enough, whichever thread opens a
  // source first.
  std::call_once(quiet, [] { av_log_set_level(AV_LOG_QUIET); });
}

}  // namespace

bool OpenSource(const std::string& path, Source& source, std::string& error) {
  Quiet();
  AVFormatContext* format = nullptr;
  if (const int code = avformat_open_input(&format, path.c_str(), nullptr, nullptr); code < 0) {
    error = "not a media file libavformat reads (" + Why(code) + ")";
    return false;
  }
  source.format.reset(format);
  // Set before OpenStream, so a failure there still tells a media file without usable audio from a
  // file that is no media at all.
  source.recognised = true;
  return OpenStream(source, error);
}

// The bytes are not copied: data must stay valid for as long as source is used. The MemoryFile
// sits on the heap, so the pointer given to the I/O context stays good even if source is moved.
bool OpenSourceInMemory(const std::uint8_t* data, std::size_t size, Source& source,
                        std::string& error) {
  Quiet();
  constexpr int kBufferSize = 4096;
  source.memory = std::make_unique<MemoryFile>(MemoryFile{data, size, 0});
  auto* buffer = static_cast<std::uint8_t*>(av_malloc(kBufferSize));
  if (!buffer) {
    error = "out of memory";
    return false;
  }
  AVIOContext* io = avio_alloc_context(buffer, kBufferSize, 0, source.memory.get(), ReadMemory,
                                       nullptr, SeekMemory);
  if (!io) {
    // The buffer is still ours until the I/O context exists; from then on IoFreer releases it
    // through io->buffer, which libavformat may have replaced.
    av_free(buffer);
    error = "out of memory";
    return false;
  }
  source.io.reset(io);
  AVFormatContext* format = avformat_alloc_context();
  if (!format) {
    error = "out of memory";
    return false;
  }
  format->pb = io;
  // With this flag, closing the container leaves pb alone, so IoFreer is its only owner.
  format->flags |= AVFMT_FLAG_CUSTOM_IO;
  // avformat_open_input frees the context itself when it fails.
  if (const int code = avformat_open_input(&format, nullptr, nullptr, nullptr); code < 0) {
    error = "not a media file libavformat reads (" + Why(code) + ")";
    return false;
  }
  source.format.reset(format);
  source.recognised = true;
  return OpenStream(source, error);
}

// Sends the stream's packets to the decoder and drains it after each. The frame is lent to use for
// that call only and is released afterwards, so keeping it takes a reference of one's own. When
// use returns false the decoding stops and error is left as use set it. A second call on the same
// source would find the container at its end and report no decodable audio.
bool DecodeAll(Source& source, const std::function<bool(AVFrame*)>& use, std::string& error) {
  Packet packet(av_packet_alloc());
  Frame frame(av_frame_alloc());
  if (!packet || !frame) {
    error = "out of memory";
    return false;
  }
  AVCodecContext* decoder = source.decoder.get();
  std::int64_t samples = 0;
  auto drain = [&]() -> bool {
    for (;;) {
      const int code = avcodec_receive_frame(decoder, frame.get());
      // A packet may yield no frame, one or several. EAGAIN means the decoder wants more input and
      // EOF that it is flushed; both end the drain normally.
      if (code == AVERROR(EAGAIN) || code == AVERROR_EOF) return true;
      if (code < 0) {
        error = "it does not decode (" + Why(code) + ")";
        return false;
      }
      // The meter and the resampler were set up for the stream's format;
      // a frame in another would be read as that one.
      if (frame->sample_rate != decoder->sample_rate || frame->format != decoder->sample_fmt ||
          av_channel_layout_compare(&frame->ch_layout, &decoder->ch_layout) != 0) {
        // Only a differing layout may pass, and only with an equal channel count: six channels
        // labelled another way go on, a change from six to two stops the decoding.
        if (frame->ch_layout.nb_channels != decoder->ch_layout.nb_channels ||
            frame->sample_rate != decoder->sample_rate || frame->format != decoder->sample_fmt) {
          error = "its audio changes format part way through";
          av_frame_unref(frame.get());
          return false;
        }
        // The same channels under another name: read as the stream's.
        av_channel_layout_uninit(&frame->ch_layout);
        av_channel_layout_copy(&frame->ch_layout, &decoder->ch_layout);
      }
      samples += frame->nb_samples;
      const bool ok = use(frame.get());
      av_frame_unref(frame.get());
      if (!ok) return false;
    }
  };
  for (;;) {
    const int read = av_read_frame(source.format.get(), packet.get());
    if (read == AVERROR_EOF) break;
    if (read < 0) {
      error = "it cannot be read to the end (" + Why(read) + ")";
      return false;
    }
    if (packet->stream_index != source.stream) {
      av_packet_unref(packet.get());
      continue;
    }
    const int sent = avcodec_send_packet(decoder, packet.get());
    av_packet_unref(packet.get());
    if (sent < 0 && sent != AVERROR(EAGAIN)) {
      error = "it does not decode (" + Why(sent) + ")";
      return false;
    }
    if (!drain()) return false;
  }
  // A null packet marks the end and makes the decoder give up the frames it still holds back;
  // without it the last ones would be lost.
  avcodec_send_packet(decoder, nullptr);
  if (!drain()) return false;
  if (samples == 0) {
    error = "it holds no decodable audio";
    return false;
  }
  return true;
}

AudioProbe Describe(const Source& source, std::string_view head) {
  AudioProbe probe;
  probe.recognised = source.recognised;
  probe.audio = true;
  const AVStream* stream = source.format->streams[source.stream];
  const AVCodecParameters* parameters = stream->codecpar;
  if (const AVCodecDescriptor* descriptor = avcodec_descriptor_get(parameters->codec_id)) {
    // Codecs such as WavPack carry both properties because they can work either way; those count
    // as lossy here.
    probe.lossless =
        (descriptor->props & AV_CODEC_PROP_LOSSLESS) && !(descriptor->props & AV_CODEC_PROP_LOSSY);
  }
  // The container's rate is the fallback when the stream names none, and it covers all its streams
  // together.
  probe.bitRate = parameters->bit_rate > 0 ? parameters->bit_rate : source.format->bit_rate;
  probe.codec = avcodec_get_name(parameters->codec_id);
  probe.channels = parameters->ch_layout.nb_channels;
  // libavformat's names list the formats one demuxer reads: the first
  // says enough but for Matroska, whose EBML header names its DocType.
  const std::string_view names = source.format->iformat->name;
  // For instance "mov,mp4,m4a,3gp,3g2,mj2" becomes "mov"; without a comma the whole name is kept.
  probe.container = names.substr(0, names.find(','));
  if (probe.container == "matroska" &&
      head.find(std::string_view("\x42\x82\x84webm", 7)) != std::string_view::npos) {
    probe.container = "webm";
  }
  // Some containers, Ogg among them, keep their tags on the stream, hence the second look.
  const AVDictionaryEntry* album = av_dict_get(source.format->metadata, "album", nullptr, 0);
  if (!album) album = av_dict_get(stream->metadata, "album", nullptr, 0);
  if (album) probe.album = album->value;
  return probe;
}

namespace {

// abuffer, ebur128 and abuffersink, for the decoder's format.
struct Meter {
  // The graph owns its filters, so input and output are borrowed and end with it.
  std::unique_ptr<AVFilterGraph, GraphFreer> graph;
  AVFilterContext* input = nullptr;
  AVFilterContext* output = nullptr;
};

bool SetUpMeter(const AVCodecContext* decoder, Meter& meter) {
  meter.graph.reset(avfilter_graph_alloc());
  if (!meter.graph) return false;
  char layout[128] = {};
  if (av_channel_layout_describe(&decoder->ch_layout, layout, sizeof layout) < 0) return false;
  // Stereo planar float at 48000 Hz gives
  // "time_base=1/48000:sample_rate=48000:sample_fmt=fltp:channel_layout=stereo".
  const std::string arguments = "time_base=1/" + std::to_string(decoder->sample_rate) +
                                ":sample_rate=" + std::to_string(decoder->sample_rate) +
                                ":sample_fmt=" + av_get_sample_fmt_name(decoder->sample_fmt) +
                                ":channel_layout=" + layout;
  AVFilterContext* loudness = nullptr;
  AVFilterGraph* graph = meter.graph.get();
  // Filters must exist before they are linked, and be linked before the graph is configured. The
  // chain stops at the first failure, and the graph's owner frees what was made.
  return avfilter_graph_create_filter(&meter.input, avfilter_get_by_name("abuffer"), "in",
                                      arguments.c_str(), nullptr, graph) >= 0 &&
         avfilter_graph_create_filter(&loudness, avfilter_get_by_name("ebur128"), "meter",
                                      "peak=true:metadata=1", nullptr, graph) >= 0 &&
         avfilter_graph_create_filter(&meter.output, avfilter_get_by_name("abuffersink"), "out",
                                      nullptr, nullptr, graph) >= 0 &&
         avfilter_link(meter.input, 0, loudness, 0) >= 0 &&
         avfilter_link(loudness, 0, meter.output, 0) >= 0 &&
         avfilter_graph_config(graph, nullptr) >= 0;
}

}  // namespace

bool MeasureSource(Source& source, Loudness& loudness, std::string& error) {
  const AVCodecContext* decoder = source.decoder.get();
  Meter meter;
  Frame measured(av_frame_alloc());
  if (!measured || !SetUpMeter(decoder, meter)) {
    error = "the loudness meter cannot be set up";
    return false;
  }
  double integrated = -70;
  double peak = 0;  // linear
  std::int64_t samples = 0;
  // Empties the sink after every push so frames do not pile up in it. The integrated value is a
  // running one, so the last read stands; the peak is the highest over all channels and frames.
  auto collect = [&] {
    while (av_buffersink_get_frame(meter.output, measured.get()) >= 0) {
      for (const AVDictionaryEntry* entry = nullptr;
           (entry =
                av_dict_get(measured->metadata, "lavfi.r128.", entry, AV_DICT_IGNORE_SUFFIX));) {
        const std::string key = entry->key;
        if (key == "lavfi.r128.I") integrated = std::atof(entry->value);
        if (key.rfind("lavfi.r128.true_peaks_ch", 0) == 0) {
          peak = std::max(peak, std::atof(entry->value));
        }
      }
      av_frame_unref(measured.get());
    }
  };
  const bool decoded = DecodeAll(
      source,
      [&](AVFrame* frame) {
        samples += frame->nb_samples;
        // KEEP_REF makes the graph take its own reference, leaving the frame for DecodeAll to
        // release.
        if (av_buffersrc_add_frame_flags(meter.input, frame, AV_BUFFERSRC_FLAG_KEEP_REF) < 0) {
          error = "the loudness meter refused a frame";
          return false;
        }
        collect();
        return true;
      },
      error);
  if (!decoded) return false;
  // A null frame ends the input, so the meter passes on what it still buffers for the last
  // collect.
  if (av_buffersrc_add_frame(meter.input, nullptr) < 0) {
    error = "the loudness meter cannot be ended";
    return false;
  }
  collect();
  loudness.integrated = std::isfinite(integrated) ? integrated : -70;
  // A linear peak of 1.0 gives 0 dB and 0.5 about -6; silence gets -120 because the logarithm of 0
  // is not finite.
  loudness.truePeak = peak > 0 && std::isfinite(peak) ? 20 * std::log10(peak) : -120;
  // Samples are counted per channel: 96000 at 48000 Hz are 2 seconds, mono or stereo.
  loudness.seconds = static_cast<double>(samples) / decoder->sample_rate;
  return true;
}

}  // namespace media
