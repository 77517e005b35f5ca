// What the import reads from an audio file: the few tags a track needs, the
// embedded front cover and the length. TagLib reads them; where it cannot
// open a file or reads no length, libavformat does, through the media
// module (host/publish/media_audio.h). Both stay behind this one function,
// so the rest of the import is tested on plain values.
#pragma once

#include <cstddef>
#include <string>

struct AudioTags {
  // UTF-8, trimmed; empty when the file has no such tag. A tag may hold
  // several values: the artists are joined with ", ", and the genre is the
  // first one, which the page shows as the track's mood.
  std::string title, artist, album, genre;
  int disc = 0;   // 0 when the file does not say
  int track = 0;  // 0 when the file does not say
  // The embedded picture (the front cover when the file marks one, else the
  // first), empty when there is none; mime as the file states it.
  std::string picture;
  std::string pictureMime;
  // The size of the chosen picture when it is over kMaxCoverBytes and so
  // left out, else 0.
  size_t oversizePicture = 0;
  double seconds = 0;  // the length, 0 when the file is not read as audio
  std::string why;     // why a file FFmpeg knows is not read as audio
};

enum class AudioReadResult {
  kOk,
  kNotAudio,    // no audio format this reader knows, by name or content
  kUnreadable,  // an audio file name or header, but no playable stream
  kNotRegular,  // a FIFO, device, socket or folder: never read
};

AudioReadResult ReadAudioTags(const std::string& path, AudioTags& tags);
