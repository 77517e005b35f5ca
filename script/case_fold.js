// The key of a mood: every code point replaced by its simple lowercase
// mapping followed by its simple case folding, from the same table the
// plug-in folds its chips' data-mood with, so that a chip and its tracks
// always agree whatever the alphabet. The browser's own lower-casing would
// not: it turns "İ" into two code points and a final "Σ" into "ς".
import {CASE_FOLD_RUNS} from './case_fold_table.js';

var RUN_COUNT = CASE_FOLD_RUNS.length / 4;
var firsts = null;  // each run's first code point, made on first use

function foldCodePoint(c) {
  if (!firsts) {
    firsts = new Int32Array(RUN_COUNT);
    for (var i = 0, first = 0; i < RUN_COUNT; i++) firsts[i] = first += CASE_FOLD_RUNS[i * 4];
  }
  // The last run starting at or before c is the only one that may hold it.
  var low = 0;
  var high = RUN_COUNT;
  while (low < high) {
    var middle = (low + high) >> 1;
    if (firsts[middle] <= c)
      low = middle + 1;
    else
      high = middle;
  }
  if (!low) return c;
  var run = low - 1;
  var offset = c - firsts[run];
  var stride = CASE_FOLD_RUNS[run * 4 + 2];
  if (offset % stride || offset / stride >= CASE_FOLD_RUNS[run * 4 + 1]) return c;
  return c + CASE_FOLD_RUNS[run * 4 + 3];
}

export function foldCase(text) {
  // ASCII folds as the browser lower-cases it, which is much faster.
  if (/^[\x00-\x7f]*$/.test(text)) return text.toLowerCase();
  var folded = '';
  for (var character of text)
    folded += String.fromCodePoint(foldCodePoint(character.codePointAt(0)));
  return folded;
}
