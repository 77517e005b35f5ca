// The single-byte code page that older single-byte strings were written in:
// Windows-1252, in which every byte maps to one character and ASCII is
// unchanged.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/cstring.h"

char16_t Cp1252ToUnicode(std::uint8_t byte);
CString Cp1252ToString(const std::uint8_t* bytes, std::size_t count);
