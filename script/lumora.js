// Placeholder for the player script; the real one replaces this file.
(function () {
  'use strict';
  window.lumora = function (selector) {};
})();
