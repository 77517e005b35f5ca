// Every listener of one player is added through here, so that taking the
// player down removes them all.
export function makeListeners() {
  var added = [];
  return {
    // Listens on target unless it is missing (its feature is then left out).
    on: function(target, type, handler, options) {
      if (!target) return;
      target.addEventListener(type, handler, options);
      added.push({target: target, type: type, handler: handler, options: options});
    },
    removeAll: function() {
      added.forEach(function(entry) {
        entry.target.removeEventListener(entry.type, entry.handler, entry.options);
      });
      added = [];
    }
  };
}
