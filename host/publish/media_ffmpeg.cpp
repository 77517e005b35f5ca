// The FFmpeg side of host/publish/media_audio.h, built as its own module.
#include "host/publish/media_audio.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavfilter/avfilter.h>
#include <libavfilter/buffersink.h>
#include <libavfilter/buffersrc.h>
#include <libavformat/avformat.h>
#include <libavutil/audio_fifo.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>

namespace {

std::string Why(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
}

// These deleters pass the address of their own copy of the pointer, because FFmpeg's functions
// take a pointer to it in order to set it to null.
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
using Frame = std::unique_ptr<AVFrame, FrameFreer>;
using Packet = std::unique_ptr<AVPacket, PacketFreer>;

// An opened source: its container, best audio stream and that stream's
// decoder.
struct Source {
  std::unique_ptr<AVFormatContext, FormatCloser> format;
  std::unique_ptr<AVCodecContext, CodecFreer> decoder;
  // Index into the container's streams; negative until one is chosen, and an AVERROR code when the
  // search fails.
  int stream = -1;
  bool recognised = false;  // libavformat opened it
};

// Fills source step by step: container, stream details, audio stream, decoder. After a failure
// source keeps what was reached, which lets Probe tell an unknown format from a known one without
// usable audio.
bool OpenSource(const std::string& path, Source& source, std::string& error) {
  // What goes wrong is reported with the file's name; the libraries' own
  // lines would only interleave with the progress.
  static std::once_flag quiet;
  std::call_once(quiet, [] { av_log_set_level(AV_LOG_QUIET); });
  AVFormatContext* format = nullptr;
  if (const int code = avformat_open_input(&format, path.c_str(), nullptr, nullptr); code < 0) {
    error = "not a media file libavformat reads (" + Why(code) + ")";
    return false;
  }
  // Owned only from here on: avformat_open_input frees the context itself when it fails.
  source.format.reset(format);
  source.recognised = true;
  // Reads some way into the file, since not every container states its streams' parameters in the
  // header.
  if (const int code = avformat_find_stream_info(format, nullptr); code < 0) {
    error = "its streams cannot be read (" + Why(code) + ")";
    return false;
  }
  const AVCodec* codec = nullptr;
  // Picks the stream and its decoder together. AVERROR_DECODER_NOT_FOUND means that there is audio
  // but nothing to decode it with, hence the two messages.
  source.stream = av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0);
  if (source.stream < 0 || !codec) {
    error = source.stream == AVERROR_DECODER_NOT_FOUND ? "no decoder for its audio"
                                                       : "it has no audio stream";
    return false;
  }
  source.decoder.reset(avcodec_alloc_context3(codec));
  AVCodecParameters* parameters = format->streams[source.stream]->codecpar;
  if (!source.decoder || avcodec_parameters_to_context(source.decoder.get(), parameters) < 0 ||
      avcodec_open2(source.decoder.get(), codec, nullptr) < 0) {
    error = "its decoder cannot be opened";
    return false;
  }
  // Some sources give a channel count without an arrangement. The meter and the resampler are set
  // up from this layout, so the usual one for the count is filled in: two channels become stereo.
  if (source.decoder->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC) {
    const int channels = source.decoder->ch_layout.nb_channels;
    av_channel_layout_uninit(&source.decoder->ch_layout);
    av_channel_layout_default(&source.decoder->ch_layout, channels);
  }
  return true;
}

// Feeds every decoded frame of the source to use; false with error on the
// first packet or frame that does not decode.
template <typename Use>
bool DecodeAll(Source& source, const Use& use, std::string& error) {
  // Each packet of the chosen stream goes into the decoder, and drain then takes out every frame
  // that is ready. When use returns false it must have set error itself, because drain adds no
  // text of its own.
  Packet packet(av_packet_alloc());
  Frame frame(av_frame_alloc());
  AVCodecContext* decoder = source.decoder.get();
  std::int64_t samples = 0;
  auto drain = [&]() -> bool {
    for (;;) {
      const int code = avcodec_receive_frame(decoder, frame.get());
      // Neither is an error: EAGAIN asks for another packet, and AVERROR_EOF says that the flushed
      // decoder is empty.
      if (code == AVERROR(EAGAIN) || code == AVERROR_EOF) return true;
      if (code < 0) {
        error = "it does not decode (" + Why(code) + ")";
        return false;
      }
      samples += frame->nb_samples;
      const bool ok = use(frame.get());
      // The same frame is filled again next time, so use has to copy or reference what it wants to
      // keep before it returns.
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
    // The decoder holds its own reference to what it accepted, so the packet is emptied for the
    // next read before the result is looked at.
    av_packet_unref(packet.get());
    if (sent < 0 && sent != AVERROR(EAGAIN)) {
      error = "it does not decode (" + Why(sent) + ")";
      return false;
    }
    if (!drain()) return false;
  }
  // A null packet marks the end and makes the decoder release the frames it has held back; without
  // it the tail of the audio would be lost.
  avcodec_send_packet(decoder, nullptr);
  if (!drain()) return false;
  // Without this check a stream that ends before its first frame would count as a success.
  if (samples == 0) {
    error = "it holds no decodable audio";
    return false;
  }
  return true;
}

}  // namespace

