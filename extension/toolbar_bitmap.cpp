/*
 * Feeds the resource lookup straight into the decoder, with no check between.
 */
#include "extension/toolbar_bitmap.h"

#include "platform/bitmap.h"
#include "platform/resources.h"

HBITMAP LoadToolbarBitmap() {
  return DecodeBitmap24(FindModuleResource(kToolbarBitmapId, RT_BITMAP_NAME));
}
