// The page as a host and a user can trust it, in headless Chromium: pastes of
// any length and with any character, a paste answered while a box waits, a
// failure of the program itself, the service worker beside other
// applications and behind a host that lets files be cached, and a word where
// the program cannot run.
//
//   node trust_test.mjs SITE
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { createServer } from 'node:http';
import { cpSync, mkdirSync, mkdtempSync, readFileSync, rmSync, symlinkSync, writeFileSync } from 'node:fs';
import { readFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { extname, join, normalize, resolve } from 'node:path';
import { Chromium } from '../../tools/web/chromium.mjs';
import { hostHeaders, serve } from '../../tools/web/serve.mjs';

const [site] = process.argv.slice(2);
let server, address, browser;
const formShown = "document.querySelector('.vcl-form:not([hidden]):not([data-first-paint])') && document.activeElement !== document.body";

before(async () => {
  server = await serve(site);
  address = `http://127.0.0.1:${server.address().port}/`;
  browser = await Chromium.launch({ width: 900, height: 700 });
});
after(async () => {
  await browser?.close();
  server?.close();
});

async function open(url = address) {
  await browser.navigate(url);
  await browser.until(formShown);
}

async function clickOn(selector) {
  const at = await browser.evaluate(`(() => { const r = document.querySelector(${JSON.stringify(selector)}).getBoundingClientRect();
    return { x: r.left + r.width / 2, y: r.top + r.height / 2 }; })()`);
  for (const type of ['mousePressed', 'mouseReleased'])
    await browser.page('Input.dispatchMouseEvent', { type, ...at, button: 'left', clickCount: 1 });
}

// The program's answer has come once no handler waits and no box shows.
const settled = "!VCL.busy && !document.querySelector('dialog[open]')";
const openBox = "document.querySelector('dialog.vcl-box[open]')";

// A text of `length` characters made in the page, pasted into the focused
// field the way `how` brings it: a paste, a drop, or the menu's "Pegar".
async function paste(how, text) {
  await browser.evaluate(`(async () => {
    const text = ${text};
    const field = document.activeElement;
    if (${JSON.stringify(how)} === 'menu') {
      navigator.clipboard.readText = () => Promise.resolve(text);
      const r = field.getBoundingClientRect();
      field.dispatchEvent(new MouseEvent('contextmenu', { bubbles: true, cancelable: true, clientX: r.left + 4, clientY: r.top + 4 }));
      [...document.querySelectorAll('.vcl-menu > button')].find((b) => b.textContent === 'Pegar').click();
      await new Promise((done) => setTimeout(done, 0));
      return;
    }
    const data = new DataTransfer();
    data.setData('text/plain', text);
    const event = ${JSON.stringify(how)} === 'drop'
      ? new DragEvent('drop', { dataTransfer: data, bubbles: true, cancelable: true })
      : new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true });
    field.dispatchEvent(event);
  })()`);
}

const fieldOf = (name) => `document.querySelector('[data-name=${name}]')`;

test('a paste of any length lands whole, by every way, and the page goes on working', async () => {
  await open();
  await clickOn('[data-name=Cb_temperaturas] input');
  await clickOn('[data-name=RB_centigrados] input');
  for (const [how, length] of [['paste', 1e6], ['drop', 1e6], ['menu', 1e6], ['paste', 1e7]]) {
    await browser.evaluate(`${fieldOf('E_centigrados')}.focus(), ${fieldOf('E_centigrados')}.value = ''`);
    await paste(how, `'2'.repeat(${length})`);
    await browser.until(`${fieldOf('E_centigrados')}.value.length === ${length}`, 60000);
    assert.equal(await browser.evaluate(`/^2+$/.test(${fieldOf('E_centigrados')}.value)`), true, how);
    // A click after: the converter reads the figure (too large: its box), and
    // the box is answered.
    await clickOn('[data-name=B_convertir]');
    await browser.until(openBox, 60000);
    await clickOn('dialog.vcl-box[open] .vcl-box-buttons button');
    await browser.until(settled);
  }
  // And the window still answers: the switch turns the converter off.
  await clickOn('[data-name=Cb_temperaturas] input');
  assert.equal(await browser.evaluate(`${fieldOf('E_centigrados')}.disabled`), true);
});

test('a pasted NUL reaches the paste rule: the field refuses the text, as on the desktop', async () => {
  await open();
  await clickOn('[data-name=Cb_temperaturas] input');
  await clickOn('[data-name=RB_centigrados] input');
  await browser.evaluate(`${fieldOf('E_centigrados')}.focus()`);
  await paste('paste', JSON.stringify('12\u00003\u0085\ufeff'));
  assert.equal(await browser.evaluate(`${fieldOf('E_centigrados')}.value`), '12\ufffd3\ufffd\ufeff');
  await clickOn('[data-name=B_convertir]');
  await browser.until(openBox);
  assert.equal(await browser.evaluate(`${fieldOf('E_kelvin')}.value`), '');
  await clickOn('dialog.vcl-box[open] .vcl-box-buttons button');
  await browser.until(settled);
});

// What a key or an input method types keeps what the program's typed-text
// rule keeps, as on the desktop: a control character (C0, DEL, C1) types
// nothing, so a commit with a line break types its lines joined; a
// byte-order mark, a soft hyphen and a line separator type. Each case into a
// field holding "1", its caret at the end.
test('a typed text reaches the typed-text rule: by a key, an input method\'s commit and its composition', async () => {
  await open();
  await clickOn('[data-name=Cb_temperaturas] input');
  await clickOn('[data-name=RB_centigrados] input');
  const cases = [
    // how, the text, what the field holds after it
    ['key', '\u0085', '1'], ['key', '\u009f', '1'], ['key', '\u007f', '1'], ['key', '\u00ad', '1\u00ad'],
    ['key', '\ufeff', '1\ufeff'], ['key', '\u2028', '1\u2028'], ['key', '\u00e9', '1\u00e9'],
    ['commit', '25\r99', '12599'], ['commit', '25\n\u008599', '12599'], ['commit', '\ufeff4', '1\ufeff4'],
    ['commit', '8\u20289', '18\u20289'], ['commit', '\u0085', '1'],
    ['composed', '25\r99', '12599'], ['composed', '4\u00855', '145'], ['composed', '\ufeff4', '1\ufeff4'],
    ['composed', '7', '17'],
  ];
  for (const [how, text, kept] of cases) {
    await browser.evaluate(`(() => { const f = ${fieldOf('E_centigrados')}; f.focus(); f.value = '1'; f.setSelectionRange(1, 1); })()`);
    if (how === 'key') {
      const k = { key: text, code: '', text, unmodifiedText: text };
      await browser.page('Input.dispatchKeyEvent', { type: 'keyDown', ...k });
      await browser.page('Input.dispatchKeyEvent', { type: 'keyUp', key: text, code: '' });
    } else {
      if (how === 'composed')
        await browser.page('Input.imeSetComposition', { text, selectionStart: text.length, selectionEnd: text.length });
      await browser.page('Input.insertText', { text });
    }
    const shown = await browser.evaluate(`(() => { const f = ${fieldOf('E_centigrados')};
      return { value: f.value, caret: f.selectionStart, anchor: f.selectionEnd }; })()`);
    assert.deepEqual(shown, { value: kept, caret: kept.length, anchor: kept.length }, `${how} ${JSON.stringify(text)}`);
  }
  // A typed byte-order mark is field text by the Latin-1 rule: the
  // converter reads "?" in it and says so.
  await browser.evaluate(`(() => { const f = ${fieldOf('E_centigrados')}; f.value = ''; f.focus(); })()`);
  await browser.page('Input.insertText', { text: '\ufeff25' });
  await clickOn('[data-name=B_convertir]');
  await browser.until(openBox);
  assert.equal(await browser.evaluate(`${fieldOf('E_kelvin')}.value`), '');
  await clickOn('dialog.vcl-box[open] .vcl-box-buttons button');
  await browser.until(settled);
});

test('a paste the clipboard answers while a box waits is dropped, and the page lives on', async () => {
  await open();
  await clickOn('[data-name=Cb_temperaturas] input');
  await clickOn('[data-name=RB_centigrados] input');
  // "Pegar" asked, the clipboard answering only once a box is open.
  await browser.evaluate(`(() => {
    const field = ${fieldOf('E_centigrados')};
    field.focus();
    navigator.clipboard.readText = () => new Promise((answer) => {
      const wait = () => document.querySelector('dialog[open]') ? setTimeout(() => answer('25'), 50) : setTimeout(wait, 5);
      wait();
    });
    const r = field.getBoundingClientRect();
    field.dispatchEvent(new MouseEvent('contextmenu', { bubbles: true, cancelable: true, clientX: r.left + 4, clientY: r.top + 4 }));
    [...document.querySelectorAll('.vcl-menu > button')].find((b) => b.textContent === 'Pegar').click();
  })()`);
  await clickOn('[data-name=B_convertir]'); // the field is empty: its box
  await browser.until(openBox);
  await new Promise((done) => setTimeout(done, 300)); // the clipboard answers meanwhile
  assert.equal(await browser.evaluate(`${fieldOf('E_centigrados')}.value`), '');
  assert.equal(await browser.evaluate('VCL.busy'), true);
  await clickOn('dialog.vcl-box[open] .vcl-box-buttons button');
  await browser.until(settled);
  // Every control answers again.
  await clickOn('[data-name=Cb_temperaturas] input');
  assert.equal(await browser.evaluate(`${fieldOf('E_centigrados')}.disabled`), true);
});

test('a failure of the program itself is reported, the program ends and the page opens it again', async () => {
  for (const how of ['call', 'enter']) {
    await open();
    // Memory the program does not have: a WebAssembly trap.
    await browser.evaluate(`void VCL.${how}('vclweb_pasted_line', ['number', 'number'], [0x7ff00000, 1000000])`);
    await browser.until("!document.getElementById('quenvaro-ended').hidden");
    const report = await browser.evaluate("document.getElementById('quenvaro-failed').textContent");
    assert.match(report, /^Error de la aplicación\nRuntimeError: /, how);
    assert.equal(await browser.evaluate('document.activeElement.id'), 'quenvaro-restart');
    assert.equal(await browser.evaluate("document.getElementById('quenvaro').hidden"), true);
  }
  const reloaded = browser.once('Page.loadEventFired');
  await browser.evaluate("document.getElementById('quenvaro-restart').click()");
  await reloaded;
  await browser.until(formShown);
});

test('the error box needs nothing fetched: its icon is drawn in the page', async () => {
  const requests = [];
  await browser.page('Network.enable');
  const stop = browser.on('Network.requestWillBeSent', (p) => requests.push(p.request.url));
  await open();
  await clickOn('[data-name=Cb_temperaturas] input');
  await clickOn('[data-name=RB_centigrados] input');
  await browser.evaluate(`${fieldOf('E_centigrados')}.focus(), ${fieldOf('E_centigrados')}.value = '1e5000'`);
  await clickOn('[data-name=B_convertir]');
  await browser.until(openBox);
  stop();
  await browser.page('Network.disable');
  assert.equal(await browser.evaluate(`${openBox}.vclBox.error`), true);
  assert.equal(await browser.evaluate(`!!${openBox}.querySelector('svg.vcl-box-icon-error circle')`), true);
  assert.deepEqual(requests.filter((url) => url.includes('error')), []);
  await clickOn('dialog.vcl-box[open] .vcl-box-buttons button');
  await browser.until(settled);
});

// A host of the test's own, which behaves as the case asks: files served
// with a Cache-Control of its own, scripts as plain text (refused, as
// nosniff asks), the program held back for a while or until a promise ends,
// the page's security policy sent or not.
function host(folder, { cacheControl = 'no-cache', plainScripts = [], programDelay = 0, programHeld = null,
                        policy = false } = {}) {
  const types = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.css': 'text/css',
    '.svg': 'image/svg+xml', '.png': 'image/png', '.woff2': 'font/woff2',
    '.webmanifest': 'application/manifest+json' };
  const server = createServer(async (request, response) => {
    let path = new URL(request.url, 'http://x').pathname;
    if (path.endsWith('/')) path += 'index.html';
    try {
      const body = await readFile(normalize(join(folder, path)));
      if (path === '/quenvaro.js' && programDelay) await new Promise((done) => setTimeout(done, programDelay));
      if (path === '/quenvaro.js' && programHeld) await programHeld;
      const plain = extname(path) === '.js' && (plainScripts.includes('*') || plainScripts.includes(path.slice(1)));
      response.writeHead(200, { 'Content-Type': plain ? 'text/plain' : types[extname(path)] || 'application/octet-stream',
        'Cache-Control': cacheControl, 'X-Content-Type-Options': 'nosniff',
        ...(policy ? { 'Content-Security-Policy': hostHeaders['Content-Security-Policy'] } : {}) });
      response.end(body);
    } catch {
      response.writeHead(404);
      response.end();
    }
  });
  return new Promise((done) => server.listen(0, '127.0.0.1', () => done(server)));
}

