#include "extension/toolbar_bitmap.h"

// Not yet drawn: the resource and its decoder come with the bitmap itself.
HBITMAP LoadToolbarBitmap() { return nullptr; }
