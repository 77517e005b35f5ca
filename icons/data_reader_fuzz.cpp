// libFuzzer target for the map-file reader: any bytes, read as a map file's
// bytes are, must parse to a result without a crash or a read out of bounds.
// Built only with -DLUMORA_BUILD_FUZZ=ON and clang (see icons/CMakeLists.txt).
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "icons/data_reader.h"
#include "icons/icon_map.h"
#include "platform/codepage.h"

namespace {

void Walk(CDataReader& reader, CDataNode* root) {
  // Three levels, as the map listing walks them; deeper nodes are reached by
  // the destructor.
  for (CDataNode* q = reader.FirstChild(root); q; q = reader.NextChild(root)) {
    for (CDataNode* r = reader.FirstChild(q); r; r = reader.NextChild(q)) {
      for (CDataNode* s = reader.FirstChild(r); s; s = reader.NextChild(r)) {
        (void)GlyphFromMapValue(s->GetValue() + r->GetName());
      }
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::size_t length = size;
  if (const void* nul = std::memchr(data, 0, size)) {
    length = static_cast<std::size_t>(static_cast<const std::uint8_t*>(nul) - data);
  }
  CString text = Cp1252ToString(data, length);
  CDataReader reader;
  int result = reader.ParseJson(text);
  if (result != 0 && result != -2 && result != -3) __builtin_trap();
  Walk(reader, &reader.Root());
  (void)DecodeEntities(text);
  return 0;
}
