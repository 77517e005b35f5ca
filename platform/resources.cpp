/*
 * Looks up embedded resources by name or number plus type in a linear scan of the resource table.
 * The first match wins, and no match gives an empty span.
 */
#include "platform/resources.h"

namespace {

// Folds ASCII letters only; other characters must match exactly.
char16_t Fold(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c; }

bool SameName(const char16_t* a, const char16_t* b) {
  if (!a || !b) return false;
  for (; *a && *b; ++a, ++b) {
    if (Fold(*a) != Fold(*b)) return false;
  }
  // Equal only if both strings ended together, so a prefix does not match.
  return *a == *b;
}

template <typename Match>
std::span<const std::uint8_t> FindBy(Match match) {
  std::size_t count = 0;
  const lumora::ResourceEntry* table = lumora::ResourceTable(&count);
  for (std::size_t i = 0; i < count; ++i) {
    if (match(table[i])) return {table[i].data, *table[i].size};
  }
  return {};
}

}  // namespace

std::span<const std::uint8_t> FindModuleResource(const char16_t* name, const char16_t* type) {
  return FindBy([&](const lumora::ResourceEntry& e) {
    // Skips entries without a name, which an empty requested name would otherwise match.
    return e.name[0] != 0 && SameName(e.name, name) && SameName(e.type, type);
  });
}

std::span<const std::uint8_t> FindModuleResource(int id, const char16_t* type) {
  return FindBy(
      [&](const lumora::ResourceEntry& e) { return e.id == id && SameName(e.type, type); });
}
