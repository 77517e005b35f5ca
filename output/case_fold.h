// The case folding of mood chips: the key that a chip's data-mood holds and
// that the player script computes from each track's genre with the same
// table (script/case_fold_table.js), so that the two always agree.
#pragma once

#include <cstdint>

#include "platform/cstring.h"

// One run of the table: first + k * stride maps to itself plus delta, for k
// from 0 to count - 1. Runs are ascending and do not overlap.
struct CaseFoldRun {
  char32_t first;
  uint16_t count;
  uint8_t stride;
  int32_t delta;
};

extern const CaseFoldRun caseFoldRuns[];
int CaseFoldRunCount();

// The key of one code point: its simple lowercase mapping, then its simple
// case folding (tools/gen_case_fold_tables.py gives the reasons).
char32_t FoldCodePoint(char32_t c);

// The text with every code point replaced by its key. Surrogate pairs are
// read as one code point; an unpaired surrogate stays as it is.
CString FoldCase(const CString& text);
