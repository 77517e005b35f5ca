// Links to a track at a time: "#ID=N@T" in the page's address, where ID is
// the player's element id, N the row number the queue shows (from 1) and T
// the time in seconds ("95", "95.5") or as the player shows it ("1:35",
// "1:02:05"). Several players' links may stand together, joined by "&".
// No page access.

var TIME = /^(?:(\d+):)?(?:(\d+):)?(\d+(?:\.\d+)?)$/;

// Seconds of a time as a link writes it, or NaN.
export function parseLinkTime(text) {
  var match = TIME.exec(text);
  if (!match) return NaN;
  var parts = [match[1], match[2], match[3]].filter(function(part) {
    return part !== undefined;
  });
  var seconds = 0;
  for (var i = 0; i < parts.length; i++) {
    var value = Number(parts[i]);
    // Minutes and seconds after another field stay under sixty.
    if (i > 0 && value >= 60) return NaN;
    seconds = seconds * 60 + value;
  }
  return seconds;
}

// What the address's fragment asks of the player id of count tracks:
// {index, seconds} (index from 0), or null where it asks nothing of it or
// asks what cannot be (a row or time out of range, a malformed link).
export function readTrackLink(fragment, id, count) {
  var text = String(fragment || '').replace(/^#/, '');
  var pieces = text.split('&');
  for (var i = 0; i < pieces.length; i++) {
    var piece;
    try {
      piece = decodeURIComponent(pieces[i]);
    } catch (err) {
      continue;
    }
    var equals = piece.indexOf('=');
    if (equals < 0 || piece.slice(0, equals) !== id) continue;
    var match = /^(\d{1,7})(?:@([0-9:.]{1,16}))?$/.exec(piece.slice(equals + 1));
    if (!match) return null;
    var row = Number(match[1]);
    if (row < 1 || row > count) return null;
    var seconds = match[2] === undefined ? 0 : parseLinkTime(match[2]);
    if (!isFinite(seconds)) return null;
    return {index: row - 1, seconds: seconds};
  }
  return null;
}

// The time as a link writes it: "m:ss", or "h:mm:ss" from an hour.
export function formatLinkTime(seconds) {
  var whole = Math.max(0, Math.floor(seconds || 0));
  var s = whole % 60;
  var m = Math.floor(whole / 60) % 60;
  var h = Math.floor(whole / 3600);
  var pad = function(n) {
    return n < 10 ? '0' + n : String(n);
  };
  return h ? h + ':' + pad(m) + ':' + pad(s) : m + ':' + pad(s);
}

// The page's address with a link to track index (from 0) at seconds of
// player id in its fragment, in place of any other fragment.
export function trackLinkAddress(address, id, index, seconds) {
  var base = String(address).split('#')[0];
  return base + '#' + encodeURIComponent(id) + '=' + (index + 1) + '@' + formatLinkTime(seconds);
}
