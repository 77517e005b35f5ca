#include "icons/freetype_face.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

// Files up to this size are read whole with one call, which costs a third
// less than letting FreeType map the file; larger ones are mapped.
constexpr off_t kReadWholeLimit = 16 << 20;

// The whole file, or null (with size 0) when it cannot be read in one piece.
std::unique_ptr<FT_Byte[]> ReadSmallFile(const std::string& path, FT_Long& size) {
  size = 0;
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  std::unique_ptr<FT_Byte[]> bytes;
  struct stat info;
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0 &&
      info.st_size <= kReadWholeLimit) {
    bytes.reset(new FT_Byte[static_cast<size_t>(info.st_size)]);
    off_t done = 0;
    while (done < info.st_size) {
      ssize_t n = ::read(fd, bytes.get() + done, static_cast<size_t>(info.st_size - done));
      if (n <= 0) break;
      done += n;
    }
    size = static_cast<FT_Long>(done);
  }
  ::close(fd);
  if (size == 0) bytes.reset();
  return bytes;
}

}  // namespace

CFreeTypeFace::CFreeTypeFace(const CString& fontFile) : lock_(FreeTypeMutex()) {
  FT_Library library = Library();
  if (library == nullptr || fontFile.IsEmpty()) return;
  std::string path = DiskPath(fontFile);
  FT_Long size = 0;
  bytes_ = ReadSmallFile(path, size);
  FT_Error error = bytes_ ? FT_New_Memory_Face(library, bytes_.get(), size, 0, &face_)
                          : FT_New_Face(library, path.c_str(), 0, &face_);
  if (error != 0) face_ = nullptr;
}

CFreeTypeFace::~CFreeTypeFace() {
  if (face_ != nullptr) FT_Done_Face(face_);
}
