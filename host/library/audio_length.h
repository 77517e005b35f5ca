// A published track's length, for the playlist file and the feed.
#pragma once

#include <string>

// The length of the audio file at path in whole seconds (rounded), or -1
// when its headers do not say.
int ReadAudioSeconds(const std::string& path);
