/*
 * Passes audio work on to a module loaded with dlopen at the first need. Every operation goes
 * through Module, which triggers the one load and yields either the table of functions or the
 * reason there is none. That outcome is kept in two globals for the life of the process, so a
 * failed load is not tried again.
 */
#include "host/publish/media_audio.h"

#include <dlfcn.h>

#include <mutex>

#include "host/project/program_files.h"

namespace {

// Both are written only inside LoadAudioModule's call_once and read after it, which orders the
// threads without a lock.
const AudioModule* g_module = nullptr;
std::string g_error;

// The loaded module, or null with error.
const AudioModule* Module(std::string& error) {
  return LoadAudioModule(error) ? g_module : nullptr;
}

}  // namespace

std::string AudioModulePath() { return ProgramFilePath(kAudioModuleName); }

// Splits at ':' and drops empty pieces: "a::b" gives "a" from 0 to 1, nothing at 2, then "b" from
// 3 to 4.
std::vector<std::string> AudioModuleLibraries() {
  std::vector<std::string> libraries;
  const std::string list = LUMORA_FFMPEG_LIBRARIES;
  for (size_t start = 0; start < list.size();) {
    size_t end = list.find(':', start);
    if (end == std::string::npos) end = list.size();
    if (end > start) libraries.push_back(list.substr(start, end - start));
    start = end + 1;
  }
  return libraries;
}

// May be called from several threads: the others wait in call_once until the first has finished
// loading.
bool LoadAudioModule(std::string& error) {
  static std::once_flag once;
  std::call_once(once, [] {
    const std::string path = AudioModulePath();
    if (path.empty()) {
      g_error = std::string("cannot load ") + kAudioModuleName + ": " + kNoProgramFolder;
      return;
    }
    // Bound lazily: FFmpeg's libraries bring thousands of functions, of
    // which a publish calls a few dozen.
    void* handle = dlopen(path.c_str(), RTLD_LAZY | RTLD_LOCAL);
    using Entry = const AudioModule* (*)();
    // Without a handle dlsym is not called, so that dlerror below still tells why dlopen failed.
    // The handle is never closed, since the functions in g_module are used until the process ends.
    auto entry = handle ? reinterpret_cast<Entry>(dlsym(handle, "LumoraAudioModule")) : nullptr;
    if (entry) {
      g_module = entry();
    } else {
      const char* why = dlerror();
      g_error = "cannot load " + path + ": " + (why ? why : "no entry point");
    }
  });
  // Set on success too, where g_error is empty, so an older text in the caller's string is
  // cleared.
  error = g_error;
  return g_module != nullptr;
}

// The load error travels in the probe itself, as there is no separate error string; with the
// module loaded, its own probe is returned instead.
AudioProbe ProbeAudio(const std::string& path) {
  AudioProbe probe;
  if (const AudioModule* module = Module(probe.error)) return module->probe(path);
  return probe;
}

bool MeasureLoudness(const std::string& path, Loudness& loudness, std::string& error) {
  const AudioModule* module = Module(error);
  return module && module->measure(path, loudness, error);
}

bool TranscodeToM4a(const std::string& path, const std::string& output, int bitRate, double gainDb,
                    std::string& error) {
  const AudioModule* module = Module(error);
  return module && module->transcode(path, output, bitRate, gainDb, error);
}

// Reset first, so that nothing from an earlier file remains when the module cannot be loaded; the
// reason is then in tags.error.
bool ReadMediaTags(const std::string& path, MediaTags& tags) {
  tags = MediaTags();
  const AudioModule* module = Module(tags.error);
  return module && module->tags(path, tags);
}

bool DecodesToTheEnd(const std::string& path, std::string& error) {
  const AudioModule* module = Module(error);
  return module && module->decodes(path, error);
}

// Empty when the module cannot be loaded; the reason is dropped here, and LoadAudioModule still
// gives it.
std::string AudioEncoderVersion() {
  std::string error;
  const AudioModule* module = Module(error);
  return module ? module->version() : std::string();
}
