// Which Alt keys reach a page: each one that does is named in the window's
// title (read from outside, whatever the browser), and kept from the browser
// as Quenvaro's page keeps it.
'use strict';
var seen = 0;
window.addEventListener('keydown', function (event) {
  if (!event.altKey || event.key === 'Alt') return;
  event.preventDefault();
  document.title = 'probe ' + ++seen + ' ' + event.code;
}, true);
// Named ready once it listens: keys pressed before would be lost.
document.title = 'probe ready';
