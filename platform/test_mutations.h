// Seeded random damage to encoded bytes, for the tests that stand in for a
// decoder's fuzz target on every build: a fixed seed gives the same files on
// every run, so a failing round can be repeated by its number.
#pragma once

#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

// Inserts, removes or changes one to six bytes, each at a place from head to
// tail bytes before the end. Half of the values are ones the archive
// encodings give a meaning (FF and FE start the long forms and strings).
inline void MutateBytes(std::vector<std::uint8_t>& bytes, std::mt19937& random,
                        std::size_t head = 0, std::size_t tail = 0) {
  static constexpr std::uint8_t kInteresting[] = {0x00, 0x01, 0x7F, 0xFE, 0xFF};
  int edits = 1 + static_cast<int>(random() % 6);
  for (int e = 0; e < edits; ++e) {
    std::size_t at = head + random() % (bytes.size() - head - tail + 1);
    std::uint8_t value =
        random() % 2 ? kInteresting[random() % 5] : static_cast<std::uint8_t>(random());
    switch (random() % 3) {
      case 0:
        bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(at), value);
        break;
      case 1:
        if (at < bytes.size()) bytes.erase(bytes.begin() + static_cast<std::ptrdiff_t>(at));
        break;
      default:
        if (at < bytes.size()) bytes[at] = value;
        break;
    }
  }
}
