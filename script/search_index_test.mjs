// The queue's search under node alone: which tracks a query finds.
import assert from 'node:assert/strict';
import {describe, it} from 'node:test';

import {makeSearchIndex, searchWords} from './search_index.js';

const kTracks = [
  ['Jóga', 'Björk', 'Art pop'],
  ['Elegant Night', 'Léa Fournier', 'Chill'],
  ['ΣΊΣΥΦΟΣ', 'Ελένη', 'Folk'],
  ['Night\nRide', 'Two words', 'Focus'],
  ['Straße', 'Weiß', 'Night'],
];

function search(query, candidates = Int32Array.from(kTracks.keys())) {
  const index = makeSearchIndex(kTracks.length, (i) => kTracks[i]);
  while (!index.build(0)) {
  }
  return Array.from(index.matches(searchWords(query), candidates));
}

describe('queue search', () => {
  it('finds every word in any field and order, case and accents folded', () => {
    const cases = [
      ['bjork', [0]],
      ['BJÖRK joga', [0]],
      ['ELEGANT', [1]],
      ['night', [1, 3, 4]],
      ['night lea', [1]],
      ['fournier elegant', [1]],
      ['σίσυφος', [2]],
      ['strasse', [4]],
      ['  night   chill ', [1]],
      ['night ride', [3]],
      ['nightride', []],  // a line end of a title is a space, not nothing
      ['chill focus', []],
      ['zzz', []],
      ['', [0, 1, 2, 3, 4]],
    ];
    for (const [query, expected] of cases) assert.deepEqual(search(query), expected, query);
  });

  it('keeps only the candidates given, in their order', () => {
    assert.deepEqual(search('night', Int32Array.from([4, 1])), [4, 1]);
  });

  it('does not let a word span two tracks', () => {
    // "pop elegant" spans the end of track 0 and the start of track 1.
    assert.deepEqual(search('popelegant'), []);
    assert.deepEqual(search('pop\nelegant'), []);
  });

  it('builds in slices that end when the budget is spent', () => {
    const count = 5000;
    const index = makeSearchIndex(count, (i) => [`Track ${i}`, 'Artist', 'Mood']);
    let slices = 0;
    const slow = Date.now;
    let now = 0;
    Date.now = () => (now += 1);  // each look at the clock a millisecond later
    try {
      while (!index.build(2)) slices++;
    } finally {
      Date.now = slow;
    }
    assert.ok(slices > 1, `built in ${slices + 1} slices`);
    assert.deepEqual(
        Array.from(index.matches(
            searchWords('track 4999'), Int32Array.from({length: count}, (_, i) => i))),
        [4999]);
  });
});
