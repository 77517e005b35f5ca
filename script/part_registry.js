// Where a part of the player loaded late (parts.js) leaves what it brings:
// each published part is a script of its own, run as it arrives.
export function definePart(name, exports) {
  var parts = window.lumoraParts = window.lumoraParts || {};
  parts[name] = exports;
}
