// libFuzzer target for the record loader: any bytes, loaded as Serialize
// loads a project record, either load or raise the archive's end-of-file
// error, without a crash or a read out of bounds. A record that loads stores
// as bytes that load and store again unchanged.
// Built only with -DLUMORA_BUILD_FUZZ=ON and clang (see extension/CMakeLists.txt).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "extension/corvane_extension.h"

namespace {

std::vector<std::uint8_t> Store(CCorvaneExtension& object) {
  std::vector<std::uint8_t> bytes;
  CArchive ar(bytes, CArchive::store);
  object.Serialize(ar);
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  CCorvaneExtension object;
  try {
    CArchive ar(data, size);
    object.Serialize(ar);
  } catch (const CArchiveException& e) {
    if (e.m_cause != CArchiveException::endOfFile) __builtin_trap();
    return 0;
  }
  std::vector<std::uint8_t> stored = Store(object);
  CCorvaneExtension again;
  CArchive ar(stored.data(), stored.size());
  again.Serialize(ar);  // an exception here ends the run as a finding
  if (ar.GetRemaining() != 0 || Store(again) != stored) __builtin_trap();
  return 0;
}
