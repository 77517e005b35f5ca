// Links to a track at a time, under node alone.
import assert from 'node:assert/strict';
import {describe, it} from 'node:test';

import {formatLinkTime, parseLinkTime, readTrackLink, trackLinkAddress} from './track_link.js';

describe('track links', () => {
  it('reads a link to one of its tracks and nothing else', () => {
    const cases = [
      ['#lumora1=3@95', {index: 2, seconds: 95}],
      ['#lumora1=3@1:35', {index: 2, seconds: 95}],
      ['#lumora1=3@1:02:05', {index: 2, seconds: 3725}],
      ['#lumora1=3@12.5', {index: 2, seconds: 12.5}],
      ['#lumora1=10', {index: 9, seconds: 0}],
      ['#other=1@5&lumora1=2@0:07', {index: 1, seconds: 7}],
      ['lumora1=1@0', {index: 0, seconds: 0}],
      ['#lumora1=11@5', null],  // past the last row
      ['#lumora1=0@5', null],
      ['#lumora1=-1@5', null],
      ['#lumora1=2@1:75', null],  // seconds over 59 after minutes
      ['#lumora1=2@abc', null],
      ['#lumora1=2@', null],
      ['#lumora1=2@1:2:3:4', null],
      ['#lumora1=2x', null],
      ['#lumora10=2@5', null],  // another player's
      ['#top', null],
      ['', null],
      ['#lumora1=%E0%A4%A', null],  // a malformed escape
    ];
    for (const [fragment, expected] of cases) {
      assert.deepEqual(readTrackLink(fragment, 'lumora1', 10), expected, fragment);
    }
  });

  it('writes the time as the player shows it and reads it back', () => {
    for (const [seconds, text] of [[0, '0:00'], [95.9, '1:35'], [3725, '1:02:05'], [-3, '0:00']]) {
      assert.equal(formatLinkTime(seconds), text);
      assert.equal(parseLinkTime(text), Math.max(0, Math.floor(seconds)));
    }
  });

  it('puts the link in place of the address fragment', () => {
    assert.equal(
        trackLinkAddress('https://example.org/m/?a=1#top', 'lumora1', 4, 65),
        'https://example.org/m/?a=1#lumora1=5@1:05');
    const link = trackLinkAddress('https://example.org/', 'lumora1', 0, 3);
    assert.deepEqual(readTrackLink(new URL(link).hash, 'lumora1', 1), {index: 0, seconds: 3});
  });
});
