// Workers started from modules that the build makes functions of, the
// function returning the module's exports (see script/build.mjs): the page
// calls it for its own use where no worker may run, and a worker runs its
// text, so that the code is in the player once.

// A worker whose scope is handed to the module's export named serve; throws
// where no worker may be made.
export function startModuleWorker(workerModule, serve) {
  var text = '"use strict";(' + String(workerModule) + ')().' + serve + '(self);';
  var url = URL.createObjectURL(new Blob([text], {type: 'text/javascript'}));
  try {
    return new Worker(url);
  } finally {
    URL.revokeObjectURL(url);
  }
}
