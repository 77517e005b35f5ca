#pragma once

// The plug-in is built with hidden visibility; only what the host reaches
// through dlsym, and the types it must recognise across the module boundary
// (an exception it catches), are exported.
#define LUMORA_EXPORT __attribute__((visibility("default")))
