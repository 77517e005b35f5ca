// The plug-in's exports, resolved by the host by name. Text buffers are
// UTF-16; the text functions copy as lstrcpynW does.
#pragma once

#include "extension/corvane_extension.h"
#include "platform/export.h"
#include "platform/win_types.h"

extern "C" {
LUMORA_EXPORT CCorvaneExtension* CreateExtensionObject();
LUMORA_EXPORT void DeleteExtensionObject(CCorvaneExtension* object);
LUMORA_EXPORT unsigned int GetDescription(char16_t* buffer, unsigned int max_length);
LUMORA_EXPORT unsigned int GetToolbarText(char16_t* buffer, unsigned int max_length);
// The host owns the bitmap and frees it with DeleteBitmap (platform/bitmap.h).
LUMORA_EXPORT HBITMAP GetToolbarBitmap();
}

// The exports' types, for a host that resolves them with dlsym.
using CreateExtensionObjectFn = CCorvaneExtension* (*)();
using DeleteExtensionObjectFn = void (*)(CCorvaneExtension*);
using GetTextFn = unsigned int (*)(char16_t*, unsigned int);
using GetToolbarBitmapFn = HBITMAP (*)();
