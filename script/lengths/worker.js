// The header reads, for the page's own thread and for its worker: the
// build makes this module a function, whose text the worker runs.
import {headerLength} from './header.js';

export {headerLength};

// Answers the page's header reads in a worker's scope, one per message, by
// its id.
export function serveHeaderReads(scope) {
  scope.onmessage = function(event) {
    var id = event.data.id;
    headerLength(event.data.url)
        .catch(function() {
          return null;
        })
        .then(function(seconds) {
          scope.postMessage({id: id, seconds: seconds});
        });
  };
}
