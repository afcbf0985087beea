// The page under test, in headless Chromium, driven from outside: the
// behaviour suite's remote driver sends one command per line on standard
// input and reads one answer line per command, as with the Windows window
// (tests/behaviour/wire.h; tests/win32/window_agent.cpp lists the commands).
// Every action reaches the page as the browser's own input events (keys,
// mouse, text) through the DevTools protocol; what the window shows is read
// from the page's elements.
//
//   node web_agent.mjs SITE     (the built site folder, served on this machine)
//
// With QUENVARO_PAGE_PHONE=1 the page is on a 360 x 800 touch screen: the
// window in one column, each control brought into view and tapped (the
// editing keys those of a desktop: the suite's keys include Ctrl+A, which an
// emulated phone's editing leaves alone).
import { createInterface } from 'node:readline';
import { Chromium } from '../../tools/web/chromium.mjs';
import { serve } from '../../tools/web/serve.mjs';

const site = process.argv[2];
if (!site) {
  console.error('usage: node web_agent.mjs SITE');
  process.exit(2);
}

const server = await serve(site);
const address = `http://127.0.0.1:${server.address().port}/`;
const browser = await Chromium.launch({ width: 900, height: 700 });
const phone = process.env.QUENVARO_PAGE_PHONE === '1';
if (phone) {
  await browser.page('Emulation.setDeviceMetricsOverride', { width: 360, height: 800, deviceScaleFactor: 3, mobile: false });
  await browser.page('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
}

// The suite's modifier bits (model::Modifier) as the protocol's.
const kShift = 1, kControl = 2, kAlt = 4;
function protocolModifiers(bits) {
  return (bits & kAlt ? 1 : 0) | (bits & kControl ? 2 : 0) | (bits & kShift ? 8 : 0);
}

// model::Key, in its order.
const keyNames = ['Tab', 'Backtab', 'Left', 'Right', 'Up', 'Down', 'Home', 'Space', 'Return',
  'Escape', 'Backspace', 'Delete', 'Character'];
const namedKeys = {
  Tab: { key: 'Tab', code: 'Tab', vk: 9 },
  Backtab: { key: 'Tab', code: 'Tab', vk: 9 },
  Left: { key: 'ArrowLeft', code: 'ArrowLeft', vk: 37 },
  Right: { key: 'ArrowRight', code: 'ArrowRight', vk: 39 },
  Up: { key: 'ArrowUp', code: 'ArrowUp', vk: 38 },
  Down: { key: 'ArrowDown', code: 'ArrowDown', vk: 40 },
  Home: { key: 'Home', code: 'Home', vk: 36 },
  Space: { key: ' ', code: 'Space', vk: 32, text: ' ' },
  Return: { key: 'Enter', code: 'Enter', vk: 13, text: '\r' },
  Escape: { key: 'Escape', code: 'Escape', vk: 27 },
  Backspace: { key: 'Backspace', code: 'Backspace', vk: 8 },
  Delete: { key: 'Delete', code: 'Delete', vk: 46 },
};
// The US layout's sign keys: the key's code, its virtual key, and whether
// Shift types the sign.
const signs = {
  '-': ['Minus', 189, false], '_': ['Minus', 189, true], '=': ['Equal', 187, false],
  '+': ['Equal', 187, true], ',': ['Comma', 188, false], '<': ['Comma', 188, true],
  '.': ['Period', 190, false], '>': ['Period', 190, true], '/': ['Slash', 191, false],
  '?': ['Slash', 191, true], ';': ['Semicolon', 186, false], ':': ['Semicolon', 186, true],
  "'": ['Quote', 222, false], '"': ['Quote', 222, true], '[': ['BracketLeft', 219, false],
  '{': ['BracketLeft', 219, true], ']': ['BracketRight', 221, false], '}': ['BracketRight', 221, true],
  '\\': ['Backslash', 220, false], '|': ['Backslash', 220, true], '`': ['Backquote', 192, false],
  '~': ['Backquote', 192, true], '!': ['Digit1', 49, true], '@': ['Digit2', 50, true],
  '#': ['Digit3', 51, true], '$': ['Digit4', 52, true], '%': ['Digit5', 53, true],
  '^': ['Digit6', 54, true], '&': ['Digit7', 55, true], '*': ['Digit8', 56, true],
  '(': ['Digit9', 57, true], ')': ['Digit0', 48, true], ' ': ['Space', 32, false],
};

// The key that types a character on a US keyboard, with the Shift it needs.
function keyOfCharacter(c) {
  if (/^[a-z]$/i.test(c))
    return { key: c, code: 'Key' + c.toUpperCase(), vk: c.toUpperCase().charCodeAt(0), shift: c !== c.toLowerCase() };
  if (/^[0-9]$/.test(c)) return { key: c, code: 'Digit' + c, vk: c.charCodeAt(0), shift: false };
  const sign = signs[c];
  if (sign) return { key: c, code: sign[0], vk: sign[1], shift: sign[2] };
  return null;
}

// A key pressed and released, or held down for `repeats` auto-repeats
// between its press and its release.
async function sendKey(k, bits, repeats = -1) {
  const modifiers = protocolModifiers(bits);
  // Alt or Control with a key types nothing.
  const text = bits & (kAlt | kControl) ? undefined : k.text;
  const common = { modifiers, key: k.key, code: k.code, windowsVirtualKeyCode: k.vk, nativeVirtualKeyCode: k.vk };
  for (let press = 0; press <= Math.max(0, repeats); ++press) {
    const autoRepeat = press > 0;
    await browser.page('Input.dispatchKeyEvent', text !== undefined
      ? { type: 'keyDown', text, unmodifiedText: text, autoRepeat, ...common }
      : { type: 'rawKeyDown', autoRepeat, ...common });
  }
  await browser.page('Input.dispatchKeyEvent', { type: 'keyUp', ...common });
  await settle();
}

// The key of a P or H command (model::Key, modifier bits, the character),
// with the modifiers it is pressed with; null for a character no key of the
// layout types.
function keyOf(index, bits, code) {
  const name = keyNames[index];
  const character = String.fromCharCode(code);
  if (name === 'Backtab') bits |= kShift;
  if (name !== 'Character') return [namedKeys[name], bits];
  const k = keyOfCharacter(character);
  if (!k) return null;
  // A letter by its letter, Shift as asked; a sign by the key that types
  // it, with Shift only where the layout needs it.
  const letter = /^[a-z]$/i.test(character);
  const shifted = letter ? (bits & kShift) !== 0 : k.shift;
  bits = (bits & ~kShift) | (shifted ? kShift : 0);
  const key = letter ? (shifted ? character.toUpperCase() : character.toLowerCase()) : character;
  return [{ key, code: k.code, vk: k.vk, text: key }, bits];
}

// Boxes: every box is read once, as it shows, and answered as asked.
let answer = 1; // behaviour::BoxAnswer: ClickButton, Enter, Escape, Space, CloseBox
let boxes = [];

function hexBytes(text) {
  const bytes = Buffer.from(text, 'utf8');
  return bytes.length ? bytes.toString('hex') : '-';
}
function hexUnits(text) {
  let out = '';
  for (let i = 0; i < text.length; ++i) out += text.charCodeAt(i).toString(16).padStart(4, '0');
  return out || '-';
}
function unitsFromHex(hex) {
  if (hex === '-') return '';
  let out = '';
  for (let i = 0; i + 4 <= hex.length; i += 4) out += String.fromCharCode(parseInt(hex.slice(i, i + 4), 16));
  return out;
}

let lastTap = { x: -1000, y: -1000, at: 0 };
async function clickAt(x, y) {
  if (phone) {
    // Two taps on one spot less than about 400 ms apart are a double tap
    // (after which the browser drops the next typed character): a user taps
    // again where they just tapped only after a pause.
    const since = Date.now() - lastTap.at;
    if (Math.hypot(x - lastTap.x, y - lastTap.y) < 50 && since < 500)
      await new Promise((done) => setTimeout(done, 500 - since));
    // The browser makes the tap a click a moment later: the action is over
    // with the click's next frame, or after half a second where there is
    // none. (The promise is left in the page, not awaited here: the tap is
    // sent first.)
    await browser.evaluate(`void (window.vclTapped = new Promise((done) => {
      const over = () => { document.removeEventListener('click', over, true); requestAnimationFrame(() => done()); };
      document.addEventListener('click', over, true);
      setTimeout(over, 500);
    }))`);
    await browser.page('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x, y }] });
    await browser.page('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    lastTap = { x, y, at: Date.now() };
    await browser.evaluate('window.vclTapped');
    return;
  }
  const at = { x, y, button: 'left', clickCount: 1 };
  await browser.page('Input.dispatchMouseEvent', { type: 'mousePressed', ...at });
  await browser.page('Input.dispatchMouseEvent', { type: 'mouseReleased', ...at });
}

// The events of an action, and whatever they set off, until the program
// waits for nothing: each box that shows meanwhile is answered.
async function settle() {
  for (let round = 0; round < 1000; ++round) {
    // At once the first time (an action that opens no box has ended when
    // its events are delivered), then after the page's next turn.
    const look = `(() => {
      const box = document.querySelector('dialog.vcl-box[open]');
      const now = { busy: typeof VCL !== 'undefined' && VCL.busy,
                    box: box ? { ...box.vclBox, seen: !!box.vclSeen } : null };
      if (box) box.vclSeen = true;
      if (!now.box && !now.busy) now.state = ${readState};
      return now;
    })()`;
    const now = await browser.evaluate(round === 0 ? look
      : `new Promise((done) => setTimeout(() => done(${look}), 0))`);
    if (!now.box) {
      if (now.busy) continue;
      shown = now.state; // what the window shows once the action is over
      return;
    }
    if (now.box.seen) continue;
    const box = now.box;
    boxes.push(`${hexBytes(box.caption)} ${hexBytes(box.text)} ${box.error ? 1 : 0} ${box.buttons.map(hexBytes).join(',') || '-'}`);
    switch (answer) {
      case 0:
      case 4: {
        const selector = answer === 0 ? 'dialog.vcl-box[open] .vcl-box-buttons button' : 'dialog.vcl-box[open] .vcl-box-close';
        const r = await browser.evaluate(`(() => { const r = document.querySelector('${selector}').getBoundingClientRect();
          return { x: r.left + r.width / 2, y: r.top + r.height / 2 }; })()`);
        await clickAt(r.x, r.y);
        break;
      }
      case 1:
        await sendKeyRaw(namedKeys.Return);
        break;
      case 2:
        await sendKeyRaw(namedKeys.Escape);
        break;
      case 3:
        await sendKeyRaw(namedKeys.Space);
        break;
    }
  }
  throw new Error('the page does not settle');
}

async function sendKeyRaw(k) {
  const common = { modifiers: 0, key: k.key, code: k.code, windowsVirtualKeyCode: k.vk, nativeVirtualKeyCode: k.vk };
  await browser.page('Input.dispatchKeyEvent', k.text !== undefined
    ? { type: 'keyDown', text: k.text, unmodifiedText: k.text, ...common }
    : { type: 'rawKeyDown', ...common });
  await browser.page('Input.dispatchKeyEvent', { type: 'keyUp', ...common });
}

async function restart() {
  await browser.navigate(address);
  await browser.until("document.querySelector('.vcl-form:not([hidden]):not([data-first-paint])') && document.activeElement !== document.body");
  boxes = [];
}

// On a phone, a scroll under way ends first (the browser animates the one a
// key asks for, Home or Space on a button: what lies under a finger moves
// until it ends): the page is still for two frames.
const scrollEnded = `new Promise((done) => {
  let last = '', still = 0, frames = 0;
  const look = () => {
    const now = scrollX + ',' + scrollY;
    still = now === last ? still + 1 : 0;
    last = now;
    if (still >= 2 || ++frames > 120) done(); else requestAnimationFrame(look);
  };
  requestAnimationFrame(look);
})`;

async function click(index) {
  if (phone) await browser.evaluate(scrollEnded);
  const r = await browser.evaluate(`(() => {
    const e = document.querySelector('[data-control="${index}"]');
    if (!e || e.classList.contains('vcl-label') || e.classList.contains('vcl-group')) return null;
    const focus = e.matches('input, button') ? e : e.querySelector('input');
    if (focus && focus.disabled) return null;
    // A control off the screen is scrolled to the top, as a user scrolls a
    // screenful at a time: the taps that follow land on other spots.
    if (${phone}) {
      const r = e.getBoundingClientRect();
      if (r.top < 0 || r.bottom > innerHeight) e.scrollIntoView({ block: 'start' });
    }
    const r = e.getBoundingClientRect();
    return { x: r.left + r.width / 2, y: r.top + r.height / 2 };
  })()`);
  if (!r) return;
  await clickAt(r.x, r.y);
  await settle();
}

async function paste(text) {
  await browser.evaluate(`(() => {
    const target = document.activeElement;
    const data = new DataTransfer();
    data.setData('text/plain', ${JSON.stringify(text)});
    target.dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true }));
  })()`);
  await settle();
}

let lastControls = [];
// What the window showed after the last action, read with its end.
let shown = null;

// What the window shows: whether it is closed, the control holding the
// focus, and each control's state.
const readState = `(() => {
    const form = document.querySelector('.vcl-form');
    const controls = [...document.querySelectorAll('[data-control]')]
      .sort((a, b) => a.dataset.control - b.dataset.control);
    const active = document.activeElement;
    let focus = -1;
    controls.forEach((c, i) => { if (c === active || c.contains(active) && active !== c.parentElement) focus = i; });
    if (focus >= 0 && controls[focus].classList.contains('vcl-group') && controls[focus] !== active) focus = -1;
    return {
      closed: !form || form.hidden,
      focus,
      controls: controls.map((c) => {
        const input = c.matches('input') ? c : c.querySelector(':scope > input');
        const edit = c.matches('input.vcl-edit');
        const label = edit ? document.querySelector('[data-name="' + c.dataset.name + '_EditLabel"]') : null;
        const backward = edit && c.selectionDirection === 'backward';
        return {
          enabled: c.dataset.enabled !== 'false',
          checked: !edit && !!(input && input.checked),
          label: !!label && label.dataset.enabled !== 'false',
          caret: edit ? (backward ? c.selectionStart : c.selectionEnd) : 0,
          anchor: edit ? (backward ? c.selectionEnd : c.selectionStart) : 0,
          text: edit ? c.value : '',
        };
      }),
    };
  })()`;

async function state() {
  const s = shown || (await browser.evaluate(readState));
  // Once the program has ended its window is gone from the page: what it
  // showed last stands.
  if (s.closed && s.controls.length === 0) s.controls = lastControls;
  lastControls = s.controls;
  let out = `${s.closed ? 1 : 0} ${s.focus}`;
  for (const c of s.controls)
    out += ` ${c.enabled ? 1 : 0} ${c.checked ? 1 : 0} ${c.label ? 1 : 0} ${c.caret} ${c.anchor} ${hexUnits(c.text)}`;
  return out;
}

async function handle(line) {
  const [command, ...args] = line.trim().split(/\s+/);
  if (command !== 'S' && command !== 'B' && command !== 'N') shown = null;
  switch (command) {
    case 'R':
      await restart();
      return 'ok';
    case 'N': {
      if (!(await browser.evaluate("!!document.querySelector('.vcl-form')"))) await restart();
      const names = await browser.evaluate(`[...document.querySelectorAll('[data-control]')]
        .sort((a, b) => a.dataset.control - b.dataset.control).map((c) => c.dataset.name)`);
      return ['names', ...names].join(' ');
    }
    case 'A':
      answer = Number(args[0]);
      return 'ok';
    case 'B': {
      const reply = [String(boxes.length), ...boxes].join('\n');
      boxes = [];
      return reply;
    }
    case 'C':
      await click(Number(args[0]));
      return 'ok';
    case 'P':
    case 'H': {
      const key = keyOf(Number(args[0]), Number(args[1]), Number(args[2]));
      if (key) await sendKey(key[0], key[1], command === 'H' ? Number(args[3]) : -1);
      return 'ok';
    }
    case 'T': {
      const character = String.fromCharCode(Number(args[0]));
      if (character === '\t') {
        await sendKey(namedKeys.Tab, 0);
      } else {
        const k = character.charCodeAt(0) >= 0x20 && character.charCodeAt(0) < 0x7f ? keyOfCharacter(character) : null;
        if (k) {
          await sendKey({ key: character, code: k.code, vk: k.vk, text: character }, k.shift ? kShift : 0);
        } else {
          // A key of another layout, or a dead key and the key after it:
          // the key's text is the character.
          const key = character.charCodeAt(0) >= 0x20 ? character : 'Unidentified';
          await sendKey({ key, code: '', vk: 0, text: character }, 0);
        }
      }
      return 'ok';
    }
    case 'V':
      await paste(unitsFromHex(args[0]));
      return 'ok';
    case 'I': {
      // An input method's commit; composed, its text shown as a composition
      // first, which the commit then ends.
      const text = unitsFromHex(args[0]);
      if (args[1] === '1')
        await browser.page('Input.imeSetComposition', { text, selectionStart: text.length, selectionEnd: text.length });
      await browser.page('Input.insertText', { text });
      await settle();
      return 'ok';
    }
    case 'D': {
      // Dragged from elsewhere and let go in the middle of the focused field.
      const at = await browser.evaluate(`(() => {
        const e = document.activeElement;
        if (!e || !e.matches('input.vcl-edit')) return null;
        const r = e.getBoundingClientRect();
        return { x: r.left + r.width / 2, y: r.top + r.height / 2 };
      })()`);
      if (at) {
        const data = { items: [{ mimeType: 'text/plain', data: unitsFromHex(args[0]) }], dragOperationsMask: 1 };
        for (const type of ['dragEnter', 'dragOver', 'drop'])
          await browser.page('Input.dispatchDragEvent', { type, ...at, data });
      }
      await settle();
      return 'ok';
    }
    case 'S':
      return state();
    default:
      return '?';
  }
}

const lines = createInterface({ input: process.stdin, terminal: false });
for await (const line of lines) {
  let reply;
  try {
    reply = await handle(line);
  } catch (error) {
    console.error(`web_agent: ${line.slice(0, 40)}: ${error.message}`);
    reply = '?';
  }
  process.stdout.write(reply + '\n');
}
await browser.close();
server.close();
