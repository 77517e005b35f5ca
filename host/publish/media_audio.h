// Web versions of audio files through FFmpeg's libraries: what a source is,
// how loud it is, and its AAC-LC version in an .m4a file. The plug-in never
// links these. They live in a module beside the lumora command
// (kAudioModuleName), loaded on the first call: FFmpeg's libraries bring
// some two hundred others, which every other command would map for nothing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct AudioProbe {
  bool recognised = false;   // libavformat knows the file's format
  bool audio = false;        // a stream libavformat can read and a decoder for it
  bool lossless = false;     // the codec loses nothing (FLAC, PCM, ALAC, ...)
  std::int64_t bitRate = 0;  // bits per second, 0 when unknown
  std::string album;         // the album tag, empty without one
  std::string container;     // libavformat's name of the format ("mp3", "webm", "ogg", ...)
  std::string codec;         // libavcodec's name of the audio codec ("aac", "opus", ...)
  int channels = 0;
  std::string error;  // why the file is not audio, when it is not
};

AudioProbe ProbeAudio(const std::string& path);

struct Loudness {
  double integrated = 0;  // LUFS
  double truePeak = 0;    // dBTP
  double seconds = 0;
};

// Measures the EBU R128 integrated loudness and true peak of the whole file.
bool MeasureLoudness(const std::string& path, Loudness& loudness, std::string& error);

// Decodes path and writes it to output as AAC-LC at bitRate in an MP4
// container with its index first (playback starts before the whole file
// arrives), gain applied in dB, no pictures. Fails on any decoding error:
// a damaged source is published as it is instead.
bool TranscodeToM4a(const std::string& path, const std::string& output, int bitRate, double gainDb,
                    std::string& error);

// What the import reads through libavformat where the tag library cannot:
// the tags, the embedded picture and the length.
struct MediaTags {
  std::string title, artist, album, genre;
  int disc = 0;
  int track = 0;
  std::string picture;  // the attached picture's bytes, empty without one
  std::string pictureMime;
  double seconds = 0;
  std::string error;  // why the file is not audio, when it is not
};

// False with tags.error when the file holds no audio stream FFmpeg reads.
bool ReadMediaTags(const std::string& path, MediaTags& tags);

// Whether path decodes to its end, as a web version would read it: what a
// dry run tells of a source it does not encode.
bool DecodesToTheEnd(const std::string& path, std::string& error);

// Names the encoder and its library version: part of every cache key.
std::string AudioEncoderVersion();

constexpr const char* kAudioModuleName = "lumora-media.so";

// The module's path, beside the lumora command.
std::string AudioModulePath();

// The FFmpeg libraries the module links, by the names the loader finds
// them under (from the build): with the module, what its version depends on.
std::vector<std::string> AudioModuleLibraries();

// Whether the module is loaded; false with error when it cannot be.
bool LoadAudioModule(std::string& error);

// The module's table of the functions above.
struct AudioModule {
  AudioProbe (*probe)(const std::string& path);
  bool (*measure)(const std::string& path, Loudness& loudness, std::string& error);
  bool (*transcode)(const std::string& path, const std::string& output, int bitRate, double gainDb,
                    std::string& error);
  std::string (*version)();
  bool (*tags)(const std::string& path, MediaTags& tags);
  bool (*decodes)(const std::string& path, std::string& error);
};
