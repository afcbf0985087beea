// The page around the program: its place and scale on the screen, the end of
// the program, and the service worker that keeps the page's files for use
// offline.
'use strict';

var Module = {
  // The window keeps its layout; on a screen narrower than the window the
  // page zooms it to the screen's width (the text is laid out again at the
  // new size, so it stays sharp).
  onFormShown: function (form) {
    Module.form = form;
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

document.getElementById('quenvaro-restart').addEventListener('click', function () {
  location.reload();
});

if ('serviceWorker' in navigator && window.isSecureContext) {
  navigator.serviceWorker.register('sw.js').catch(function () { });
}
