// CArchive: a storing or loading byte stream over a memory buffer or a file,
// with the class library's standard encodings.
//
// Encodings, all numbers little-endian:
//   integer, colour, word   4 bytes.
//   string                  FF, then FE FF (the 16-bit value 0xFFFE, which marks
//                           UTF-16), then the length in code units: one byte when
//                           below 0xFF; else FF and a 16-bit length when below
//                           0xFFFE; else FF FF FF and a 32-bit length. Then the
//                           code units, two bytes each, no terminator.
//                           "All" is FF FE FF 03 41 00 6C 00 6C 00.
//   older string form       the same length prefix without FF FE FF, then one
//                           Windows-1252 byte per character. Read, never written.
//   count                   16 bits when below 0xFFFF, else FF FF and 32 bits.
//   string array            a count, then the strings in index order.
//   string map              a count, then key and value string per entry.
//
// Loading past the end raises CArchiveException (endOfFile), and so does a
// length or count that promises more bytes than are left, before anything is
// allocated for it. A count above the archive's count limit raises
// CArchiveException (badIndex), also before any allocation.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/collections.h"
#include "platform/cstring.h"
#include "platform/export.h"

class LUMORA_EXPORT CArchiveException {
 public:
  enum Cause { none = 0, generic = 1, badIndex = 5, endOfFile = 8 };
  explicit CArchiveException(Cause cause) : m_cause(cause) {}
  Cause m_cause;
};

class LUMORA_EXPORT CArchive {
 public:
  enum Mode { store = 0, load = 1 };

  // Over a memory buffer: storing appends to it, loading reads it from the
  // start. The buffer must outlive the archive.
  CArchive(std::vector<std::uint8_t>& buffer, Mode mode);
  // Loading from bytes that the caller keeps alive and unchanged; nothing is
  // copied, so a reader can walk a large file section by section.
  CArchive(const std::uint8_t* data, std::size_t size);
  // Over an open stdio file positioned where the record belongs; the archive
  // neither opens nor closes it. Loading reads to the end of the file.
  CArchive(std::FILE* file, Mode mode);
  ~CArchive();
  CArchive(const CArchive&) = delete;
  CArchive& operator=(const CArchive&) = delete;

  bool IsStoring() const { return mode_ == store; }
  bool IsLoading() const { return mode_ == load; }

  // Bytes not yet read (loading) or written so far (storing).
  std::size_t GetRemaining() const { return IsLoading() ? size_ - position_ : buffer_->size(); }
  std::size_t GetPosition() const { return position_; }

  // The most entries a loaded string array or map may have. A host sets it
  // for records from outside: every entry costs far more memory than the one
  // byte that promises it, so the byte check alone lets a small file ask for
  // gigabytes. Unlimited by default.
  void SetCountLimit(std::uint32_t limit) { count_limit_ = limit; }
  // Writes what a file archive has buffered; a no-op for a memory archive.
  void Flush();

  CArchive& operator<<(std::int32_t value);
  CArchive& operator<<(std::uint32_t value);
  CArchive& operator<<(const CString& text);
  CArchive& operator>>(std::int32_t& value);
  CArchive& operator>>(std::uint32_t& value);
  CArchive& operator>>(CString& text);

  void WriteCount(std::uint32_t count);
  std::uint32_t ReadCount();
  void WriteBytes(const void* data, std::size_t size);
  void ReadBytes(void* data, std::size_t size);

  void Store(const CStringArray& array);
  void Load(CStringArray& array);
  // Loading puts each stored entry into the map, replacing an entry with the
  // same key and keeping the others.
  void Store(const CMapStringToString& map);
  void Load(CMapStringToString& map);

 private:
  void Need(std::size_t size) const;
  std::uint32_t ReadEntryCount();
  std::uint8_t ReadByte();
  std::uint16_t ReadU16();
  std::uint32_t ReadU32();
  void WriteU16(std::uint16_t value);
  void WriteU32(std::uint32_t value);

  Mode mode_;
  std::vector<std::uint8_t> own_;                // the file's bytes, for a file archive
  std::vector<std::uint8_t>* buffer_ = nullptr;  // what is written when storing
  const std::uint8_t* data_ = nullptr;           // what is read when loading
  std::size_t size_ = 0;
  std::size_t position_ = 0;  // read position when loading
  std::uint32_t count_limit_ = 0xFFFFFFFFu;
  std::FILE* file_ = nullptr;
};
