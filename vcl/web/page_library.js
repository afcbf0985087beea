// The page side of the web backend: the form's controls as the page's own
// elements, and the page's events handed to the program. The program decides
// everything (keys, checks, boxes); this side only draws and reports.
//
// Every control is a number; element 0 is the page's body. The program calls
// the functions below (vclweb_*); the page calls the program's exported
// functions through VCL.call and VCL.enter, one at a time: while a handler
// waits for its box to be answered, the rest of the page is inert and its
// events (a key, a click, a paste the clipboard answers late) are dropped.
// Should the program itself fail (a WebAssembly trap), the page says so and
// the program ends: no page is left whose buttons do nothing.

mergeInto(LibraryManager.library, {
  $VCL__postset: 'VCL.init();',
  $VCL__deps: ['$Asyncify', 'malloc', 'free'],
  $VCL: {
    elements: [],
    // The element that takes the focus for a control (the input of a check box).
    focusable: [],
    // A handler waits for its box: set by the program's own account, from
    // the box it shows to the end of the call that showed it.
    busy: false,
    boxShown: false,
    // The program has failed and ended.
    dead: false,
    // The program's words for the page's own reports (vclweb_set_texts).
    texts: { failure: '', pasteRefused: '', ok: '' },
    init: function () {
      VCL.elements = [document.body];
      VCL.focusable = [document.body];
    },
    // The window as the page's first HTML already draws it (the markup of
    // this program's own window, written into the page when it was built):
    // the program takes its elements over instead of making new ones, so
    // what the user already typed, the caret and the focus stay as they are.
    // Each element is taken by its number, if it is of the kind the program
    // asks for; any other is made anew, and what is left over goes.
    firstPaint: undefined,
    adopt: function (name, id) {
      if (VCL.firstPaint === undefined)
        VCL.firstPaint = document.querySelector('#quenvaro > .vcl-form[data-first-paint]');
      if (!VCL.firstPaint) return null;
      var element = id === 1 ? VCL.firstPaint : VCL.firstPaint.querySelector('[data-vcl-id="' + id + '"]');
      if (!element || element.vclKind !== undefined || element.dataset.vclKind !== name) return null;
      element.removeAttribute('aria-description');
      return element;
    },
    // The window shows: the elements of the first HTML that the program did
    // not take over go, and the window is the program's.
    tookOver: function (form) {
      if (!form.hasAttribute('data-first-paint')) return;
      form.querySelectorAll('[data-vcl-id]').forEach(function (element) {
        if (element.vclKind === undefined) element.remove();
      });
      form.removeAttribute('data-first-paint');
      VCL.firstPaint = null;
    },
    // The place in a field's text nearest to the point `x` across it.
    caretAt: function (input, x) {
      var text = input.value;
      if (text.length > 10000) return text.length; // too long to measure: its end
      var style = getComputedStyle(input);
      var context = VCL.measuring || (VCL.measuring = document.createElement('canvas').getContext('2d'));
      context.font = style.font;
      var offset = x - input.getBoundingClientRect().left - parseFloat(style.borderLeftWidth) -
                   parseFloat(style.paddingLeft) + input.scrollLeft;
      var low = 0, high = text.length;
      while (low < high) {
        var middle = (low + high + 1) >> 1;
        if (context.measureText(text.slice(0, middle)).width <= offset) low = middle;
        else high = middle - 1;
      }
      if (low < text.length) {
        var before = context.measureText(text.slice(0, low)).width;
        var after = context.measureText(text.slice(0, low + 1)).width;
        if (offset - before > after - offset) ++low;
      }
      return low;
    },
    disabledFieldAt: function (x, y) {
      var fields = document.querySelectorAll('.vcl-form input.vcl-edit:disabled');
      for (var i = 0; i < fields.length; ++i) {
        var r = fields[i].getBoundingClientRect();
        if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return fields[i];
      }
      return null;
    },
    // A click on the page beside the window leaves the focus where it is.
    onPageMouseDown: function (event) {
      var target = event.target;
      if (target === document.documentElement || target === document.body || target.id === 'quenvaro')
        event.preventDefault();
    },
    idOf: function (element) {
      while (element) {
        if (element.vclId !== undefined) return element.vclId;
        element = element.parentElement;
      }
      return -1;
    },
    // Calls an exported function of the program that runs no handler: its
    // result, or 0 when the program cannot take a call now.
    call: function (name, types, args) {
      if (VCL.busy || VCL.dead) return 0;
      try {
        return Module.ccall(name, 'number', types, args);
      } catch (error) {
        VCL.fail(error);
        return 0;
      }
    },
    // Calls an exported function of the program that may run handlers (and
    // so wait for a box); answers a promise of its result.
    enter: function (name, types, args) {
      if (VCL.busy || VCL.dead) return Promise.resolve(0);
      VCL.busy = true;
      VCL.boxShown = false;
      VCL.written = [];
      var result;
      try {
        result = Module.ccall(name, 'number', types, args, { async: true });
      } catch (error) {
        VCL.busy = false;
        VCL.fail(error);
        return Promise.resolve(0);
      }
      // Over at once unless a box holds the handler: then over when the
      // call's promise ends, after the last box it showed.
      if (!VCL.boxShown) {
        VCL.busy = false;
        VCL.announce();
        return Promise.resolve(0);
      }
      return result.then(function (value) { VCL.busy = false; VCL.announce(); return value; },
                         function (error) { VCL.busy = false; VCL.fail(error); return 0; });
    },
    // The fields a handler wrote, told to a screen reader once the handler
    // is over, as a sighted user reads them: each field's name (which begins
    // with the text shown beside it) and its text; the empty ones left out.
    written: [],
    announce: function () {
      var said = VCL.written.map(function (id) {
        var field = VCL.focusable[id];
        var text = field && field.isConnected ? field.value.trim() : '';
        return text ? (field.getAttribute('aria-label') || '') + ' ' + text : '';
      }).filter(function (text) { return text; }).join(', ');
      VCL.written = [];
      if (!said) return;
      var region = document.querySelector('.vcl-announce');
      if (!region) {
        region = document.createElement('p');
        region.className = 'vcl-announce';
        region.setAttribute('role', 'status');
        document.body.appendChild(region);
      }
      // Emptied first, so that the same words said again are said again.
      region.textContent = '';
      setTimeout(function () { region.textContent = said; }, 50);
    },
    // The program has failed where no handler could catch it: the page
    // reports it as the program reports a failure it cannot recover from
    // (the caption, the kind of failure and its message), and the program
    // ends; the page can be opened again.
    fail: function (error) {
      if (VCL.dead) return;
      VCL.dead = true;
      VCL.busy = false;
      VCL.closeMenu();
      document.querySelectorAll('dialog.vcl-box').forEach(function (box) { box.remove(); });
      var kind = error && error.name ? error.name : 'Error';
      var text = error && error.message ? error.message : String(error);
      VCL.report(VCL.texts.failure || 'Error', kind + ': ' + text);
      if (Module.onEnded) Module.onEnded();
    },
    report: function (caption, text) {
      var report = document.getElementById('quenvaro-failed');
      var loading = document.getElementById('quenvaro-loading');
      var message = caption + '\n' + text;
      if (loading) loading.hidden = true;
      if (report) {
        report.textContent = message;
        report.hidden = false;
      }
      console.error(message);
    },
    // A caption as the program shows it: its text, the access letter at
    // `place` (a UTF-16 unit's index; -1 for none) underlined.
    setCaption: function (element, text, place) {
      element.textContent = '';
      var add = function (part) { if (part) element.appendChild(document.createTextNode(part)); };
      if (place < 0 || place >= text.length) { add(text); return; }
      add(text.slice(0, place));
      var u = document.createElement('u');
      u.textContent = text[place];
      element.appendChild(u);
      add(text.slice(place + 1));
    },
    // The window laid out again for a narrow screen (quenvaro.css places the
    // controls so only there): each frame's controls, and the window's own,
    // one row each, in the order of the Tab cycle; a label goes in the row
    // of the controls it names (those whose name begins with its text: a
    // field and the unit selector beside it share one), after them. Within
    // a frame's row a unit selector comes first, a field or button next, its
    // label last. Only places change: the controls, their order in the
    // markup and everything else stay as they are.
    arrange: function (form) {
      var shownText = function (element) {
        var caption = element.querySelector(':scope > legend, :scope > .vcl-caption');
        return (caption || element).textContent.replace(/\s+/g, ' ').trim();
      };
      var nameOf = function (element) {
        var focus = VCL.focusable[element.vclId] || element;
        return (focus.getAttribute('aria-label') || shownText(element)).replace(/\s+/g, ' ');
      };
      var containers = [form].concat([].slice.call(form.querySelectorAll('.vcl-group')));
      containers.forEach(function (container) {
        var children = [].slice.call(container.children).filter(function (e) { return e.vclId !== undefined; });
        var labels = children.filter(function (e) { return e.vclKind === 'label'; });
        var others = children.filter(function (e) { return e.vclKind !== 'label'; });
        var tab = function (e) { return e.vclTabOrder === undefined || e.vclTabOrder < 0 ? 1e9 : e.vclTabOrder; };
        others.sort(function (a, b) { return tab(a) - tab(b); });
        var rows = others.map(function (e) { return [e]; });
        labels.forEach(function (label) {
          var text = shownText(label);
          var named = rows.filter(function (row) {
            return text && row.some(function (e) { return nameOf(e).indexOf(text) === 0; });
          });
          // The controls it names go in one row, with it.
          if (named.length === 0) { rows.push([label]); return; }
          var row = named[0];
          named.slice(1).forEach(function (other) {
            row.push.apply(row, other);
            rows.splice(rows.indexOf(other), 1);
          });
          row.push(label);
        });
        rows.forEach(function (row, index) {
          row.forEach(function (e) {
            e.style.order = String(index);
            if (container === form) return;
            e.style.gridRow = String(index + 2); // the first: the frame's caption
            var captioned = (e.vclKind === 'checkbox' || e.vclKind === 'radio') && shownText(e);
            e.style.gridColumn = e.vclKind === 'label' ? '3' : captioned ? '1 / -1'
                               : e.vclKind === 'checkbox' || e.vclKind === 'radio' ? '1'
                               : e.vclKind === 'button' && row.length === 1 ? '2 / -1' : '2';
          });
        });
      });
    },
    // A button's caption that would not fit its face is set a little
    // tighter (letter spacing, never the font's size), as the desktop does.
    fitCaptions: function (form) {
      form.querySelectorAll('.vcl-button').forEach(function (button) {
        button.style.letterSpacing = '';
        for (var spacing = 0; button.scrollWidth > button.clientWidth && spacing > -1; ) {
          spacing -= 0.1;
          button.style.letterSpacing = spacing.toFixed(1) + 'px';
        }
      });
    },
    onKey: function (event) {
      if (event.key === 'ContextMenu' || event.key === 'F10' && event.shiftKey) VCL.menuAsked = performance.now();
      if (VCL.busy || VCL.elements.length < 2 || event.target.closest && event.target.closest('dialog, .vcl-menu')) return;
      if (event.key === 'Alt' || event.key === 'Shift' || event.key === 'Control' ||
          event.key === 'Meta' || event.key === 'AltGraph' || event.isComposing)
        return;
      if (VCL.dead) return;
      // The program reads the key by the DOM's names for it. Its answer: 0
      // the key goes on, 1 it is done, any other a click or a selection to
      // hand back as it is, in a call that may wait for a box.
      var answer = VCL.call('vclweb_key',
        ['number', 'string', 'string', 'number', 'number', 'number', 'number'],
        [VCL.idOf(document.activeElement), event.key || '', event.code || '',
         event.shiftKey ? 1 : 0, (event.ctrlKey || event.metaKey) ? 1 : 0,
         event.altKey ? 1 : 0, event.repeat ? 1 : 0]);
      if (answer === 0) return;
      event.preventDefault();
      event.stopPropagation();
      if (answer !== 1) VCL.enter('vclweb_carry', ['number'], [answer]);
    },
    onClick: function (event) {
      var id = VCL.idOf(event.target);
      var kind = VCL.elements[id] && VCL.elements[id].vclKind;
      if (kind === 'checkbox' || kind === 'radio') {
        // The program owns the state: the browser's own toggle is undone and
        // the program's click decides.
        var input = VCL.focusable[id];
        if (event.target !== input) return; // the caption's click comes again on the input
        input.checked = !!input.vclChecked;
      } else if (kind !== 'button') {
        return;
      }
      if (VCL.busy) { event.preventDefault(); return; }
      VCL.enter('vclweb_click', ['number'], [id]);
    },
    onPaste: function (event, text) {
      var id = VCL.idOf(event.target);
      if (!VCL.elements[id] || VCL.elements[id].vclKind !== 'edit') return;
      event.preventDefault();
      VCL.insertLine(VCL.focusable[id], text);
    },
    // A field's context menu: the entries, their order, captions and
    // enabling are the program's (the shared table, then the form's own
    // entries); the page carries out each entry's command.
    showMenu: function (input, x, y) {
      VCL.closeMenu();
      var selection = input.selectionStart !== input.selectionEnd;
      var all = input.selectionEnd - input.selectionStart === input.value.length;
      var clipboard = !!(navigator.clipboard && navigator.clipboard.readText);
      var entries = UTF8ToString(VCL.call('vclweb_field_menu',
        ['number', 'number', 'number', 'number', 'number', 'number'],
        [VCL.idOf(input), input.disabled ? 0 : 1, selection ? 1 : 0, all ? 1 : 0,
         input.value.length === 0 ? 1 : 0, clipboard ? 1 : 0]));
      if (!entries) return;
      var menu = document.createElement('div');
      menu.className = 'vcl-menu';
      menu.setAttribute('role', 'menu');
      menu.tabIndex = -1;
      var items = [];
      var add = function (caption, enabled, run) {
        var item = document.createElement('button');
        item.type = 'button';
        item.setAttribute('role', 'menuitem');
        item.tabIndex = -1;
        VCL.setCaption(item, caption.text, caption.place);
        item.disabled = !enabled;
        item.vclLetter = caption.place >= 0 ? caption.text[caption.place] : undefined;
        item.addEventListener('click', function () { VCL.closeMenu(); run(); });
        menu.appendChild(item);
        items.push(item);
      };
      var separator = function () {
        var line = document.createElement('div');
        line.className = 'vcl-menu-separator';
        line.setAttribute('role', 'separator');
        menu.appendChild(line);
      };
      var formEntries = 0;
      var run = function (command) {
        if (command === 'form') {
          var index = formEntries++;
          return function () { VCL.enter('vclweb_menu_item', ['number'], [index]); };
        }
        if (command === 'paste') {
          return function () {
            input.focus();
            navigator.clipboard.readText().then(function (text) {
              VCL.insertLine(input, text);
            }, function () { });
          };
        }
        if (command === 'copyAll') {
          return function () {
            if (navigator.clipboard) navigator.clipboard.writeText(input.value).catch(function () { });
          };
        }
        if (command === 'selectAll') return function () { input.focus(); input.select(); };
        return function () { input.focus(); document.execCommand(command); };
      };
      entries.split('\n').forEach(function (entry) {
        if (entry === '-') { separator(); return; }
        var parts = entry.split('\t');
        add({ text: parts.slice(3).join('\t'), place: Number(parts[2]) }, parts[1] === '1', run(parts[0]));
      });
      menu.addEventListener('keydown', function (event) {
        var live = items.filter(function (item) { return !item.disabled; });
        var at = live.indexOf(document.activeElement);
        if (event.key === 'ArrowDown' || event.key === 'ArrowUp') {
          var step = event.key === 'ArrowDown' ? 1 : -1;
          if (live.length) live[(at + step + live.length) % live.length].focus();
        } else if (event.key === 'Escape' || event.key === 'Tab') {
          VCL.closeMenu();
        } else if (event.key === 'Enter' || event.key === ' ') {
          if (at >= 0) live[at].click();
        } else if (event.key.length === 1) {
          var letter = event.key.toUpperCase();
          var taker = live.filter(function (item) { return item.vclLetter && item.vclLetter.toUpperCase() === letter; })[0];
          if (taker) taker.click();
        } else {
          return;
        }
        event.preventDefault();
        event.stopPropagation();
      });
      menu.vclField = input;
      // In the page's main part, with the window it belongs to.
      (document.getElementById('quenvaro') || document.body).appendChild(menu);
      // Within the page, below and right of the pointer where it fits.
      var width = menu.offsetWidth, height = menu.offsetHeight;
      var page = document.documentElement;
      menu.style.left = Math.max(0, Math.min(x, page.clientWidth - width)) + window.scrollX + 'px';
      menu.style.top = Math.max(0, Math.min(y, page.clientHeight - height)) + window.scrollY + 'px';
      VCL.menu = menu;
      var first = items.filter(function (item) { return !item.disabled; })[0];
      (first || menu).focus();
      setTimeout(function () { document.addEventListener('mousedown', VCL.menuOutside, true); }, 0);
    },
    menuOutside: function (event) {
      if (VCL.menu && !VCL.menu.contains(event.target)) VCL.closeMenu();
    },
    closeMenu: function () {
      document.removeEventListener('mousedown', VCL.menuOutside, true);
      if (!VCL.menu) return;
      var field = VCL.menu.vclField;
      var hadFocus = VCL.menu.contains(document.activeElement);
      VCL.menu.remove();
      VCL.menu = null;
      if (hadFocus && field && !field.disabled) field.focus();
    },
    // A text put into a field as a paste: what the program keeps of it. The
    // text crosses as its UTF-16 units and their number, in memory of the
    // program's heap (any length, NUL and all); a paste that arrives while
    // a handler waits for its box is dropped, one the program has no room
    // for is refused with a box.
    insertLine: function (input, text) {
      if (VCL.busy || VCL.dead || input.disabled) return;
      text = String(text);
      var units = -1;
      var buffer = _malloc(Math.max(2, text.length * 2)); // 0: no memory for it
      if (buffer) {
        VCL.writeUnits(text, buffer);
        units = VCL.call('vclweb_pasted_line', ['number', 'number'], [buffer, text.length]);
        _free(buffer);
      }
      if (VCL.dead) return;
      if (units < 0) {
        VCL.showBox(UTF8ToString(VCL.call('vclweb_title', [], [])), VCL.texts.pasteRefused, false,
                    VCL.texts.ok, function () {
          if (!input.disabled) input.focus();
        });
        return;
      }
      var line = VCL.readUnits(VCL.call('vclweb_pasted_units', [], []), units);
      VCL.call('vclweb_pasted_done', [], []);
      VCL.endComposition(input); // the paste ends it
      input.setRangeText(line, input.selectionStart, input.selectionEnd, 'end');
      input.dispatchEvent(new Event('input', { bubbles: true }));
    },
    // What a field keeps of a typed text, by the program's rule: the text
    // crosses as its UTF-16 units and comes back kept in place (any length;
    // nothing is kept of a text the program has no room for). The rule only
    // leaves characters out: all of them kept, the text types as it is.
    typedText: function (text) {
      if (VCL.busy || VCL.dead) return '';
      var buffer = _malloc(Math.max(2, text.length * 2));
      if (!buffer) return '';
      VCL.writeUnits(text, buffer);
      var units = VCL.call('vclweb_typed_text', ['number', 'number'], [buffer, text.length]);
      var kept = units === text.length ? text : units > 0 ? VCL.readUnits(buffer, units) : '';
      _free(buffer);
      return kept;
    },
    // The end of a composition: what it leaves (`committed`, or what shows of
    // it when the page's own change ends it, of which the browser says
    // nothing) stands from where it began to the rest of the text as it was,
    // and keeps what the typed-text rule keeps.
    endComposition: function (input, committed) {
      var started = input.vclComposing;
      input.vclComposing = undefined;
      if (!started) return;
      var to = input.value.length - (started.length - started.to);
      if (to < started.from) return;
      var shown = input.value.slice(started.from, to);
      var kept = VCL.typedText(committed === undefined ? shown : committed);
      if (shown !== kept) VCL.typeInto(input, kept, started.from, to);
    },
    // Text typed into a field in place of the units [from, to), the caret after it.
    typeInto: function (input, text, from, to) {
      input.setRangeText(text, from, to, 'end');
      input.dispatchEvent(new Event('input', { bubbles: true }));
    },
    // A string's UTF-16 units into the program's memory at `address`.
    writeUnits: function (text, address) {
      var heap = HEAPU16, at = address >> 1;
      for (var i = 0; i < text.length; ++i) heap[at + i] = text.charCodeAt(i);
    },
    // `length` UTF-16 units of the program's memory as a string.
    readUnits: function (address, length) {
      var text = '';
      for (var i = 0; i < length; i += 8192)
        text += String.fromCharCode.apply(null, HEAPU16.subarray((address >> 1) + i, (address >> 1) + Math.min(length, i + 8192)));
      return text;
    },
    // The error box's icon, drawn in the page: nothing to fetch when the
    // first error box shows, online or not.
    errorIcon: function () {
      var svg = 'http://www.w3.org/2000/svg';
      var icon = document.createElementNS(svg, 'svg');
      icon.setAttribute('class', 'vcl-box-icon-error');
      icon.setAttribute('viewBox', '0 0 32 32');
      icon.setAttribute('width', '32');
      icon.setAttribute('height', '32');
      icon.setAttribute('role', 'img');
      icon.setAttribute('aria-label', 'Error');
      var circle = document.createElementNS(svg, 'circle');
      circle.setAttribute('cx', '16');
      circle.setAttribute('cy', '16');
      circle.setAttribute('r', '15');
      circle.setAttribute('fill', '#e81123');
      var cross = document.createElementNS(svg, 'path');
      cross.setAttribute('d', 'M10.5 10.5l11 11m0-11l-11 11');
      cross.setAttribute('stroke', '#fff');
      cross.setAttribute('stroke-width', '2.6');
      cross.setAttribute('stroke-linecap', 'round');
      icon.appendChild(circle);
      icon.appendChild(cross);
      return icon;
    },
    // The box of the program: caption, text, the error icon or none, one
    // button. Enter, Space and a click press the button; Escape and the
    // close box close it. `wakeUp` runs once it is gone.
    showBox: function (caption, text, error, button, wakeUp) {
      var dialog = document.createElement('dialog');
      dialog.className = 'vcl-box';
      // The error box is an alert; either box's text is its description.
      dialog.setAttribute('role', error ? 'alertdialog' : 'dialog');
      dialog.setAttribute('aria-label', caption);
      VCL.boxes = (VCL.boxes || 0) + 1;
      var textId = 'vcl-box-text-' + VCL.boxes;
      dialog.setAttribute('aria-describedby', textId);
      var bar = document.createElement('div');
      bar.className = 'vcl-box-caption';
      var title = document.createElement('span');
      title.textContent = caption;
      var close = document.createElement('button');
      close.type = 'button';
      close.className = 'vcl-box-close';
      close.tabIndex = -1;
      close.setAttribute('aria-label', 'Cerrar');
      close.textContent = '\u00d7';
      bar.appendChild(title);
      bar.appendChild(close);
      var body = document.createElement('div');
      body.className = 'vcl-box-body';
      if (error) body.appendChild(VCL.errorIcon());
      var message = document.createElement('p');
      message.className = 'vcl-box-text';
      message.id = textId;
      message.textContent = text;
      body.appendChild(message);
      var buttons = document.createElement('div');
      buttons.className = 'vcl-box-buttons';
      var ok = document.createElement('button');
      ok.type = 'button';
      ok.textContent = button;
      buttons.appendChild(ok);
      dialog.appendChild(bar);
      dialog.appendChild(body);
      dialog.appendChild(buttons);
      dialog.vclBox = { caption: caption, text: text, error: !!error, buttons: [button] };
      var finished = false;
      var finish = function () {
        if (finished) return;
        finished = true;
        if (dialog.open) dialog.close();
        dialog.remove();
        // The handler goes on from here: a failure on its way is the page's
        // to report, or no call would ever end.
        try {
          wakeUp();
        } catch (failure) {
          VCL.fail(failure);
        }
      };
      ok.addEventListener('click', finish);
      close.addEventListener('click', finish);
      dialog.addEventListener('cancel', function (event) { event.preventDefault(); finish(); });
      dialog.addEventListener('keydown', function (event) {
        // A held key never answers the box: the key that opened it, held on,
        // would close it before it can be read.
        if (event.repeat) { event.preventDefault(); return; }
        if (event.key === 'Escape') { event.preventDefault(); finish(); }
        // Tab stays on the one button.
        if (event.key === 'Tab') event.preventDefault();
      });
      // A click on the box, or beside it, leaves the focus on its button.
      dialog.addEventListener('mousedown', function (event) {
        if (!event.target.closest('button')) event.preventDefault();
      });
      (VCL.elements[1] ? VCL.elements[1].parentElement : document.body).appendChild(dialog);
      dialog.showModal();
      ok.focus();
    },
  },

  vclweb_create__deps: ['$VCL'],
  vclweb_create: function (kind, parent) {
    var name = UTF8ToString(kind);
    var id = VCL.elements.length;
    var adopted = VCL.adopt(name, id);
    var element = adopted, focus;
    if (name === 'form') {
      if (!element) {
        element = document.createElement('div');
        element.className = 'vcl-form';
        // A form the screen reader browses as the rest of the page: its
        // fields, results included, read by the reader's own keys.
        element.setAttribute('role', 'form');
      }
      // Keys also reach the form while no control holds the focus.
      if (!VCL.listening) {
        document.addEventListener('keydown', VCL.onKey, true);
        document.addEventListener('mousedown', VCL.onPageMouseDown);
        // Coming back to the page with no control focused focuses the first.
        window.addEventListener('focus', function () {
          VCL.call('vclweb_activated', [], []);
        });
        VCL.listening = true;
      }
      // The field's menu is the user's asking: the right button, a long
      // press (a finger held down), the keyboard's menu key or Shift+F10.
      // On a touch screen the browser also asks for a menu of its own on a
      // tap on a selection, or once all is selected: there is none, and a
      // tap is a click, which places the caret.
      element.addEventListener('touchstart', function () { VCL.touchDown = true; }, { passive: true });
      element.addEventListener('touchend', function () {
        VCL.touchDown = false;
        VCL.touchEnded = performance.now();
      }, { passive: true });
      element.addEventListener('mousedown', function (event) {
        if (event.button === 2 || event.ctrlKey) VCL.menuAsked = performance.now();
        // The press a tap makes, until its click.
        VCL.tapping = !VCL.touchDown && performance.now() - (VCL.touchEnded || -1e9) < 600;
      }, true);
      element.addEventListener('click', function () { VCL.tapping = false; }, true);
      element.addEventListener('contextmenu', function (event) {
        // A disabled control lets the pointer through (see quenvaro.css): a
        // disabled field's menu is asked of what lies under it.
        var field = event.target.vclKind === 'edit' ? event.target : VCL.disabledFieldAt(event.clientX, event.clientY);
        if (!field) return;
        event.preventDefault();
        var now = performance.now();
        var asked = !event.isTrusted || VCL.touchDown || now - (VCL.menuAsked || -1e9) < 1000;
        VCL.menuAsked = undefined;
        if (!asked) {
          if (VCL.tapping && field === event.target) {
            var caret = VCL.caretAt(field, event.clientX);
            field.setSelectionRange(caret, caret);
          }
          return;
        }
        if (VCL.busy) return;
        var x = event.clientX, y = event.clientY;
        if (!x && !y) { // from the keyboard: at the field
          var r = field.getBoundingClientRect();
          x = r.left + 4;
          y = r.bottom;
        }
        VCL.showMenu(field, x, y);
      });
      // A click on the window itself, a label, a frame or a control that
      // cannot take the focus (a disabled one lets the pointer through to
      // what lies under it) leaves the focus where it is, as on the desktop.
      element.addEventListener('mousedown', function (event) {
        var kind = (VCL.elements[VCL.idOf(event.target)] || {}).vclKind;
        if (kind === 'form' || kind === 'label' || kind === 'groupbox') event.preventDefault();
      });
      element.addEventListener('click', VCL.onClick);
      element.addEventListener('paste', function (event) {
        VCL.onPaste(event, (event.clipboardData || {}).getData ? event.clipboardData.getData('text/plain') : '');
      });
      // A typed text (a key's character, an input method's commit) keeps
      // what the program's typed-text rule keeps of it: where that differs
      // from what the browser would type, the page types it instead, over
      // the selection; what the rule keeps whole the browser types itself.
      element.addEventListener('beforeinput', function (event) {
        if (event.target.vclKind !== 'edit' || typeof event.data !== 'string' || !event.data) return;
        if (event.inputType !== 'insertText' && event.inputType !== 'insertReplacementText') return;
        var kept = VCL.typedText(event.data);
        if (kept === event.data) {
          event.target.vclAsked = kept;
          return;
        }
        event.preventDefault();
        if (kept) VCL.typeInto(event.target, kept, event.target.selectionStart, event.target.selectionEnd);
      });
      // A text the browser typed without asking first (an input method's
      // commit into a field it had not focused yet): what the rule does not
      // keep of it goes again, from before the caret where it landed.
      element.addEventListener('input', function (event) {
        var input = event.target;
        if (input.vclKind !== 'edit' || typeof event.data !== 'string' || !event.data) return;
        if (event.inputType !== 'insertText' && event.inputType !== 'insertReplacementText') return;
        var asked = input.vclAsked === event.data;
        input.vclAsked = undefined;
        if (asked) return;
        var kept = VCL.typedText(event.data);
        var end = input.selectionEnd, from = end - event.data.length;
        if (kept === event.data || from < 0 || input.value.slice(from, end) !== event.data) return;
        VCL.typeInto(input, kept, from, end);
      });
      // A composition (an input method's text shown as it is made) cannot be
      // stopped as it goes: once it is committed, what it typed is what the
      // rule keeps of the commit, in place of what the composition replaced.
      element.addEventListener('compositionstart', function (event) {
        var input = event.target;
        if (input.vclKind !== 'edit') return;
        input.vclComposing = { from: input.selectionStart, to: input.selectionEnd, length: input.value.length };
      });
      element.addEventListener('compositionend', function (event) {
        if (event.target.vclKind !== 'edit' || typeof event.data !== 'string') return;
        VCL.endComposition(event.target, event.data);
      });
      element.addEventListener('drop', function (event) {
        if (!event.dataTransfer) return;
        var id = VCL.idOf(event.target);
        if (!VCL.elements[id] || VCL.elements[id].vclKind !== 'edit') return;
        var input = VCL.focusable[id];
        input.focus();
        // The text goes where the mouse lets it go, over no selection, as a
        // field on the desktop takes a drop.
        if (!VCL.busy) {
          var at = VCL.caretAt(input, event.clientX);
          input.setSelectionRange(at, at);
        }
        VCL.onPaste(event, event.dataTransfer.getData('text/plain'));
      });
      focus = element;
    } else if (name === 'label') {
      if (!element) {
        element = document.createElement('span');
        element.className = 'vcl-label';
      }
      focus = null;
    } else if (name === 'edit') {
      if (!element) {
        element = document.createElement('input');
        element.type = 'text';
        element.className = 'vcl-edit';
        element.spellcheck = false;
        element.autocomplete = 'off';
        element.setAttribute('autocapitalize', 'off');
        element.setAttribute('autocorrect', 'off');
      }
      focus = element;
    } else if (name === 'button') {
      if (!element) {
        element = document.createElement('button');
        element.type = 'button';
        element.className = 'vcl-button';
      }
      focus = element;
    } else if (name === 'checkbox' || name === 'radio') {
      if (!element) {
        element = document.createElement('label');
        element.className = 'vcl-choice vcl-' + name;
        var input = document.createElement('input');
        input.type = name;
        var caption = document.createElement('span');
        caption.className = 'vcl-caption';
        element.appendChild(input);
        element.appendChild(caption);
      }
      focus = element.querySelector('input');
      // Unchecked until the program says otherwise, as a new one (the first
      // HTML may come from another build, on a host that lets files be kept).
      focus.checked = focus.defaultChecked = focus.vclChecked = false;
    } else {
      if (!element) {
        element = document.createElement('div');
        element.className = 'vcl-group';
        element.setAttribute('role', 'group');
        var frame = document.createElement('fieldset');
        frame.className = 'vcl-frame';
        frame.setAttribute('aria-hidden', 'true');
        var legend = document.createElement('legend');
        frame.appendChild(legend);
        element.appendChild(frame);
        element.tabIndex = -1; // the arrow keys can put the focus on it
      }
      focus = element;
    }
    element.vclKind = name;
    element.vclId = id;
    element.dataset.vclKind = name;
    element.dataset.vclId = String(id);
    VCL.elements.push(element);
    VCL.focusable.push(focus);
    if (adopted) {
      // In place already.
    } else if (name === 'form') {
      var page = document.getElementById('quenvaro') || document.body;
      element.hidden = true;
      page.appendChild(element);
    } else {
      VCL.elements[parent].appendChild(element);
    }
    return id;
  },

  vclweb_destroy__deps: ['$VCL'],
  vclweb_destroy: function (id) {
    var element = VCL.elements[id];
    if (!element) return;
    element.remove();
    for (var i = id; i < VCL.elements.length; ++i)
      if (VCL.elements[i] && !VCL.elements[i].isConnected) {
        VCL.elements[i] = null;
        VCL.focusable[i] = null;
      }
  },

  vclweb_set_bounds__deps: ['$VCL'],
  vclweb_set_bounds: function (id, left, top, width, height) {
    var style = VCL.elements[id].style;
    style.left = left + 'px';
    style.top = top + 'px';
    if (width >= 0) style.width = width + 'px';
    if (height >= 0) style.height = height + 'px';
  },

  vclweb_set_font__deps: ['$VCL'],
  vclweb_set_font: function (id, family, pixels, bold) {
    var style = VCL.elements[id].style;
    // The stand-in shipped with the page, where the family is not installed.
    style.fontFamily = '"' + UTF8ToString(family) + '", "Quenvaro Sans"';
    style.fontSize = pixels + 'px';
    style.fontWeight = bold ? 'bold' : 'normal';
  },

  vclweb_set_caption__deps: ['$VCL'],
  vclweb_set_caption: function (id, shown, place) {
    var element = VCL.elements[id];
    var text = UTF8ToString(shown);
    if (element.vclKind === 'form') {
      document.title = text;
      element.setAttribute('aria-label', text);
    } else if (element.vclKind === 'groupbox') {
      VCL.setCaption(element.querySelector('legend'), text, place);
      element.setAttribute('aria-label', text);
    } else if (element.vclKind === 'checkbox' || element.vclKind === 'radio') {
      VCL.setCaption(element.querySelector('.vcl-caption'), text, place);
    } else {
      VCL.setCaption(element, text, place);
    }
  },

  vclweb_set_enabled__deps: ['$VCL'],
  vclweb_set_enabled: function (id, enabled, own) {
    var element = VCL.elements[id];
    element.dataset.enabled = own ? 'true' : 'false';
    var focus = VCL.focusable[id];
    element.classList.toggle('vcl-disabled', !enabled);
    // A disabled control loses the focus at once, not at the browser's next
    // update: no control holds it then, and Tab starts over.
    var active = document.activeElement;
    if (!enabled && active && (active === focus || element.contains(active))) active.blur();
    if (focus && 'disabled' in focus && focus !== element.parentElement) focus.disabled = !enabled;
    if (element.vclKind === 'groupbox') element.setAttribute('aria-disabled', String(!enabled));
  },

  vclweb_registered__deps: ['$VCL'],
  vclweb_registered: function (id, index, tabOrder) {
    VCL.elements[id].dataset.control = String(index);
    VCL.elements[id].vclTabOrder = tabOrder;
  },

  vclweb_set_checked__deps: ['$VCL'],
  vclweb_set_checked: function (id, checked) {
    var input = VCL.focusable[id];
    input.vclChecked = !!checked;
    input.checked = !!checked;
    input.defaultChecked = !!checked; // in the window's markup too
    input.setAttribute('aria-checked', String(!!checked));
  },

  vclweb_set_name__deps: ['$VCL'],
  vclweb_set_name: function (id, name) {
    VCL.elements[id].dataset.name = UTF8ToString(name);
  },

  vclweb_set_accessible__deps: ['$VCL'],
  vclweb_set_accessible: function (id, name, description) {
    var focus = VCL.focusable[id] || VCL.elements[id];
    focus.setAttribute('aria-label', UTF8ToString(name));
    var text = UTF8ToString(description);
    if (text) focus.setAttribute('aria-description', text);
  },

  vclweb_focus__deps: ['$VCL'],
  vclweb_focus: function (id, select) {
    var focus = VCL.focusable[id];
    if (!focus) return;
    focus.focus({ preventScroll: true });
    if (select && focus.select) focus.select();
  },

  vclweb_focused__deps: ['$VCL'],
  vclweb_focused: function () {
    var active = document.activeElement;
    if (!active || active === document.body) return -1;
    var id = VCL.idOf(active);
    return VCL.elements[id] && VCL.elements[id].vclKind !== 'form' ? id : -1;
  },

  // A field's text as UTF-16 units into the program's memory: the number of
  // units; `buffer` is written only when `capacity` holds them.
  vclweb_get_text__deps: ['$VCL'],
  vclweb_get_text: function (id, buffer, capacity) {
    var value = VCL.focusable[id].value;
    if (value.length <= capacity) VCL.writeUnits(value, buffer);
    return value.length;
  },

  vclweb_set_text__deps: ['$VCL'],
  vclweb_set_text: function (id, buffer, length) {
    var input = VCL.focusable[id];
    if (VCL.written.indexOf(id) < 0) VCL.written.push(id);
    var text = '';
    for (var i = 0; i < length; i += 4096)
      text += String.fromCharCode.apply(null, HEAPU8.subarray(buffer + i, buffer + Math.min(length, i + 4096)));
    input.vclComposing = undefined; // a composition ends with the text it was in
    input.value = text;
    input.setSelectionRange(0, 0); // its start shows
    input.scrollLeft = 0;
  },

  vclweb_label_height__deps: ['$VCL'],
  vclweb_label_height: function (id) {
    var label = VCL.elements[id];
    if (label.offsetHeight > 0) return label.offsetHeight;
    // The window is not shown yet: measured on a copy laid out out of sight.
    var copy = label.cloneNode(true);
    copy.style.visibility = 'hidden';
    copy.style.position = 'absolute';
    document.body.appendChild(copy);
    var height = copy.offsetHeight;
    copy.remove();
    return height;
  },

  vclweb_show_form__deps: ['$VCL'],
  vclweb_show_form: function (id, width, height) {
    var form = VCL.elements[id];
    form.style.width = width + 'px';
    form.style.height = height + 'px';
    form.hidden = false;
    VCL.tookOver(form);
    VCL.arrange(form);
    VCL.fitCaptions(form);
    // A screen turned or a window zoomed may change the layout: the
    // captions are fitted again.
    if (!VCL.fitting) {
      VCL.fitting = true;
      window.addEventListener('resize', function () { if (form.isConnected) VCL.fitCaptions(form); });
    }
    if (Module.onFormShown) Module.onFormShown(form);
  },

  vclweb_hide_form__deps: ['$VCL'],
  vclweb_hide_form: function (id) {
    VCL.elements[id].hidden = true;
  },

  // The program has ended: once no handler runs any more, the forms go and
  // the page says so.
  vclweb_ended__deps: ['$VCL'],
  vclweb_ended: function () {
    var end = function () {
      if (VCL.dead) return;
      if (VCL.busy) { setTimeout(end, 0); return; }
      VCL.call('vclweb_end', [], []);
      if (Module.onEnded) Module.onEnded();
    };
    setTimeout(end, 0);
  },

  vclweb_copy_text: function (text) {
    var value = UTF8ToString(text);
    if (navigator.clipboard && navigator.clipboard.writeText)
      navigator.clipboard.writeText(value).catch(function () { });
  },

  vclweb_box__deps: ['$VCL'],
  vclweb_box: function (caption, text, error, button) {
    VCL.boxShown = true;
    return Asyncify.handleSleep(function (wakeUp) {
      VCL.showBox(UTF8ToString(caption), UTF8ToString(text), error, UTF8ToString(button),
                  function () { wakeUp(0); });
    });
  },

  vclweb_report__deps: ['$VCL'],
  vclweb_report: function (caption, text) {
    VCL.report(UTF8ToString(caption), UTF8ToString(text));
  },

  // The program's words for what the page reports by itself.
  vclweb_set_texts__deps: ['$VCL'],
  vclweb_set_texts: function (failure, pasteRefused, ok) {
    VCL.texts = { failure: UTF8ToString(failure), pasteRefused: UTF8ToString(pasteRefused),
                  ok: UTF8ToString(ok) };
  },
});
