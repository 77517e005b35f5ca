// The five functions the host resolves by name, with C linkage.
#include "extension/exports.h"

#include <cstring>

#include "extension/toolbar_bitmap.h"

namespace {

constexpr const char16_t* kDescription = u"Bottom player is an audio player with playlist.";
constexpr const char16_t* kToolbarText = u"Lumora";

// lstrcpynW: at most max_length - 1 characters and a terminator. The result
// is the smaller of max_length and the text's full length.
unsigned int CopyText(const char16_t* text, char16_t* buffer, unsigned int max_length) {
  unsigned int length = 0;
  while (text[length]) ++length;
  if (buffer && max_length > 0) {
    unsigned int n = length < max_length - 1 ? length : max_length - 1;
    std::memcpy(buffer, text, n * sizeof(char16_t));
    buffer[n] = 0;
  }
  return max_length < length ? max_length : length;
}

}  // namespace

extern "C" {

// The constructor allocates texts of its own; running out of memory there is
// the same failure as for the object itself, and no exception may reach a
// host that calls a C function.
CCorvaneExtension* CreateExtensionObject() {
  try {
    return new CCorvaneExtension();
  } catch (...) {
    return nullptr;
  }
}

void DeleteExtensionObject(CCorvaneExtension* object) { delete object; }

unsigned int GetDescription(char16_t* buffer, unsigned int max_length) {
  return CopyText(kDescription, buffer, max_length);
}

unsigned int GetToolbarText(char16_t* buffer, unsigned int max_length) {
  return CopyText(kToolbarText, buffer, max_length);
}

HBITMAP GetToolbarBitmap() { return LoadToolbarBitmap(); }

}  // extern "C"
