// libFuzzer target for the project file decoder. The input is a file without
// its checksum; the target seals it, so that mutations reach the sections
// behind the checksum instead of stopping at it. Whatever the bytes, decoding
// must return without a crash or a read out of bounds, and a project that
// decodes must encode to a file that decodes to the same project.
// Built only with -DLUMORA_BUILD_FUZZ=ON and clang (see host/project/CMakeLists.txt).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "host/project/project_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::uint8_t> bytes(data, data + size);
  std::uint32_t crc = Crc32(bytes.data(), bytes.size());
  for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(crc >> (8 * i)));
  Project project;
  std::string error;
  if (!DecodeProject(bytes, project, error)) {
    if (error.empty()) __builtin_trap();
    return 0;
  }
  Project again;
  if (!DecodeProject(EncodeProject(project), again, error)) __builtin_trap();
  if (again.page.title != project.page.title ||
      again.page.breakpoints != project.page.breakpoints ||
      again.page.publishRules != project.page.publishRules ||
      again.objects.size() != project.objects.size()) {
    __builtin_trap();
  }
  for (std::size_t i = 0; i < project.objects.size(); ++i) {
    if (again.objects[i].elementId != project.objects[i].elementId ||
        again.objects[i].record != project.objects[i].record) {
      __builtin_trap();
    }
  }
  return 0;
}
