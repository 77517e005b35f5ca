#include "host/library/audio_length.h"

#include <taglib/audioproperties.h>
#include <taglib/fileref.h>

int ReadAudioSeconds(const std::string& path) {
  // Only the headers are read: an average is accurate enough for a list.
  const TagLib::FileRef file(path.c_str(), true, TagLib::AudioProperties::Fast);
  if (file.isNull() || !file.audioProperties()) return -1;
  const int milliseconds = file.audioProperties()->lengthInMilliseconds();
  return milliseconds > 0 ? (milliseconds + 500) / 1000 : -1;
}
