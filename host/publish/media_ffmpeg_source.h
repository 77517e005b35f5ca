// The FFmpeg module's reading side: owners for FFmpeg's objects, a source
// opened from a file or from bytes in memory and checked before anything
// is built on it, its frames decoded one by one, and its loudness. The
// module (media_ffmpeg.cpp) and the media fuzz target share it.
#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavfilter/avfilter.h>
#include <libavformat/avformat.h>
}

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "host/publish/media_audio.h"

namespace media {

std::string Why(int code);

struct FormatCloser {
  void operator()(AVFormatContext* context) const { avformat_close_input(&context); }
};
struct CodecFreer {
  void operator()(AVCodecContext* context) const { avcodec_free_context(&context); }
};
struct FrameFreer {
  void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
struct PacketFreer {
  void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
struct GraphFreer {
  void operator()(AVFilterGraph* graph) const { avfilter_graph_free(&graph); }
};
struct IoFreer {
  void operator()(AVIOContext* io) const {
    av_freep(&io->buffer);
    avio_context_free(&io);
  }
};
using Codec = std::unique_ptr<AVCodecContext, CodecFreer>;
using Frame = std::unique_ptr<AVFrame, FrameFreer>;
using Packet = std::unique_ptr<AVPacket, PacketFreer>;

// Bytes in memory read as a file.
struct MemoryFile {
  const std::uint8_t* data = nullptr;
  std::size_t size = 0;
  std::size_t position = 0;
};

// An opened source: its container, best audio stream and that stream's
// decoder, with the rate, channels and sample format every frame must keep.
struct Source {
  // Declared first, freed last: the container reads through it.
  std::unique_ptr<MemoryFile> memory;
  std::unique_ptr<AVIOContext, IoFreer> io;
  std::unique_ptr<AVFormatContext, FormatCloser> format;
  Codec decoder;
  int stream = -1;
  bool recognised = false;  // libavformat opened it
};

// The rates and channels a web version and the loudness meter are built
// for; a stream outside them (a damaged header, a 1 Hz "recording") is
// refused before any filter or resampler sees it.
constexpr int kMinSampleRate = 1000;
constexpr int kMaxSampleRate = 768000;
constexpr int kMaxChannels = 8;

bool OpenSource(const std::string& path, Source& source, std::string& error);
bool OpenSourceInMemory(const std::uint8_t* data, std::size_t size, Source& source,
                        std::string& error);

// What the opened source is, for the publish's decisions; head is the
// file's first bytes, which tell WebM from Matroska (one demuxer reads both).
AudioProbe Describe(const Source& source, std::string_view head);

// Feeds every decoded frame of the source to use, each in the format the
// decoder was opened with; false with error on the first packet or frame
// that does not decode, a frame whose format changed, or no audio at all.
bool DecodeAll(Source& source, const std::function<bool(AVFrame*)>& use, std::string& error);

// The EBU R128 integrated loudness and true peak of the whole source.
bool MeasureSource(Source& source, Loudness& loudness, std::string& error);

}  // namespace media
