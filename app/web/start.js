// The page around the program: loading it (and a word where it cannot run),
// what the user does to the window before the program takes it over, the
// end of the program, and the service worker that keeps the page's files
// for use offline. (The window's place on a screen of any width is the
// style sheet's.)
//
// It runs before the page's body is read, so that nothing done to the
// window the first HTML draws can reach it before the guard below is there.
'use strict';

var Module = {
  onFormShown: function (form) {
    Module.form = form;
    document.getElementById('quenvaro-loading').hidden = true;
    // What was held goes to the program once the call that shows the
    // window is over.
    setTimeout(early.replay, 0);
  },
  onEnded: function () {
    document.getElementById('quenvaro').hidden = true;
    var ended = document.getElementById('quenvaro-ended');
    ended.hidden = false;
    document.getElementById('quenvaro-restart').focus();
  },
};

// The page's scripts run: the window of the first HTML is not taken for a
// dead one (see quenvaro.css).
document.documentElement.classList.add('quenvaro-scripts');

// The window of the first HTML shows before the program has taken it over.
// Until then a field edits as it always does (the program leaves those keys
// to the field: all but Tab, Enter, Escape and Alt with a key), and what
// the program decides (those keys, a click or tap on a control, the field's
// menu, a paste or a drop, which go through the program's paste rule) is
// held; from the first thing held on, everything is held, and all of it is
// done in order once the program has the window.
var early = {
  holding: true,
  held: [],
  form: function (target) {
    var form = target && target.closest && target.closest('#quenvaro > .vcl-form');
    return form || null;
  },
  // Keys are the window's wherever the focus is, as they are the program's
  // once it runs.
  active: function () {
    return early.holding && !!document.querySelector('#quenvaro > .vcl-form');
  },
  field: function (element) {
    return element && element.matches && element.matches('input.vcl-edit:not(:disabled)');
  },
  fieldKey: function (event) {
    if (event.key === 'Tab' || event.key === 'Enter' || event.key === 'Escape') return false;
    return !event.altKey || event.ctrlKey; // Ctrl+Alt: AltGr, which types
  },
  clipboardKey: function (event) {
    var key = event.key.toLowerCase();
    return (event.ctrlKey || event.metaKey) && !event.altKey && key === 'v' ||
           event.shiftKey && event.key === 'Insert';
  },
  hold: function (event, what) {
    event.preventDefault();
    event.stopImmediatePropagation();
    early.held.push(what);
  },
  onKey: function (event) {
    if (!early.active()) return;
    if (early.held.length === 0 && early.field(document.activeElement) && early.fieldKey(event)) return;
    // A paste by the keyboard: the paste itself is held, with its text.
    if (early.field(document.activeElement) && early.clipboardKey(event)) return;
    var init = { key: event.key, code: event.code, shiftKey: event.shiftKey, ctrlKey: event.ctrlKey,
                 altKey: event.altKey, metaKey: event.metaKey, repeat: event.repeat,
                 bubbles: true, cancelable: true };
    early.hold(event, { type: 'key', init: init });
  },
  onPointer: function (event) {
    if (!early.holding || !early.form(event.target)) return;
    if (early.held.length === 0 && early.field(event.target)) return; // the caret goes there
    event.preventDefault(); // the focus stays where it is; the click that follows is held
  },
  onClick: function (event) {
    if (!early.holding || !early.form(event.target)) return;
    if (!early.field(event.target)) early.hold(event, { type: 'click', target: event.target });
    else if (early.held.length > 0) early.hold(event, { type: 'focus', target: event.target });
  },
  onMenu: function (event) {
    if (!early.holding || !early.form(event.target)) return;
    early.hold(event, { type: 'menu', target: event.target, x: event.clientX, y: event.clientY });
  },
  onPaste: function (event) {
    if (!early.holding || !early.form(event.target)) return;
    var data = event.type === 'drop' ? event.dataTransfer : event.clipboardData;
    early.hold(event, { type: event.type, target: event.target, text: data ? data.getData('text/plain') : '' });
  },
  onInput: function (event) {
    // An input method's text, once something is held (a key's own text
    // comes as that key).
    if (!early.holding || !early.form(event.target) || early.held.length === 0) return;
    if (event.inputType !== 'insertText' || typeof event.data !== 'string' || !event.cancelable) return;
    early.hold(event, { type: 'text', target: event.target, text: event.data });
  },
  // The program has the window: each held thing is done as it would have
  // been then, through the program's own handlers.
  replay: function () {
    var held = early.held;
    early.held = [];
    early.holding = false;
    held.forEach(function (what) {
      var target = what.target && what.target.isConnected ? what.target : document.activeElement;
      if (what.type === 'key') {
        var key = new KeyboardEvent('keydown', what.init);
        (document.activeElement || document.body).dispatchEvent(key);
        if (key.defaultPrevented) return;
        var active = document.activeElement;
        if (early.field(active)) early.edit(active, what.init);
        else if (what.init.key === ' ' && active && active.matches('button, input')) active.click();
      } else if (what.type === 'click') {
        var control = target.closest('button, label, input') || target;
        var focusable = control.matches('label') ? control.querySelector('input') : control;
        if (focusable && focusable.matches('button, input') && !focusable.disabled) focusable.focus();
        control.click();
      } else if (what.type === 'focus') {
        if (early.field(target)) target.focus();
      } else if (what.type === 'menu') {
        target.dispatchEvent(new MouseEvent('contextmenu', { bubbles: true, cancelable: true,
                                                               clientX: what.x, clientY: what.y }));
      } else if (what.type === 'paste' || what.type === 'drop') {
        var data = new DataTransfer();
        data.setData('text/plain', what.text);
        if (what.type === 'paste') {
          target.dispatchEvent(new ClipboardEvent('paste', { bubbles: true, cancelable: true, clipboardData: data }));
        } else {
          target.dispatchEvent(new DragEvent('drop', { bubbles: true, cancelable: true, dataTransfer: data }));
        }
      } else if (what.type === 'text' && early.field(target)) {
        target.focus();
        document.execCommand('insertText', false, what.text);
      }
    });
  },
  // What a field does by itself with a key the program passed on: typing,
  // Backspace, Delete, and the caret's moves by a character or to an end.
  edit: function (input, key) {
    if (!early.field(input)) return;
    var start = input.selectionStart, end = input.selectionEnd, length = input.value.length;
    var command = key.ctrlKey || key.metaKey;
    if (key.key.length === 1 && (!command && !key.altKey || key.ctrlKey && key.altKey)) {
      document.execCommand('insertText', false, key.key);
    } else if (key.key === 'Backspace' && !command) {
      document.execCommand('delete');
    } else if (key.key === 'Delete' && !command) {
      document.execCommand('forwardDelete');
    } else if (command && !key.altKey && key.key.toLowerCase() === 'a') {
      input.select();
    } else if (!command && ['ArrowLeft', 'ArrowRight', 'Home', 'End'].indexOf(key.key) >= 0) {
      var backward = input.selectionDirection === 'backward';
      var caret = backward ? start : end, anchor = backward ? end : start;
      if (key.key === 'Home') caret = 0;
      else if (key.key === 'End') caret = length;
      else if (!key.shiftKey && start !== end) caret = key.key === 'ArrowLeft' ? start : end;
      else caret = Math.max(0, Math.min(length, caret + (key.key === 'ArrowLeft' ? -1 : 1)));
      if (!key.shiftKey) anchor = caret;
      input.setSelectionRange(Math.min(anchor, caret), Math.max(anchor, caret),
                              caret < anchor ? 'backward' : 'forward');
    }
  },
};
window.addEventListener('keydown', early.onKey, true);
window.addEventListener('mousedown', early.onPointer, true);
window.addEventListener('click', early.onClick, true);
window.addEventListener('contextmenu', early.onMenu, true);
window.addEventListener('paste', early.onPaste, true);
window.addEventListener('drop', early.onPaste, true);
window.addEventListener('beforeinput', early.onInput, true);

