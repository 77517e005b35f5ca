#include "platform/archive.h"

#include <algorithm>
#include <cstring>

#include "platform/codepage.h"

CArchive::CArchive(std::vector<std::uint8_t>& buffer, Mode mode) : mode_(mode), buffer_(&buffer) {
  if (mode == load) {
    data_ = buffer.data();
    size_ = buffer.size();
  }
}

CArchive::CArchive(const std::uint8_t* data, std::size_t size)
    : mode_(load), data_(data), size_(size) {}

CArchive::CArchive(std::FILE* file, Mode mode) : mode_(mode), buffer_(&own_), file_(file) {
  if (mode == load) {
    std::uint8_t chunk[65536];
    std::size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0)
      own_.insert(own_.end(), chunk, chunk + got);
    data_ = own_.data();
    size_ = own_.size();
  }
}

CArchive::~CArchive() {
  if (file_ && mode_ == store) Flush();
}

void CArchive::Flush() {
  if (!file_ || mode_ != store || own_.empty()) return;
  std::fwrite(own_.data(), 1, own_.size(), file_);
  std::fflush(file_);
  own_.clear();
}

void CArchive::Need(std::size_t size) const {
  if (size > size_ - position_) throw CArchiveException(CArchiveException::endOfFile);
}

std::uint8_t CArchive::ReadByte() {
  Need(1);
  return data_[position_++];
}

std::uint16_t CArchive::ReadU16() {
  Need(2);
  const std::uint8_t* p = data_ + position_;
  position_ += 2;
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

std::uint32_t CArchive::ReadU32() {
  Need(4);
  const std::uint8_t* p = data_ + position_;
  position_ += 4;
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

void CArchive::WriteU16(std::uint16_t value) {
  buffer_->push_back(static_cast<std::uint8_t>(value));
  buffer_->push_back(static_cast<std::uint8_t>(value >> 8));
}

void CArchive::WriteU32(std::uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8)
    buffer_->push_back(static_cast<std::uint8_t>(value >> shift));
}

void CArchive::WriteBytes(const void* data, std::size_t size) {
  const auto* p = static_cast<const std::uint8_t*>(data);
  buffer_->insert(buffer_->end(), p, p + size);
}

void CArchive::ReadBytes(void* data, std::size_t size) {
  Need(size);
  std::memcpy(data, data_ + position_, size);
  position_ += size;
}

CArchive& CArchive::operator<<(std::int32_t value) {
  WriteU32(static_cast<std::uint32_t>(value));
  return *this;
}

CArchive& CArchive::operator<<(std::uint32_t value) {
  WriteU32(value);
  return *this;
}

CArchive& CArchive::operator>>(std::int32_t& value) {
  value = static_cast<std::int32_t>(ReadU32());
  return *this;
}

CArchive& CArchive::operator>>(std::uint32_t& value) {
  value = ReadU32();
  return *this;
}

CArchive& CArchive::operator<<(const CString& text) {
  std::uint32_t length = static_cast<std::uint32_t>(text.GetLength());
  buffer_->push_back(0xFF);
  WriteU16(0xFFFE);
  if (length < 0xFF) {
    buffer_->push_back(static_cast<std::uint8_t>(length));
  } else if (length < 0xFFFE) {
    buffer_->push_back(0xFF);
    WriteU16(static_cast<std::uint16_t>(length));
  } else {
    buffer_->push_back(0xFF);
    WriteU16(0xFFFF);
    WriteU32(length);
  }
  // One resize for the code units: growing by the exact size per string
  // would defeat the vector's geometric growth and copy the record over and
  // over for a long playlist.
  std::size_t at = buffer_->size();
  buffer_->resize(at + 2 * static_cast<std::size_t>(length));
  std::uint8_t* p = buffer_->data() + at;
  for (char16_t c : text.view()) {
    *p++ = static_cast<std::uint8_t>(c);
    *p++ = static_cast<std::uint8_t>(c >> 8);
  }
  return *this;
}

CArchive& CArchive::operator>>(CString& text) {
  // The prefix is read as the class library reads it: a byte length, where
  // FF escapes to a 16-bit length, 0xFFFE marks a UTF-16 string (the length
  // prefix then starts over) and 0xFFFF escapes to a 32-bit length.
  bool unicode = false;
  std::uint32_t length = ReadByte();
  for (;;) {
    if (length < 0xFF) break;
    length = ReadU16();
    if (length == 0xFFFE) {
      if (unicode) break;  // a second marker: read as a plain length
      unicode = true;
      length = ReadByte();
      continue;
    }
    if (length == 0xFFFF) length = ReadU32();
    break;
  }
  std::size_t bytes = unicode ? 2 * static_cast<std::size_t>(length) : length;
  Need(bytes);
  const std::uint8_t* p = data_ + position_;
  position_ += bytes;
  if (!unicode) {
    text = Cp1252ToString(p, length);
    return *this;
  }
  std::u16string units(length, u'\0');
  for (std::uint32_t i = 0; i < length; ++i)
    units[i] = static_cast<char16_t>(p[2 * i] | (p[2 * i + 1] << 8));
  text = CString(std::move(units));
  return *this;
}

void CArchive::WriteCount(std::uint32_t count) {
  if (count < 0xFFFF) {
    WriteU16(static_cast<std::uint16_t>(count));
  } else {
    WriteU16(0xFFFF);
    WriteU32(count);
  }
}

std::uint32_t CArchive::ReadCount() {
  std::uint32_t count = ReadU16();
  if (count == 0xFFFF) count = ReadU32();
  return count;
}

std::uint32_t CArchive::ReadEntryCount() {
  std::uint32_t count = ReadCount();
  if (count > count_limit_) throw CArchiveException(CArchiveException::badIndex);
  return count;
}

void CArchive::Store(const CStringArray& array) {
  // A playlist can be most of a record: make room for it once, not by
  // doubling the buffer several times while it is written.
  std::size_t needed = 6;
  for (const CString& s : array) needed += 10 + 2 * static_cast<std::size_t>(s.GetLength());
  if (buffer_->capacity() - buffer_->size() < needed) {
    buffer_->reserve(std::max(buffer_->size() + needed, 2 * buffer_->capacity()));
  }
  WriteCount(static_cast<std::uint32_t>(array.GetSize()));
  for (const CString& s : array) *this << s;
}

void CArchive::Load(CStringArray& array) {
  std::uint32_t count = ReadEntryCount();
  // Every string takes at least one byte, so a count beyond the bytes left is
  // a damaged record; refuse it before sizing the array.
  Need(count);
  array.SetSize(static_cast<int>(count));
  for (std::uint32_t i = 0; i < count; ++i) *this >> array.ElementAt(static_cast<int>(i));
}

void CArchive::Store(const CMapStringToString& map) {
  WriteCount(static_cast<std::uint32_t>(map.GetCount()));
  CString key, value;
  for (POSITION pos = map.GetStartPosition(); pos;) {
    map.GetNextAssoc(pos, key, value);
    *this << key << value;
  }
}

void CArchive::Load(CMapStringToString& map) {
  std::uint32_t count = ReadEntryCount();
  Need(static_cast<std::size_t>(count) * 2);
  CString key, value;
  for (std::uint32_t i = 0; i < count; ++i) {
    *this >> key >> value;
    map.SetAt(key, value);
  }
}