AudioProbe Probe(const std::string& path) {
  AudioProbe probe;
  Source source;
  const bool opened = OpenSource(path, source, probe.error);
  // Taken over before the early return, so that a probe that fails later still says the format was
  // known.
  probe.recognised = source.recognised;
  if (!opened) return probe;
  probe.audio = true;
  const AVCodecParameters* parameters = source.format->streams[source.stream]->codecpar;
  if (const AVCodecDescriptor* descriptor = avcodec_descriptor_get(parameters->codec_id)) {
    // A codec that can work either way carries both flags. It counts as lossy, since its id does
    // not tell which way this file was made.
    probe.lossless =
        (descriptor->props & AV_CODEC_PROP_LOSSLESS) && !(descriptor->props & AV_CODEC_PROP_LOSSY);
  }
  // The container's rate stands in when the stream gives none; it covers the other streams too, so
  // it can be higher than that of the audio.
  probe.bitRate = parameters->bit_rate > 0 ? parameters->bit_rate : source.format->bit_rate;
  const AVDictionaryEntry* album = av_dict_get(source.format->metadata, "album", nullptr, 0);
  // Some formats, Ogg among them, keep their tags on the stream and not on the container.
  if (!album) {
    album = av_dict_get(source.format->streams[source.stream]->metadata, "album", nullptr, 0);
  }
  if (album) probe.album = album->value;
  return probe;
}

