// The module's web versions: a source decoded, resampled, its gain applied
// and encoded as AAC-LC into an .m4a file, in the steps below.
#include "host/publish/media_ffmpeg_encode.h"

extern "C" {
#include <libavutil/audio_fifo.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

#include <algorithm>
#include <cmath>
#include <memory>

#include "host/publish/media_ffmpeg_source.h"

namespace media {
namespace {

// avformat_free_context does not close the file, so that comes first. After a successful End, pb
// is already null and is not closed twice.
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
struct SamplesFreer {
  // The planes share one block that samples[0] points to, so that block goes first and the array
  // of pointers after it.
  void operator()(uint8_t** samples) const {
    av_freep(&samples[0]);
    av_freep(&samples);
  }
};
using Output = std::unique_ptr<AVFormatContext, OutputCloser>;

// AAC's own sample rates the browsers play; others are resampled to 48 kHz.
int EncoderRate(int rate) {
  // A source at 44100 Hz keeps its rate, while one at 96000 Hz is encoded at 48000.
  for (int allowed : {8000, 11025, 12000, 16000, 22050, 24000, 32000, 44100, 48000}) {
    if (rate == allowed) return rate;
  }
  return 48000;
}

// The AAC-LC encoder for the decoder's audio, set up for the output's
// header flags.
bool OpenEncoder(const AVCodecContext* decoder, int bitRate, bool globalHeader, Codec& encoder,
                 std::string& error) {
  // Asked for by name, because a lookup by codec id could return another AAC encoder with other
  // sample formats.
  const AVCodec* codec = avcodec_find_encoder_by_name("aac");
  if (!codec) {
    error = "FFmpeg has no AAC encoder";
    return false;
  }
  encoder.reset(avcodec_alloc_context3(codec));
  if (!encoder) {
    error = "out of memory";
    return false;
  }
  // Planar float, one plane for each channel: ApplyGain depends on this layout.
  encoder->sample_fmt = AV_SAMPLE_FMT_FLTP;
  encoder->sample_rate = EncoderRate(decoder->sample_rate);
  // Mono stays mono; anything wider than stereo is mixed down to it.
  av_channel_layout_default(&encoder->ch_layout, decoder->ch_layout.nb_channels == 1 ? 1 : 2);
  encoder->bit_rate = bitRate;
  encoder->profile = FF_PROFILE_AAC_LOW;
  // One tick is one sample, which lets CAacEncoder use its running sample count as the timestamp.
  encoder->time_base = AVRational{1, encoder->sample_rate};
  // MP4 keeps the AAC configuration in its header and not in the packets. The flag has to be set
  // before the encoder is opened.
  if (globalHeader) encoder->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  if (const int code = avcodec_open2(encoder.get(), codec, nullptr); code < 0) {
    error = "the AAC encoder cannot be opened (" + Why(code) + ")";
    return false;
  }
  return true;
}

// The .m4a container with its one stream and the source's visible tags,
// its header written with the index first.
class CM4aWriter {
 public:
  bool Create(const std::string& path, std::string& error) {
    path_ = path;
    AVFormatContext* raw = nullptr;
    // The muxer that libavformat calls ipod is the one that writes .m4a files.
    if (avformat_alloc_output_context2(&raw, nullptr, "ipod", path.c_str()) < 0 || !raw) {
      error = "the .m4a writer cannot be set up";
      return false;
    }
    out_.reset(raw);
    return true;
  }
  bool globalHeader() const { return out_->oformat->flags & AVFMT_GLOBALHEADER; }

  // Needs Create before it and an opened encoder, whose parameters are copied into the stream. The
  // tags have to be set before the header is written.
  bool Begin(const AVCodecContext* encoder, const AVDictionary* tags, std::string& error) {
    stream_ = avformat_new_stream(out_.get(), nullptr);
    if (!stream_ || avcodec_parameters_from_context(stream_->codecpar, encoder) < 0) {
      error = "the .m4a writer cannot be set up";
      return false;
    }
    stream_->time_base = encoder->time_base;
    // The visible tags, without pictures: the page shows them already, but
    // a downloaded file keeps its title.
    for (const char* key : {"title", "artist", "album", "album_artist", "track", "disc", "date"}) {
      if (const AVDictionaryEntry* entry = av_dict_get(tags, key, nullptr, 0)) {
        av_dict_set(&out_->metadata, key, entry->value, 0);
      }
    }
    if (const int code = avio_open(&out_->pb, path_.c_str(), AVIO_FLAG_WRITE); code < 0) {
      return Failed(code, error);
    }
    AVDictionary* options = nullptr;
    // The index is complete only at the end, so av_write_trailer moves it to the front then. Until
    // End has succeeded, the output is not a finished file.
    av_dict_set(&options, "movflags", "+faststart", 0);
    const int header = avformat_write_header(out_.get(), &options);
    // avformat_write_header leaves the options it did not use in the dictionary, which still has
    // to be freed.
    av_dict_free(&options);
    return header >= 0 || Failed(header, error);
  }

  bool Write(AVPacket* packet, AVRational from, std::string& error) {
    // Writing the header may change the stream's time base, so the timestamps are converted to the
    // one it has now.
    av_packet_rescale_ts(packet, from, stream_->time_base);
    packet->stream_index = stream_->index;
    const int written = av_interleaved_write_frame(out_.get(), packet);
    return written >= 0 || Failed(written, error);
  }

  bool End(std::string& error) {
    if (const int code = av_write_trailer(out_.get()); code < 0) return Failed(code, error);
    // Closing writes out the last buffered bytes, so an error such as a full disk may show only
    // here. The closer of Output would lose it.
    if (const int code = avio_closep(&out_->pb); code < 0) return Failed(code, error);
    return true;
  }

 private:
  bool Failed(int code, std::string& error) const {
    error = "cannot write " + path_ + " (" + Why(code) + ")";
    return false;
  }

  std::string path_;
  Output out_;
  AVStream* stream_ = nullptr;
};

// Decoded frames in, AAC packets out: the resampler to the encoder's
// format, a fifo that cuts whole encoder frames, the gain.
class CAacEncoder {
 public:
  // The gain becomes a factor of 10^(dB/20): -6 dB gives about 0.501, and 0 dB gives exactly 1,
  // which ApplyGain skips. The encoder must already be open, since opening it sets frame_size, and
  // it and the writer must outlive this object.
  CAacEncoder(AVCodecContext* encoder, CM4aWriter& writer, double gainDb)
      : encoder_(encoder),
        writer_(writer),
        gain_(static_cast<float>(std::pow(10.0, gainDb / 20))),
        channels_(encoder->ch_layout.nb_channels),
        frameSize_(encoder->frame_size > 0 ? encoder->frame_size : 1024) {}

  bool SetUp(AVCodecContext* decoder, std::string& error) {
    SwrContext* raw = nullptr;
    if (swr_alloc_set_opts2(&raw, &encoder_->ch_layout, encoder_->sample_fmt, encoder_->sample_rate,
                            &decoder->ch_layout, decoder->sample_fmt, decoder->sample_rate, 0,
                            nullptr) < 0) {
      swr_free(&raw);
      error = "the resampler cannot be set up";
      return false;
    }
    resampler_.reset(raw);
    if (swr_init(raw) < 0) {
      error = "the resampler cannot be set up";
      return false;
    }
    // Four frames is only the starting size: av_audio_fifo_write enlarges the fifo when more comes
    // in.
    fifo_.reset(av_audio_fifo_alloc(encoder_->sample_fmt, channels_, frameSize_ * 4));
    packet_.reset(av_packet_alloc());
    chunk_.reset(av_frame_alloc());
    if (!fifo_ || !packet_ || !chunk_) {
      error = "out of memory";
      return false;
    }
    return true;
  }

  // A decoded frame, converted and encoded as far as whole frames go.
  bool Add(const AVFrame* frame, std::string& error) {
    return Convert(frame, error) && EncodeFromFifo(false, error);
  }

  // What the resampler, the fifo and the encoder still hold.
  bool Finish(std::string& error) {
    // The order follows the audio: the resampler's remainder goes into the fifo, the fifo's into
    // the encoder, and the encoder's packets into the file. Another order would lose the tail.
    if (!Convert(nullptr, error) || !EncodeFromFifo(true, error)) return false;
    // A null frame tells the encoder that no more will come, so WritePackets then runs to the end
    // of the stream. Add must not be called after this.
    avcodec_send_frame(encoder_, nullptr);
    return WritePackets(error);
  }

 private:
  // Converts a decoded frame (or, with null, what the resampler holds)
  // into the fifo.
  bool Convert(const AVFrame* frame, std::string& error) {
    const int inSamples = frame ? frame->nb_samples : 0;
    // An upper bound that includes samples held back from earlier calls, so swr_convert may make
    // fewer than this.
    const int room = swr_get_out_samples(resampler_.get(), inSamples);
    if (room <= 0) return true;
    uint8_t** raw = nullptr;
    if (av_samples_alloc_array_and_samples(&raw, nullptr, channels_, room, encoder_->sample_fmt,
                                           0) < 0) {
      error = "out of memory";
      return false;
    }
    // Takes over the buffer so that each return below frees it; raw stays usable until then.
    std::unique_ptr<uint8_t*, SamplesFreer> converted(raw);
    const int made =
        swr_convert(resampler_.get(), raw, room,
                    frame ? const_cast<const uint8_t**>(frame->extended_data) : nullptr, inSamples);
    if (made < 0 || av_audio_fifo_write(fifo_.get(), reinterpret_cast<void**>(raw), made) != made) {
      error = "the resampler failed";
      return false;
    }
    return true;
  }

  // Sends whole encoder frames from the fifo (and, when last, the rest).
  bool EncodeFromFifo(bool last, std::string& error) {
    // With frames of 1024 and 2500 samples waiting, two frames go out and 452 samples stay for the
    // next call. When last is set, those 452 become a shorter final frame.
    while (av_audio_fifo_size(fifo_.get()) >= frameSize_ ||
           (last && av_audio_fifo_size(fifo_.get()) > 0)) {
      const int count = std::min(frameSize_, av_audio_fifo_size(fifo_.get()));
      // The encoder may still hold a reference to the previous buffer, so each round lets go of it
      // and gets a new one. The count, format and layout must be set before av_frame_get_buffer,
      // which sizes the buffer from them.
      av_frame_unref(chunk_.get());
      chunk_->nb_samples = count;
      chunk_->format = encoder_->sample_fmt;
      chunk_->sample_rate = encoder_->sample_rate;
      if (av_channel_layout_copy(&chunk_->ch_layout, &encoder_->ch_layout) < 0 ||
          av_frame_get_buffer(chunk_.get(), 0) < 0 ||
          av_audio_fifo_read(fifo_.get(), reinterpret_cast<void**>(chunk_->data), count) < count) {
        error = "out of memory";
        return false;
      }
      ApplyGain(count);
      // Timestamps count samples per channel: 0, 1024, 2048 and so on.
      chunk_->pts = pts_;
      pts_ += count;
      if (const int code = avcodec_send_frame(encoder_, chunk_.get()); code < 0) {
        error = "the AAC encoder refused a frame (" + Why(code) + ")";
        return false;
      }
      if (!WritePackets(error)) return false;
    }
    return true;
  }

  void ApplyGain(int count) {
    if (gain_ == 1.0f) return;
    for (int c = 0; c < channels_; ++c) {
      auto* samples = reinterpret_cast<float*>(chunk_->data[c]);
      for (int s = 0; s < count; ++s) samples[s] *= gain_;
    }
  }

  bool WritePackets(std::string& error) {
    for (;;) {
      const int code = avcodec_receive_packet(encoder_, packet_.get());
      // Neither code is an error: the first means that the encoder wants more input, the second
      // that it is drained.
      if (code == AVERROR(EAGAIN) || code == AVERROR_EOF) return true;
      if (code < 0) {
        error = "the AAC encoder failed (" + Why(code) + ")";
        return false;
      }
      const bool written = writer_.Write(packet_.get(), encoder_->time_base, error);
      // Comes before the test of written, so the packet is empty for the next round and on failure
      // too.
      av_packet_unref(packet_.get());
      if (!written) return false;
    }
  }

  AVCodecContext* encoder_;
  CM4aWriter& writer_;
  const float gain_;
  const int channels_;
  const int frameSize_;
  std::unique_ptr<SwrContext, ResamplerFreer> resampler_;
  std::unique_ptr<AVAudioFifo, FifoFreer> fifo_;
  Packet packet_;
  Frame chunk_;
  std::int64_t pts_ = 0;
};

}  // namespace

bool Transcode(const std::string& path, const std::string& output, int bitRate, double gainDb,
               std::string& error) {
  Source source;
  if (!OpenSource(path, source, error)) return false;
  CM4aWriter writer;
  Codec encoder;
  // The writer comes first because the encoder needs its header flag, and Begin comes last because
  // it copies the opened encoder's parameters.
  if (!writer.Create(output, error) ||
      !OpenEncoder(source.decoder.get(), bitRate, writer.globalHeader(), encoder, error) ||
      !writer.Begin(encoder.get(), source.format->metadata, error)) {
    return false;
  }
  // Declared after the encoder and the writer it refers to, so it is destroyed before them.
  CAacEncoder aac(encoder.get(), writer, gainDb);
  if (!aac.SetUp(source.decoder.get(), error)) return false;
  // The lambda and DecodeAll share one error string. A failure at any step skips the rest and
  // leaves at output whatever was written so far, so the caller must not use that file.
  return DecodeAll(
             source, [&](AVFrame* frame) { return aac.Add(frame, error); }, error) &&
         aac.Finish(error) && writer.End(error);
}

}  // namespace media
