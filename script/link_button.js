// "Copy link": hands on the address of the current track at the current
// time, through the browser's share sheet where it has one and the
// clipboard otherwise. The page's own address is left as it is, so no
// history entry is added.
var CONFIRM_MS = 2000;

function copy(address) {
  if (navigator.clipboard && navigator.clipboard.writeText)
    return navigator.clipboard.writeText(address);
  return Promise.reject(new Error('no clipboard'));
}

function share(address) {
  if (typeof navigator.share !== 'function') return copy(address);
  return navigator.share({url: address, title: document.title}).catch(function(err) {
    // The visitor shut the sheet: nothing to do. Else the clipboard.
    if (err && err.name === 'AbortError') return null;
    return copy(address);
  });
}

// button: the link button (or null); address() the link to hand on;
// told(text) lets a screen reader hear that it was copied.
export function wireLinkButton(button, on, address, told) {
  if (!button) return function() {};
  var label = button.textContent;
  var timer = 0;
  on(button, 'click', function() {
    share(address()).then(
        function(result) {
          if (result === null) return;
          var copied = button.getAttribute('data-copied');
          if (!copied) return;
          button.textContent = copied;
          told(copied);
          window.clearTimeout(timer);
          timer = window.setTimeout(function() {
            button.textContent = label;
          }, CONFIRM_MS);
        },
        function() {});
  });
  return function stop() {
    window.clearTimeout(timer);
  };
}
