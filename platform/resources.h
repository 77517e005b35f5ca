// Module resources: files embedded into the plug-in at build time by the
// CMake function lumora_add_resource(), found by name and type or by integer
// id and type.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace lumora {

struct ResourceEntry {
  const char16_t* name;  // empty when the resource is known by id only
  int id;                // -1 when the resource is known by name only
  const char16_t* type;
  const unsigned char* data;
  const std::size_t* size;
};

// The generated table of every embedded resource.
const ResourceEntry* ResourceTable(std::size_t* count);

}  // namespace lumora

// Resource types, as texts.
inline constexpr const char16_t* RT_BITMAP_NAME = u"BITMAP";
inline constexpr const char16_t* RT_DIALOG_NAME = u"DIALOG";

// The bytes of a resource, or an empty span when the module has none. Names
// and types compare without regard to ASCII case, as resource names do.
std::span<const std::uint8_t> FindModuleResource(const char16_t* name, const char16_t* type);
std::span<const std::uint8_t> FindModuleResource(int id, const char16_t* type);
