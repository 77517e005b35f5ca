// A module that looks like a plug-in but lacks four of the five exports, for
// the host's loading tests.
extern "C" __attribute__((visibility("default"))) void* CreateExtensionObject() { return nullptr; }

#include <cstdio>
#include <cstdlib>

// A planted copy says that it was loaded, for the tests that lumora loads
// no plug-in but its own: its constructor runs as dlopen maps it.
__attribute__((constructor)) static void SayLoaded() {
  if (const char* mark = std::getenv("LUMORA_E2E_LOADED_MARK")) {
    if (FILE* file = std::fopen(mark, "w")) std::fclose(file);
  }
}
