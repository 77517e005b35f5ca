// The header worker: one read per message, answered by its id.
import {headerLength} from './header.js';

function answerHeaderRead(event) {
  var id = event.data.id;
  headerLength(event.data.url)
      .catch(function() {
        return null;
      })
      .then(function(seconds) {
        postMessage({id: id, seconds: seconds});
      });
}

onmessage = answerHeaderRead;
