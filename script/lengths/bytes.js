// Reading a file's bytes: one range request, and little-endian fields.

// The bytes of one range of url ({bytes, start, total}, total the file size),
// or null. Only a partial answer for exactly the range asked is used: a
// server that ignores ranges answers with the whole file, whose body is
// cancelled rather than downloaded, and an encoded body says nothing about
// the file's own bytes.
export async function fetchRange(url, range, expectedStart) {
  var response = await fetch(url, {headers: {Range: 'bytes=' + range}});
  var match = /^bytes (\d+)-(\d+)\/(\d+)$/.exec(response.headers.get('Content-Range') || '');
  var encoding = response.headers.get('Content-Encoding');
  var usable = response.status === 206 && match && (!encoding || encoding === 'identity') &&
      (expectedStart === undefined || Number(match[1]) === expectedStart);
  if (!usable) {
    if (response.body) response.body.cancel().catch(function() {});
    return null;
  }
  var bytes = new Uint8Array(await response.arrayBuffer());
  var total = Number(match[3]);
  if (bytes.length !== Number(match[2]) - Number(match[1]) + 1) return null;
  return {bytes: bytes, start: Number(match[1]), total: total};
}

export function ascii(bytes, offset, length) {
  if (offset + length > bytes.length) return '';
  return String.fromCharCode.apply(null, bytes.subarray(offset, offset + length));
}

export function uint32le(bytes, offset) {
  return (bytes[offset] | (bytes[offset + 1] << 8) | (bytes[offset + 2] << 16)) +
      bytes[offset + 3] * 0x1000000;
}

export function uint16le(bytes, offset) {
  return bytes[offset] | (bytes[offset + 1] << 8);
}
