// The page around the program: loading it (and a word where it cannot run),
// its place and scale on the screen, the end of the program, and the service
// worker that keeps the page's files for use offline.
'use strict';

var Module = {
  // The window keeps its layout; on a screen narrower than the window the
  // page zooms it to the screen's width (the text is laid out again at the
  // new size, so it stays sharp).
  onFormShown: function (form) {
    Module.form = form;
    document.getElementById('quenvaro-loading').hidden = true;
    fitToScreen();
    window.addEventListener('resize', fitToScreen);
  },
  onEnded: function () {
    document.getElementById('quenvaro').hidden = true;
    var ended = document.getElementById('quenvaro-ended');
    ended.hidden = false;
    document.getElementById('quenvaro-restart').focus();
  },
};

function fitToScreen() {
  var page = document.getElementById('quenvaro');
  if (!Module.form) return;
  var margin = 8;
  var available = document.documentElement.clientWidth - 2 * margin;
  var width = Module.form.offsetWidth + 2; // the frame's two edges
  page.style.zoom = available < width ? String(available / width) : '';
}

// The page's scripts run: the word for a page whose scripts never ran goes.
document.getElementById('quenvaro-stalled').remove();

// Where the program cannot run, the page says why instead of staying blank.
function cannotOpen(reason) {
  if (Module.form) return;
  document.getElementById('quenvaro-loading').hidden = true;
  var report = document.getElementById('quenvaro-failed');
  report.textContent = 'Quenvaro no puede abrirse: ' + reason;
  report.hidden = false;
}

if (typeof WebAssembly !== 'object' || typeof WebAssembly.Module !== 'function') {
  cannotOpen('este navegador no tiene WebAssembly, o lo tiene desactivado.');
} else {
  // A failure while the program starts (before its window shows).
  window.addEventListener('error', function (event) {
    cannotOpen('el programa ha fallado al empezar (' + (event.message || 'error') + ').');
  });
  var program = document.createElement('script');
  program.src = 'quenvaro.js';
  // Not found, refused as not a script, or cut off on the way.
  program.onerror = function () {
    cannotOpen('no se ha podido cargar el programa (quenvaro.js).');
  };
  document.head.appendChild(program);
}

document.getElementById('quenvaro-restart').addEventListener('click', function () {
  location.reload();
});

if ('serviceWorker' in navigator && window.isSecureContext) {
  navigator.serviceWorker.register('sw.js').catch(function () { });
}
