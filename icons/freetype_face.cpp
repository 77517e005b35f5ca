#include "icons/freetype_face.h"

#include "platform/file_find.h"

namespace {

std::mutex& FreeTypeMutex() {
  static std::mutex mutex;
  return mutex;
}

// Created on first use and kept for the life of the process, like the other
// font services the object draws on; only ever used under the lock.
FT_Library Library() {
  static FT_Library library = [] {
    FT_Library created = nullptr;
    if (FT_Init_FreeType(&created) != 0) created = nullptr;
    return created;
  }();
  return library;
}

}  // namespace

CFreeTypeFace::CFreeTypeFace(const CString& fontFile) : lock_(FreeTypeMutex()) {
  FT_Library library = Library();
  if (library == nullptr || fontFile.IsEmpty()) return;
  if (FT_New_Face(library, DiskPath(fontFile).c_str(), 0, &face_) != 0) face_ = nullptr;
}

CFreeTypeFace::~CFreeTypeFace() {
  if (face_ != nullptr) FT_Done_Face(face_);
}
