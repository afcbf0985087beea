// The page around the window, in headless Chromium: its frame (title, icons,
// manifest), what it stores and sends (nothing), opening offline, the end
// of the program, and a narrow screen.
//
//   node page_test.mjs SITE [SCREENSHOT_DIR]
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { Chromium } from '../../tools/web/chromium.mjs';
import { serve } from '../../tools/web/serve.mjs';

const [site, shots] = process.argv.slice(2);
let server, address, browser;
const formShown = "document.querySelector('.vcl-form:not([hidden]):not([data-first-paint])') && document.activeElement !== document.body";

before(async () => {
  server = await serve(site);
  address = `http://127.0.0.1:${server.address().port}/`;
  browser = await Chromium.launch({ width: 800, height: 640 });
});
after(async () => {
  await browser?.close();
  server?.close();
});

// The worked example of the STC calculation, filled in and computed.
const stcWorkedExample = `(() => {
  document.querySelector('[data-name=CB_datosCelula] input').click();
  for (const [name, value] of [['E_Vm', '17'], ['E_Im', '3'], ['E_Voc', '20'], ['E_Isc', '3.4'], ['E_eficiencia', '15']])
    document.querySelector('[data-name=' + name + ']').value = value;
  document.querySelector('[data-name=B_calcular]').click();
})()`;

async function open() {
  await browser.navigate(address);
  await browser.until(formShown);
}

async function press(key, code, vk, modifiers = 0) {
  const k = { key, code, windowsVirtualKeyCode: vk, modifiers };
  const text = key === 'Enter' ? '\r' : undefined;
  await browser.page('Input.dispatchKeyEvent', text ? { type: 'keyDown', text, ...k } : { type: 'rawKeyDown', ...k });
  await browser.page('Input.dispatchKeyEvent', { type: 'keyUp', ...k });
}

test('the page is the window: its title, icons and manifest, as an app', async () => {
  await open();
  assert.equal(await browser.evaluate('document.title'), 'Quenvaro');
  const size = await browser.evaluate(`(() => { const f = document.querySelector('.vcl-form');
    return [f.clientWidth, f.clientHeight, document.querySelectorAll('[data-control]').length]; })()`);
  assert.deepEqual(size, [726, 574, 72]);
  const icons = await browser.evaluate(`[...document.querySelectorAll('link[rel~=icon], link[rel=apple-touch-icon]')].map((l) => l.getAttribute('href'))`);
  assert.ok(icons.includes('icons/quenvaro.svg'));
  const manifest = JSON.parse(readFileSync(join(site, 'quenvaro.webmanifest'), 'utf8'));
  assert.equal(manifest.name, 'Quenvaro');
  assert.equal(manifest.display, 'standalone');
  for (const file of [...icons, ...manifest.icons.map((i) => i.src)]) {
    const response = await fetch(new URL(file, address));
    assert.equal(response.status, 200, file);
  }
  // The icon drawings are the program's own.
  assert.equal(readFileSync(join(site, 'icons/quenvaro.svg'), 'utf8'),
    readFileSync(new URL('../../app/resources/quenvaro.svg', import.meta.url), 'utf8'));
  const { errors } = await browser.page('Page.getAppManifest');
  assert.deepEqual(errors, []);
  if (shots) writeFileSync(join(shots, 'page.png'), await browser.screenshot());
});

test('nothing is stored but the page\'s own files, and nothing is sent anywhere', async () => {
  const requests = [];
  await browser.page('Network.enable');
  const stop = browser.on('Network.requestWillBeSent', (p) => requests.push(p.request.url));
  await open();
  // Work with the window: a conversion, its box.
  await browser.evaluate(`document.querySelector('[data-name=Cb_temperaturas] input').click()`);
  await press('Tab', 'Tab', 9);
  stop();
  await browser.page('Network.disable');
  for (const url of requests)
    assert.ok(url.startsWith(address) || url.startsWith('data:'), `a request to ${url}`);
  const stored = await browser.evaluate(`(async () => ({
    cookie: document.cookie, local: localStorage.length, session: sessionStorage.length,
    databases: (await indexedDB.databases()).length,
    caches: (await caches.keys()).every((name) => name.startsWith('quenvaro ')) }))()`);
  assert.deepEqual(stored, { cookie: '', local: 0, session: 0, databases: 0, caches: true });
  // The page's security policy lets it connect nowhere, not even home.
  const sent = await browser.evaluate(`fetch(${JSON.stringify(address)}).then(() => 'sent', () => 'refused')`);
  assert.equal(sent, 'refused');
});

