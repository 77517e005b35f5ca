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

enum class FileRead { kRead, kTooLarge, kUnusable };

// Reads a regular file whole. Opening does not block, so a FIFO or device
// under the font's name is refused rather than waited on.
FileRead ReadSmallFile(const std::string& path, std::unique_ptr<FT_Byte[]>& bytes, FT_Long& size) {
  size = 0;
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return FileRead::kUnusable;
  FileRead result = FileRead::kUnusable;
  struct stat info;
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0) {
    if (info.st_size > kReadWholeLimit) {
      result = FileRead::kTooLarge;
    } else {
      bytes.reset(new FT_Byte[static_cast<size_t>(info.st_size)]);
      off_t done = 0;
      while (done < info.st_size) {
        ssize_t n = ::read(fd, bytes.get() + done, static_cast<size_t>(info.st_size - done));
        if (n <= 0) break;
        done += n;
      }
      size = static_cast<FT_Long>(done);
      result = size > 0 ? FileRead::kRead : FileRead::kUnusable;
    }
  }
  ::close(fd);
  if (result != FileRead::kRead) bytes.reset();
  return result;
}

}  // namespace

CFreeTypeFace::CFreeTypeFace(const CString& fontFile) : lock_(FreeTypeMutex()) {
  FT_Library library = Library();
  if (library == nullptr || fontFile.IsEmpty()) return;
  std::string path = DiskPath(fontFile);
  FT_Long size = 0;
  FT_Error error = 1;
  switch (ReadSmallFile(path, bytes_, size)) {
    case FileRead::kRead:
      error = FT_New_Memory_Face(library, bytes_.get(), size, 0, &face_);
      break;
    case FileRead::kTooLarge:
      error = FT_New_Face(library, path.c_str(), 0, &face_);
      break;
    case FileRead::kUnusable:
      break;
  }
  if (error != 0) face_ = nullptr;
}

CFreeTypeFace::~CFreeTypeFace() {
  if (face_ != nullptr) FT_Done_Face(face_);
}