// Sends the decoded audio through a graph of three filters, abuffer, ebur128 and abuffersink, and
// reads the meter's figures from the metadata of the frames that come out. The audio itself is
// dropped.
bool Measure(const std::string& path, Loudness& loudness, std::string& error) {
  Source source;
  if (!OpenSource(path, source, error)) return false;
  AVCodecContext* decoder = source.decoder.get();
  struct GraphFreer {
    void operator()(AVFilterGraph* graph) const { avfilter_graph_free(&graph); }
  };
  std::unique_ptr<AVFilterGraph, GraphFreer> graph(avfilter_graph_alloc());
  char layout[128] = {};
  av_channel_layout_describe(&decoder->ch_layout, layout, sizeof layout);
  // The graph's input must be told the exact format the decoder delivers, for instance
  // "time_base=1/44100:sample_rate=44100:sample_fmt=fltp:channel_layout=stereo".
  const std::string arguments = "time_base=1/" + std::to_string(decoder->sample_rate) +
                                ":sample_rate=" + std::to_string(decoder->sample_rate) +
                                ":sample_fmt=" + av_get_sample_fmt_name(decoder->sample_fmt) +
                                ":channel_layout=" + layout;
  AVFilterContext* input = nullptr;
  AVFilterContext* meter = nullptr;
  AVFilterContext* output = nullptr;
  if (avfilter_graph_create_filter(&input, avfilter_get_by_name("abuffer"), "in", arguments.c_str(),
                                   nullptr, graph.get()) < 0 ||
      avfilter_graph_create_filter(&meter, avfilter_get_by_name("ebur128"), "meter",
                                   "peak=true:metadata=1", nullptr, graph.get()) < 0 ||
      avfilter_graph_create_filter(&output, avfilter_get_by_name("abuffersink"), "out", nullptr,
                                   nullptr, graph.get()) < 0 ||
      avfilter_link(input, 0, meter, 0) < 0 || avfilter_link(meter, 0, output, 0) < 0 ||
      avfilter_graph_config(graph.get(), nullptr) < 0) {
    error = "the loudness meter cannot be set up";
    return false;
  }
  // These starting values stand if the meter reports nothing. The integrated figure covers all
  // audio so far, so each new one replaces the last.
  double integrated = -70;
  double peak = 0;  // linear
  std::int64_t samples = 0;
  Frame measured(av_frame_alloc());
  auto collect = [&] {
    while (av_buffersink_get_frame(output, measured.get()) >= 0) {
      for (const AVDictionaryEntry* entry = nullptr;
           (entry =
                av_dict_get(measured->metadata, "lavfi.r128.", entry, AV_DICT_IGNORE_SUFFIX));) {
        const std::string key = entry->key;
        if (key == "lavfi.r128.I") integrated = std::atof(entry->value);
        // True peaks come as one key per channel, with the channel number after this prefix; the
        // highest of all channels is kept.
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
        // With this flag the graph takes a reference of its own and leaves the frame to DecodeAll,
        // which still has to release it.
        if (av_buffersrc_add_frame_flags(input, frame, AV_BUFFERSRC_FLAG_KEEP_REF) < 0) {
          error = "the loudness meter refused a frame";
          return false;
        }
        collect();
        return true;
      },
      error);
  if (!decoded) return false;
  // A null frame ends the input, so that the collect after it picks up whatever the meter still
  // gives out.
  if (av_buffersrc_add_frame(input, nullptr) < 0) {
    error = "the loudness meter cannot be ended";
    return false;
  }
  collect();
  loudness.integrated = integrated;
  // A linear peak of 1.0 is 0 dB and 0.5 is about -6.0 dB. Silence has no finite logarithm and is
  // given as -120.
  loudness.truePeak = peak > 0 ? 20 * std::log10(peak) : -120;
  // Counted from the samples decoded, not taken from the container's stated duration: 441000
  // samples at 44100 Hz are 10 seconds.
  loudness.seconds = static_cast<double>(samples) / decoder->sample_rate;
  return true;
}

namespace {

// avformat_free_context does not close the file, so that comes first. pb is null before avio_open
// and again after Transcode has closed the file itself, and then only the context is freed.
struct OutputCloser {
  void operator()(AVFormatContext* context) const {
    if (context->pb) avio_closep(&context->pb);
    avformat_free_context(context);
  }
};
struct ResamplerFreer {
  void operator()(SwrContext* context) const { swr_free(&context); }
};
struct FifoFreer {
  void operator()(AVAudioFifo* fifo) const { av_audio_fifo_free(fifo); }
};

// AAC's own sample rates the browsers play; others are resampled to 48 kHz.
int EncoderRate(int rate) {
  // 44100 stays as it is, while 96000 is not in the list and becomes 48000.
  for (int allowed : {8000, 11025, 12000, 16000, 22050, 24000, 32000, 44100, 48000}) {
    if (rate == allowed) return rate;
  }
  return 48000;
}

}  // namespace

// DecodeAll hands frames to convert, which resamples them into a fifo; encodeFrom cuts the fifo
// into frames of the encoder's size and applies the gain; writePackets moves finished packets to
// the file. At the end the stages are flushed in the same order. After a failure a partly written
// output may remain, as nothing here removes it.
bool Transcode(const std::string& path, const std::string& output, int bitRate, double gainDb,
               std::string& error) {
  Source source;
  if (!OpenSource(path, source, error)) return false;
  AVCodecContext* decoder = source.decoder.get();

  const AVCodec* codec = avcodec_find_encoder_by_name("aac");
  if (!codec) {
    error = "FFmpeg has no AAC encoder";
    return false;
  }
  std::unique_ptr<AVCodecContext, CodecFreer> encoder(avcodec_alloc_context3(codec));
  // Planar float: each channel has its own plane of floats, which the gain loop in encodeFrom
  // relies on.
  encoder->sample_fmt = AV_SAMPLE_FMT_FLTP;
  encoder->sample_rate = EncoderRate(decoder->sample_rate);
  // Mono stays mono; anything wider than stereo is mixed down to it.
  av_channel_layout_default(&encoder->ch_layout, decoder->ch_layout.nb_channels == 1 ? 1 : 2);
  encoder->bit_rate = bitRate;
  encoder->profile = FF_PROFILE_AAC_LOW;
  encoder->time_base = AVRational{1, encoder->sample_rate};

  AVFormatContext* rawOutput = nullptr;
  if (avformat_alloc_output_context2(&rawOutput, nullptr, "ipod", output.c_str()) < 0) {
    error = "the .m4a writer cannot be set up";
    return false;
  }
  std::unique_ptr<AVFormatContext, OutputCloser> out(rawOutput);
  // Has to be set before the encoder is opened. It puts the codec's setup data in the container's
  // header, where MP4 expects it, and not in the packets.
  if (out->oformat->flags & AVFMT_GLOBALHEADER) encoder->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  if (const int code = avcodec_open2(encoder.get(), codec, nullptr); code < 0) {
    error = "the AAC encoder cannot be opened (" + Why(code) + ")";
    return false;
  }
  AVStream* stream = avformat_new_stream(out.get(), nullptr);
  // Copied only after avcodec_open2, because opening the encoder produces the setup data that the
  // stream needs.
  avcodec_parameters_from_context(stream->codecpar, encoder.get());
  stream->time_base = encoder->time_base;
  // The visible tags, without pictures: the page shows them already, but a
  // downloaded file keeps its title.
  for (const char* key : {"title", "artist", "album", "album_artist", "track", "disc", "date"}) {
    if (const AVDictionaryEntry* entry = av_dict_get(source.format->metadata, key, nullptr, 0)) {
      av_dict_set(&out->metadata, key, entry->value, 0);
    }
  }
  if (const int code = avio_open(&out->pb, output.c_str(), AVIO_FLAG_WRITE); code < 0) {
    error = "cannot write " + output + " (" + Why(code) + ")";
    return false;
  }
  AVDictionary* options = nullptr;
  // Makes the muxer move the index to the front in a second pass, which runs when the trailer is
  // written.
  av_dict_set(&options, "movflags", "+faststart", 0);
  const int header = avformat_write_header(out.get(), &options);
  // By now it holds the options the muxer did not take, and it is freed whether or not the header
  // was written.
  av_dict_free(&options);
  if (header < 0) {
    error = "cannot write " + output + " (" + Why(header) + ")";
    return false;
  }

  SwrContext* rawResampler = nullptr;
  if (swr_alloc_set_opts2(&rawResampler, &encoder->ch_layout, encoder->sample_fmt,
                          encoder->sample_rate, &decoder->ch_layout, decoder->sample_fmt,
                          decoder->sample_rate, 0, nullptr) < 0 ||
      swr_init(rawResampler) < 0) {
    // The resampler has no owner yet at this point, so it is freed by hand.
    swr_free(&rawResampler);
    error = "the resampler cannot be set up";
    return false;
  }
  std::unique_ptr<SwrContext, ResamplerFreer> resampler(rawResampler);
  const int channels = encoder->ch_layout.nb_channels;
  // Known only once the encoder is open, and 0 if it sets no fixed size.
  const int frameSize = encoder->frame_size > 0 ? encoder->frame_size : 1024;
  // The capacity is only a start: the fifo grows when a write needs more room.
  std::unique_ptr<AVAudioFifo, FifoFreer> fifo(
      av_audio_fifo_alloc(encoder->sample_fmt, channels, frameSize * 4));
  // A gain of -6 dB gives a factor of about 0.501. 0 dB gives exactly 1, and encodeFrom then skips
  // the multiplication.
  const float gain = static_cast<float>(std::pow(10.0, gainDb / 20));
  std::int64_t pts = 0;
  Packet packet(av_packet_alloc());
  Frame chunk(av_frame_alloc());

  auto writePackets = [&]() -> bool {
    for (;;) {
      const int code = avcodec_receive_packet(encoder.get(), packet.get());
      if (code == AVERROR(EAGAIN) || code == AVERROR_EOF) return true;
      if (code < 0) {
        error = "the AAC encoder failed (" + Why(code) + ")";
        return false;
      }
      // Writing the header may have given the stream another time base than the encoder's, so the
      // times are converted before the packet is written.
      av_packet_rescale_ts(packet.get(), encoder->time_base, stream->time_base);
      packet->stream_index = stream->index;
      if (const int written = av_interleaved_write_frame(out.get(), packet.get()); written < 0) {
        error = "cannot write " + output + " (" + Why(written) + ")";
        return false;
      }
    }
  };
  // Sends whole encoder frames from the fifo (and, at the end, the rest).
  auto encodeFrom = [&](bool last) -> bool {
    // With 2500 samples waiting and frames of 1024, two frames go out and 452 samples stay for the
    // next call. Only the last call sends them, since the encoder takes a short frame only at the
    // end.
    while (av_audio_fifo_size(fifo.get()) >= frameSize ||
           (last && av_audio_fifo_size(fifo.get()) > 0)) {
      const int count = std::min(frameSize, av_audio_fifo_size(fifo.get()));
      // The encoder may still hold the previous buffer, so the chunk lets go of it and gets a new
      // one instead of overwriting it.
      av_frame_unref(chunk.get());
      chunk->nb_samples = count;
      chunk->format = encoder->sample_fmt;
      chunk->sample_rate = encoder->sample_rate;
      av_channel_layout_copy(&chunk->ch_layout, &encoder->ch_layout);
      if (av_frame_get_buffer(chunk.get(), 0) < 0 ||
          av_audio_fifo_read(fifo.get(), reinterpret_cast<void**>(chunk->data), count) < count) {
        error = "out of memory";
        return false;
      }
      if (gain != 1.0f) {
        for (int c = 0; c < channels; ++c) {
          auto* samples = reinterpret_cast<float*>(chunk->data[c]);
          for (int s = 0; s < count; ++s) samples[s] *= gain;
        }
      }
      // The time base is one sample, so the timestamp is the number of samples sent before: 0,
      // 1024, 2048 and so on.
      chunk->pts = pts;
      pts += count;
      if (avcodec_send_frame(encoder.get(), chunk.get()) < 0 || !writePackets()) {
        // writePackets has set its own message by now; only a refused frame leaves error empty.
        if (error.empty()) error = "the AAC encoder refused a frame";
        return false;
      }
    }
    return true;
  };
  // Converts a decoded frame (or, with null, what the resampler holds).
  auto convert = [&](const AVFrame* frame) -> bool {
    const int inSamples = frame ? frame->nb_samples : 0;
    // An upper limit that includes samples kept from earlier calls. swr_convert returns how many
    // were really made, and only those go into the fifo.
    const int room = swr_get_out_samples(resampler.get(), inSamples);
    if (room <= 0) return true;
    uint8_t** converted = nullptr;
    if (av_samples_alloc_array_and_samples(&converted, nullptr, channels, room, encoder->sample_fmt,
                                           0) < 0) {
      error = "out of memory";
      return false;
    }
    const int made =
        swr_convert(resampler.get(), converted, room,
                    frame ? const_cast<const uint8_t**>(frame->extended_data) : nullptr, inSamples);
    const bool ok = made >= 0 && av_audio_fifo_write(
                                     fifo.get(), reinterpret_cast<void**>(converted), made) == made;
    // The samples of all channels lie in one block that starts at the first pointer, so one call
    // frees them and the next frees the array of pointers.
    av_freep(&converted[0]);
    av_freep(&converted);
    if (!ok) {
      error = "the resampler failed";
      return false;
    }
    return true;
  };

  if (!DecodeAll(
          source, [&](AVFrame* frame) { return convert(frame) && encodeFrom(false); }, error)) {
    return false;
  }
  // The resampler's remainder must be in the fifo before the short last frame is cut, and the
  // encoder may be told of the end only after that frame; in another order the end of the audio
  // would be missing.
  if (!convert(nullptr) || !encodeFrom(true)) return false;
  avcodec_send_frame(encoder.get(), nullptr);
  if (!writePackets()) return false;
  if (const int code = av_write_trailer(out.get()); code < 0) {
    error = "cannot write " + output + " (" + Why(code) + ")";
    return false;
  }
  // Closed here and not left to OutputCloser, because closing writes out buffered data and a
  // failure, such as a full disk, may show only in this result.
  if (avio_closep(&out->pb) < 0) {
    error = "cannot write " + output;
    return false;
  }
  return true;
}

std::string EncoderVersion() {
  // The identifiers are fixed at build time, while avcodec_version() asks the library in use, so a
  // libavcodec of another version changes the text even without a rebuild.
  return std::string("aac-lc/") + LIBAVCODEC_IDENT + "/" + std::to_string(avcodec_version()) + "/" +
         LIBAVFORMAT_IDENT;
}

// The module's one entry point, found by name when it is loaded.
extern "C" __attribute__((visibility("default"))) const AudioModule* LumoraAudioModule() {
  // Static, so the returned pointer stays valid while the module is loaded. The functions are
  // matched by position and must follow the order of AudioModule's fields.
  static const AudioModule module{Probe, Measure, Transcode, EncoderVersion};
  return &module;
}