// What a test's host left in the browser: its workers and stores.
async function forget(url) {
  await browser.navigate(url);
  await browser.evaluate(`Promise.all([
    navigator.serviceWorker.getRegistrations().then((all) => Promise.all(all.map((r) => r.unregister()))),
    caches.keys().then((all) => Promise.all(all.map((n) => caches.delete(n))))])`);
}

const urlOf = (server, path = '/') => `http://127.0.0.1:${server.address().port}${path}`;

test('the service worker keeps to its own stores, beside another application on the host', async () => {
  const root = mkdtempSync(join(tmpdir(), 'quenvaro-host-'));
  symlinkSync(resolve(site), join(root, 'quenvaro'));
  mkdirSync(join(root, 'other'));
  writeFileSync(join(root, 'other', 'index.html'), '<!DOCTYPE html><title>other</title>');
  const shared = await host(root);
  try {
    await browser.navigate(urlOf(shared, '/other/'));
    const sw = readFileSync(join(site, 'sw.js'), 'utf8');
    const ours = `quenvaro ${urlOf(shared, '/quenvaro/')} `;
    const current = ours + sw.match(/const store = prefix \+ '([0-9a-f]+)'/)[1];
    // Another application's stores, an older build's, and what an
    // interrupted install of this build left.
    await browser.evaluate(`Promise.all([caches.open('other-app'), caches.open('quenvaro-old'),
      caches.open(${JSON.stringify(ours + '0123456789abcdef')}),
      caches.open(${JSON.stringify(current)}).then((c) => c.put('/half', new Response('half')))])`);
    await open(urlOf(shared, '/quenvaro/'));
    await browser.until('navigator.serviceWorker.controller !== null', 15000);
    const names = await browser.evaluate('caches.keys()');
    assert.deepEqual(names.sort(), ['other-app', 'quenvaro-old', current].sort());
    const kept = await browser.evaluate(`caches.open(${JSON.stringify(current)}).then((c) => c.keys()).then((k) => k.map((r) => new URL(r.url).pathname))`);
    assert.ok(!kept.includes('/half'), 'what an interrupted install left is gone');
    assert.ok(kept.includes('/quenvaro/quenvaro.js'), kept.join(' '));
  } finally {
    await forget(urlOf(shared, '/other/'));
    shared.close();
    rmSync(root, { recursive: true, force: true });
  }
});