test('once opened, the page opens again without its server', async () => {
  await open();
  await browser.until('navigator.serviceWorker.controller !== null', 15000);
  await browser.evaluate('navigator.serviceWorker.ready.then(() => true)');
  await new Promise((done) => server.close(done));
  server.closeAllConnections?.();
  try {
    await open();
    const shown = await browser.evaluate("document.querySelectorAll('[data-control]').length");
    assert.equal(shown, 72);
  } finally {
    server = await serve(site, Number(new URL(address).port));
  }
});

test('a field\'s menu: the edit commands, or Copiar while disabled, then the form\'s own entries', async () => {
  await browser.send('Browser.grantPermissions', { origin: address.slice(0, -1),
    permissions: ['clipboardReadWrite', 'clipboardSanitizedWrite'] });
  await open();
  await browser.evaluate(stcWorkedExample);
  const menuOf = async (name) => {
    const at = await browser.evaluate(`(() => { const r = document.querySelector('[data-name=${name}]').getBoundingClientRect();
      return { x: r.left + 5, y: r.top + 5 }; })()`);
    for (const type of ['mousePressed', 'mouseReleased'])
      await browser.page('Input.dispatchMouseEvent', { type, ...at, button: 'right', clickCount: 1 });
    return browser.evaluate(`[...document.querySelectorAll('.vcl-menu > button')].map((b) => (b.disabled ? '-' : '+') + b.textContent)`);
  };
  assert.deepEqual(await menuOf('E_Vm'), ['+Deshacer', '+Rehacer', '-Cortar', '-Copiar', '+Pegar', '-Eliminar',
    '+Seleccionar todo', '+Copiar todos los resultados del módulo']);
  await press('Escape', 'Escape', 27);
  assert.equal(await browser.evaluate("document.querySelectorAll('.vcl-menu').length"), 0);
  assert.equal(await browser.evaluate('document.activeElement.dataset.name'), 'E_Vm');
  assert.deepEqual(await menuOf('E_FF'), ['+Copiar', '+Copiar todos los resultados del módulo']);
  if (shots) writeFileSync(join(shots, 'field-menu.png'), await browser.screenshot());
  await press('r', 'KeyR', 82); // the entry's access letter
  const copied = await browser.evaluate('navigator.clipboard.readText()');
  const ff = await browser.evaluate("document.querySelector('[data-name=E_FF]').value");
  assert.match(copied, /^\(FF\) Factor de forma\t/);
  assert.ok(copied.includes(ff.trim()), copied);
  await menuOf('E_FF');
  await press('c', 'KeyC', 67);
  assert.equal(await browser.evaluate('navigator.clipboard.readText()'), ff);
});

