#include "host/publish/media_audio.h"

#include <dlfcn.h>

#include <mutex>

#include "host/project/program_files.h"

namespace {

const AudioModule* g_module = nullptr;
std::string g_error;

const AudioModule& Module() {
  std::string ignored;
  LoadAudioModule(ignored);
  return *g_module;
}

}  // namespace

bool LoadAudioModule(std::string& error) {
  static std::once_flag once;
  std::call_once(once, [] {
    const std::string path = ProgramFilePath(kAudioModuleName);
    if (path.empty()) {
      g_error = std::string("cannot load ") + kAudioModuleName + ": " + kNoProgramFolder;
      return;
    }
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    using Entry = const AudioModule* (*)();
    auto entry = handle ? reinterpret_cast<Entry>(dlsym(handle, "LumoraAudioModule")) : nullptr;
    if (entry) {
      g_module = entry();
    } else {
      const char* why = dlerror();
      g_error = "cannot load " + path + ": " + (why ? why : "no entry point");
    }
  });
  error = g_error;
  return g_module != nullptr;
}

AudioProbe ProbeAudio(const std::string& path) { return Module().probe(path); }

bool MeasureLoudness(const std::string& path, Loudness& loudness, std::string& error) {
  return Module().measure(path, loudness, error);
}

bool TranscodeToM4a(const std::string& path, const std::string& output, int bitRate, double gainDb,
                    std::string& error) {
  return Module().transcode(path, output, bitRate, gainDb, error);
}

std::string AudioEncoderVersion() { return Module().version(); }
