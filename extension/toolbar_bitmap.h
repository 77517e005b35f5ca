// The toolbar bitmap, resource 31932 of the module.
#pragma once

#include "platform/win_types.h"

constexpr int kToolbarBitmapId = 31932;

// Decodes the bitmap resource into a new bitmap the caller owns; null when
// the resource is missing or damaged.
HBITMAP LoadToolbarBitmap();