// Where the program cannot run, the page says why instead of staying blank
// or showing a window that would never answer.
function cannotOpen(reason) {
  if (Module.form) return;
  early.holding = false;
  early.held = [];
  var form = document.querySelector('.vcl-form[data-first-paint]');
  if (form) form.remove();
  document.getElementById('quenvaro-loading').hidden = true;
  var report = document.getElementById('quenvaro-failed');
  report.textContent = 'Quenvaro no puede abrirse: ' + reason;
  report.hidden = false;
}

function start() {
  // The page's scripts run: the word for a page whose scripts never ran goes.
  document.getElementById('quenvaro-stalled').remove();
  // The control the program focuses first, focused in the window of the
  // first HTML; the page stays at its top, as when the program focuses.
  var first = document.querySelector('.vcl-form[data-first-paint] [data-first-focus]');
  if (first) first.focus({ preventScroll: true });
  document.getElementById('quenvaro-restart').addEventListener('click', function () {
    location.reload();
  });
  if (typeof WebAssembly !== 'object' || typeof WebAssembly.Module !== 'function') {
    cannotOpen('este navegador no tiene WebAssembly, o lo tiene desactivado.');
    return;
  }
  // A failure while the program starts (before its window shows).
  window.addEventListener('error', function (event) {
    cannotOpen('el programa ha fallado al empezar (' + (event.message || 'error') + ').');
  });
  // The program (fetched already, by the page's preload) starts once the
  // window of the first HTML is on the screen: its start is one long task,
  // which would otherwise come before the first frame. A page that draws no
  // frames (in a tab out of sight) starts it a moment later all the same.
  var started = false;
  var load = function () {
    if (started) return;
    started = true;
    var program = document.createElement('script');
    program.src = 'quenvaro.js';
    // Not found, refused as not a script, or cut off on the way.
    program.onerror = function () {
      cannotOpen('no se ha podido cargar el programa (quenvaro.js).');
    };
    document.head.appendChild(program);
  };
  requestAnimationFrame(function () { setTimeout(load, 0); });
  setTimeout(load, 100);
}
// The program comes once the window of the first HTML is there to take over.
document.addEventListener('DOMContentLoaded', start);

if ('serviceWorker' in navigator && window.isSecureContext) {
  navigator.serviceWorker.register('sw.js').catch(function () { });
}
