// The FFmpeg module's encoding side: TranscodeToM4a in media_audio.h.
#pragma once

#include <string>

namespace media {

bool Transcode(const std::string& path, const std::string& output, int bitRate, double gainDb,
               std::string& error);

}  // namespace media