// Waits until an expression of a promise is true in the page.
async function eventually(expression, timeoutMs = 15000) {
  const end = Date.now() + timeoutMs;
  while (!(await browser.evaluate(expression))) {
    if (Date.now() > end) throw new Error(`timed out waiting for ${expression}`);
    await new Promise((done) => setTimeout(done, 20));
  }
}

test('a new build reaches a returning user within two loads, on a host that lets files be cached', async () => {
  const root = mkdtempSync(join(tmpdir(), 'quenvaro-build-'));
  cpSync(site, root, { recursive: true });
  const cached = await host(root, { cacheControl: 'max-age=3600' });
  const build = "document.querySelector('meta[name=quenvaro-build]')?.content ?? 'first'";
  const storeOf = (text) => `quenvaro ${urlOf(cached)} ${text.match(/const store = prefix \+ '([0-9a-f]+)'/)[1]}`;
  try {
    const first = storeOf(readFileSync(join(root, 'sw.js'), 'utf8'));
    await open(urlOf(cached));
    await browser.until('navigator.serviceWorker.controller !== null', 15000);
    await open(urlOf(cached)); // every file now in the browser's HTTP cache too
    assert.equal(await browser.evaluate(build), 'first');
    // The next build: another page, another worker.
    const page = readFileSync(join(root, 'index.html'), 'utf8');
    writeFileSync(join(root, 'index.html'), page.replace('<head>', '<head>\n<meta name="quenvaro-build" content="second">'));
    const sw = readFileSync(join(root, 'sw.js'), 'utf8').replace(/(const store = prefix \+ ')[0-9a-f]+'/, "$1fedcba9876543210'");
    writeFileSync(join(root, 'sw.js'), sw);
    const second = storeOf(sw);
    // The first load still shows the old build; its worker finds the new one,
    // which fills its store and takes over.
    await open(urlOf(cached));
    await eventually(`caches.keys().then((k) => k.includes(${JSON.stringify(second)}) && !k.includes(${JSON.stringify(first)}))`);
    await open(urlOf(cached));
    assert.equal(await browser.evaluate(build), 'second');
  } finally {
    await forget(urlOf(cached));
    cached.close();
    rmSync(root, { recursive: true, force: true });
  }
});

// A key as the keyboard gives it: pressed (with its text, if it types) and let go.
async function press(key, code, text = '') {
  await browser.page('Input.dispatchKeyEvent', { type: text ? 'keyDown' : 'rawKeyDown', key, code, text });
  await browser.page('Input.dispatchKeyEvent', { type: 'keyUp', key, code });
}

test('the window shows before the program arrives, and what is done to it meanwhile is done once it has', async () => {
  let release;
  const held = await host(site, { policy: true, programHeld: new Promise((done) => { release = done; }) });
  try {
    await browser.page('Page.navigate', { url: urlOf(held) });
    await browser.until("document.querySelector('.vcl-form[data-first-paint]') && document.activeElement.closest('.vcl-form')");
    // Drawn as the program draws it, under the page's policy (no style in
    // the markup), its first control focused.
    const drawn = await browser.evaluate(`(() => {
      const form = document.querySelector('.vcl-form').getBoundingClientRect();
      const field = document.querySelector('[data-name=E_Isc]').getBoundingClientRect();
      return [Math.round(form.width), Math.round(form.height), Math.round(field.left - form.left), Math.round(field.top - form.top),
              document.activeElement.closest('[data-name]').dataset.name, typeof Module.form];
    })()`);
    assert.deepEqual(drawn, [728, 576, 396, 52, 'CB_datosCelula', 'undefined']);
    // Space on the focused check box (which enables the fields and puts the
    // focus in the first), two digits, Backspace, a digit, Tab and a digit;
    // then the program comes.
    await press(' ', 'Space', ' ');
    for (const [key, code] of [['4', 'Digit4'], ['2', 'Digit2']]) await press(key, code, key);
    await press('Backspace', 'Backspace');
    await press('7', 'Digit7', '7');
    await press('Tab', 'Tab');
    await press('9', 'Digit9', '9');
    assert.equal(await browser.evaluate("document.querySelector('[data-name=E_Isc]').value"), '');
    release();
    await browser.until(formShown);
    await browser.until("document.querySelector('[data-name=E_Isc]').value === '47'");
    const after = await browser.evaluate(`(() => {
      const next = document.activeElement;
      return [document.querySelector('[data-name=CB_datosCelula] input').checked, next.closest('[data-name]').dataset.name,
              next.value, document.querySelectorAll('.vcl-form').length, document.querySelectorAll('[data-vcl-id]').length];
    })()`);
    assert.deepEqual(after, [true, 'E_Voc', '9', 1, 75]);
  } finally {
    held.close();
  }
});

test('a click on a check box before the program arrives is the program\'s once it has', async () => {
  let release;
  const held = await host(site, { policy: true, programHeld: new Promise((done) => { release = done; }) });
  try {
    await browser.page('Page.navigate', { url: urlOf(held) });
    await browser.until("document.querySelector('.vcl-form[data-first-paint]') && document.activeElement.closest('.vcl-form')");
    // The first HTML's fields as the program left them: disabled until the
    // check box is ticked; a tick is the program's, so it waits.
    await clickOn('[data-name=CB_datosCelula]');
    assert.equal(await browser.evaluate("document.querySelector('[data-name=CB_datosCelula] input').checked"), false);
    release();
    await browser.until(formShown);
    await browser.until("document.querySelector('[data-name=CB_datosCelula] input').checked && !document.querySelector('[data-name=E_Isc]').disabled");
  } finally {
    held.close();
  }
});

test('a first HTML of another build still gives the program\'s own window', async () => {
  // Each control as the program left it, in the order it made them.
  const state = `JSON.stringify([...document.querySelectorAll('[data-vcl-id]')]
    .sort((a, b) => a.dataset.vclId - b.dataset.vclId)
    .map((e) => [e.dataset.vclId, e.dataset.vclKind, e.dataset.name, e.className, e.getAttribute('style'),
                 e.getAttribute('aria-label'), e.getAttribute('aria-description'), e.textContent,
                 ...[...e.querySelectorAll(':scope > input'), ...(e.matches('input') ? [e] : [])]
                   .map((i) => [i.disabled, i.checked, i.value])]))`;
  await open();
  const own = await browser.evaluate(state);
  const root = mkdtempSync(join(tmpdir(), 'quenvaro-other-build-'));
  cpSync(site, root, { recursive: true, filter: (path) => !/\.(br|gz)$/.test(path) });
  const page = readFileSync(join(root, 'index.html'), 'utf8');
  const other = page
    .replace('data-vcl-kind="edit"', 'data-vcl-kind="button"') // a control of another kind
    .replace('<input type="checkbox"', '<input type="checkbox" checked') // a check box ticked
    .replace('aria-label="Quenvaro"', 'aria-label="Quenvaro" aria-description="de otra versión"')
    .replace(/(<div class="vcl-form"[^>]*>)/, '$1<span data-vcl-id="999" data-vcl-kind="label">sobra</span>');
  assert.notEqual(other, page);
  writeFileSync(join(root, 'index.html'), other);
  const served = await host(root, { policy: true });
  try {
    await open(urlOf(served));
    assert.equal(await browser.evaluate(state), own);
  } finally {
    served.close();
    rmSync(root, { recursive: true, force: true });
  }
});

test('where the program cannot run the page says why, and says it is loading meanwhile', async () => {
  const failed = "document.getElementById('quenvaro-failed')";
  // A browser of its own: no worker or cache of the other tests answers.
  const browser = await Chromium.launch({ width: 800, height: 600 });
  const formShown = "document.querySelector('.vcl-form:not([hidden]):not([data-first-paint])')";
  try {
    // The program's script served as plain text, which the browser refuses.
    const wrongType = await host(site, { plainScripts: ['quenvaro.js'] });
    try {
      await browser.navigate(urlOf(wrongType));
      await browser.until(`!${failed}.hidden`);
      assert.match(await browser.evaluate(`${failed}.textContent`), /^Quenvaro no puede abrirse: no se ha podido cargar el programa/);
      assert.equal(await browser.evaluate("document.getElementById('quenvaro-loading').hidden"), true);
      assert.equal(await browser.evaluate("document.getElementById('quenvaro-stalled')"), null);
      // No window is left that would never answer.
      assert.equal(await browser.evaluate("document.querySelectorAll('.vcl-form').length"), 0);
    } finally {
      wrongType.close();
    }
    // Every script so served: no script of the page runs, and after a while
    // the page's own markup says so.
    const noScript = await host(site, { plainScripts: ['*'] });
    try {
      await browser.navigate(urlOf(noScript));
      const stalled = "getComputedStyle(document.getElementById('quenvaro-stalled')).visibility";
      assert.equal(await browser.evaluate(stalled), 'hidden');
      await browser.until(`${stalled} === 'visible'`, 15000);
      assert.match(await browser.evaluate("document.getElementById('quenvaro-stalled').textContent"), /^Quenvaro no se ha podido abrir/);
      assert.equal(await browser.evaluate("getComputedStyle(document.querySelector('.vcl-form')).visibility"), 'hidden');
    } finally {
      noScript.close();
    }
    // A slow first load: "Cargando" until the window shows.
    const slow = await host(site, { programDelay: 1500 });
    try {
      await browser.page('Page.navigate', { url: urlOf(slow) });
      await browser.until("typeof Module === 'object' && !Module.form && document.getElementById('quenvaro-loading')");
      assert.equal(await browser.evaluate("document.getElementById('quenvaro-loading').hidden"), false);
      assert.equal(await browser.evaluate("document.getElementById('quenvaro-loading').textContent"), 'Cargando Quenvaro…');
      assert.equal(await browser.evaluate("document.querySelectorAll('.vcl-form[data-first-paint]').length"), 1);
      await browser.until(formShown);
      assert.equal(await browser.evaluate("document.getElementById('quenvaro-loading').hidden"), true);
    } finally {
      slow.close();
    }
    // The JavaScript engine without its compiler, as hardened set-ups run it:
    // no WebAssembly.
    const bare = await Chromium.launch({ width: 800, height: 600, extraArgs: ['--js-flags=--jitless'] });
    try {
      await bare.navigate(address);
      await bare.until(`!${failed}.hidden`);
      assert.equal(await bare.evaluate(`${failed}.textContent`),
        'Quenvaro no puede abrirse: este navegador no tiene WebAssembly, o lo tiene desactivado.');
      assert.equal(await bare.evaluate("document.querySelectorAll('.vcl-form').length"), 0);
    } finally {
      await bare.close();
    }
  } finally {
    await browser.close();
  }
});
