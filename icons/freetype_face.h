// One FreeType face of a font file, open for the length of a call. FreeType
// objects are shared by the whole process through one library handle, so a
// face holds a process-wide lock for as long as it is open.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <memory>
#include <mutex>

#include "platform/cstring.h"

class CFreeTypeFace {
 public:
  // Opens face 0 of the file; a path with "\" separators is taken as "/".
  explicit CFreeTypeFace(const CString& fontFile);
  ~CFreeTypeFace();
  CFreeTypeFace(const CFreeTypeFace&) = delete;
  CFreeTypeFace& operator=(const CFreeTypeFace&) = delete;

  // Null when the file is missing, unreadable or not a font.
  FT_Face get() const { return face_; }

 private:
  std::unique_lock<std::mutex> lock_;
  std::unique_ptr<FT_Byte[]> bytes_;  // the file, for as long as the face lives
  FT_Face face_ = nullptr;
};