// The menu is the shared table's for the page, entry by entry: order,
// captions with their access letters, separators, and when each is enabled
// (the page is told nothing of its history: Deshacer and Rehacer always; it
// may or may not read the clipboard), then the form's own entries.
test('a field\'s menu is the shared table\'s for the page in every state of the field', async () => {
  await open();
  await browser.evaluate(stcWorkedExample);
  const form = '|,+Copiar todos los &resultados del módulo';
  const cases = [
    // field, selection [from, to] (null: the caret at the end), the clipboard readable, the menu
    ['E_Vm', null, true, '+&Deshacer,+&Rehacer,|,-Cor&tar,-&Copiar,+&Pegar,-&Eliminar,|,+Seleccionar &todo,' + form],
    ['E_Vm', [0, 1], true, '+&Deshacer,+&Rehacer,|,+Cor&tar,+&Copiar,+&Pegar,+&Eliminar,|,+Seleccionar &todo,' + form],
    ['E_Vm', [0, 2], true, '+&Deshacer,+&Rehacer,|,+Cor&tar,+&Copiar,+&Pegar,+&Eliminar,|,-Seleccionar &todo,' + form],
    ['E_Vm', null, false, '+&Deshacer,+&Rehacer,|,-Cor&tar,-&Copiar,-&Pegar,-&Eliminar,|,+Seleccionar &todo,' + form],
    ['E_TONC', null, true, '+&Deshacer,+&Rehacer,|,-Cor&tar,-&Copiar,+&Pegar,-&Eliminar,|,-Seleccionar &todo,' + form],
    ['E_FF', null, true, '+&Copiar,' + form],
    ['E_Tc2', null, true, '-&Copiar,' + form],
  ];
  for (const [name, selection, readable, expected] of cases) {
    const at = await browser.evaluate(`(() => {
      const field = document.querySelector('[data-name=${name}]');
      if (!field.disabled) {
        field.focus();
        const [from, to] = ${JSON.stringify(selection)} || [field.value.length, field.value.length];
        field.setSelectionRange(from, to);
      }
      if (${readable}) delete navigator.clipboard.readText;
      else navigator.clipboard.readText = undefined;
      const r = field.getBoundingClientRect();
      return { x: r.left + r.width - 4, y: r.top + 5 };
    })()`);
    // Asked for where the field is, its selection as it stands (a disabled
    // field's menu is asked of what lies under it).
    await browser.evaluate(`(() => {
      const field = document.querySelector('[data-name=${name}]');
      (field.disabled ? field.closest('.vcl-form') : field).dispatchEvent(new MouseEvent('contextmenu',
        { bubbles: true, cancelable: true, clientX: ${at.x}, clientY: ${at.y} }));
    })()`);
    const shown = await browser.evaluate(`[...document.querySelector('.vcl-menu').children].map((e) =>
      e.matches('button') ? (e.disabled ? '-' : '+') + e.innerHTML.replace(/<u>(.)<\\/u>/, '&$1') : '|').join(',')`);
    assert.equal(shown, expected, `${name} ${JSON.stringify(selection)}${readable ? '' : ', the clipboard unreadable'}`);
    await press('Escape', 'Escape', 27);
  }
});

test('SALIR ends the program: the window goes, the page says so and opens it again', async () => {
  await open();
  await press('s', 'KeyS', 83, 1); // Alt+S
  await browser.until("!document.getElementById('quenvaro-ended').hidden");
  assert.equal(await browser.evaluate("document.querySelectorAll('.vcl-form').length"), 0);
  assert.equal(await browser.evaluate("document.getElementById('quenvaro-ended').innerText.split('\\n')[0]"),
    'Quenvaro ha terminado.');
  if (shots) writeFileSync(join(shots, 'ended.png'), await browser.screenshot());
  assert.equal(await browser.evaluate('document.activeElement.id'), 'quenvaro-restart');
  const reloaded = browser.once('Page.loadEventFired');
  await press('Enter', 'Enter', 13);
  await reloaded;
  await browser.until(formShown);
});

test('on a narrow screen the window is laid out to its width, and a tap is a click', async () => {
  await browser.page('Emulation.setDeviceMetricsOverride',
    { width: 360, height: 640, deviceScaleFactor: 3, mobile: true });
  await browser.page('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 1 });
  try {
    await open();
    const shown = await browser.evaluate(`(() => { const r = document.querySelector('.vcl-form').getBoundingClientRect();
      return { left: r.left, right: r.right, width: r.width, page: document.documentElement.scrollWidth }; })()`);
    assert.ok(shown.left >= 0 && shown.right <= 360, JSON.stringify(shown));
    assert.ok(shown.width > 330, JSON.stringify(shown));
    assert.ok(shown.page <= 360, JSON.stringify(shown));
    const at = await browser.evaluate(`(() => { const e = document.querySelector('[data-name=CB_datosCelula] input');
      e.scrollIntoView({ block: 'center' });
      const r = e.getBoundingClientRect();
      return { x: r.left + r.width / 2, y: r.top + r.height / 2 }; })()`);
    const point = [{ x: at.x, y: at.y }];
    await browser.page('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: point });
    await browser.page('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    await browser.until("document.querySelector('[data-name=CB_datosCelula] input').checked", 3000);
    assert.equal(await browser.evaluate("document.querySelector('[data-name=E_Isc]').disabled"), false);
    if (shots) writeFileSync(join(shots, 'narrow.png'), await browser.screenshot());
  } finally {
    await browser.page('Emulation.setTouchEmulationEnabled', { enabled: false });
    await browser.page('Emulation.clearDeviceMetricsOverride');
  }
});
