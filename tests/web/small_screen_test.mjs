// The page on phones and zoomed in, in headless Chromium: below the window's
// width the same controls in one column (texts of 16 px at least, targets
// of 44 x 44 at least, nothing wider than the screen, the Tab cycle's order),
// the worked examples done by taps and an on-screen keyboard's characters,
// a box answered by a tap; browser zoom at 200 % and 400 % (emulated as a
// screen of half and a quarter the CSS pixels at twice and four times the
// density); at desktop widths the window as it was, in the middle.
//
//   node small_screen_test.mjs SITE [SCREENSHOTS]
import assert from 'node:assert/strict';
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { Chromium } from '../../tools/web/chromium.mjs';
import { serve } from '../../tools/web/serve.mjs';

const [site, shots] = process.argv.slice(2);
let server, address, browser;
const formShown = "document.querySelector('.vcl-form:not([hidden]):not([data-first-paint])') && document.activeElement !== document.body";
const openBox = "document.querySelector('dialog.vcl-box[open]')";
const control = (name) => `document.querySelector('[data-name=${name}]')`;

before(async () => {
  server = await serve(site);
  address = `http://127.0.0.1:${server.address().port}/`;
  browser = await Chromium.launch({ width: 1280, height: 800 });
});
after(async () => {
  await browser?.close();
  server?.close();
});

async function screen(width, height, scale, touch) {
  await browser.page('Emulation.setDeviceMetricsOverride', { width, height, deviceScaleFactor: scale, mobile: touch });
  await browser.page('Emulation.setTouchEmulationEnabled', { enabled: touch, maxTouchPoints: touch ? 5 : 1 });
  await browser.navigate(address);
  await browser.until(formShown);
}

// A tap at the middle of what the expression gives, brought into view first
// as a user scrolls to it.
async function tap(expression) {
  const at = await browser.evaluate(`(() => { const e = ${expression};
    e.scrollIntoView({ block: 'center' });
    const r = e.getBoundingClientRect();
    return { x: r.left + r.width / 2, y: r.top + r.height / 2 }; })()`);
  await browser.page('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [at] });
  await browser.page('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await new Promise((done) => setTimeout(done, 30));
}
// A field tapped and a text typed as an on-screen keyboard gives it.
async function enter(name, text) {
  await tap(control(name));
  await browser.page('Input.insertText', { text });
}
const textOf = (name) => browser.evaluate(`${control(name)}.value`);
const textsOf = (names) => browser.evaluate(`${JSON.stringify(names)}.map((n) => document.querySelector('[data-name=' + n + ']').value)`);

// What the window's texts and targets measure, and whether anything goes
// past the screen's sides.
const measure = `(() => {
  const form = document.querySelector('.vcl-form');
  const texts = [];
  const targets = [];
  const outside = [];
  const width = document.documentElement.clientWidth;
  for (const e of form.querySelectorAll('[data-vcl-id]')) {
    const r = e.getBoundingClientRect();
    if (r.width === 0 || r.height === 0) outside.push(e.dataset.name + ' not shown');
    if (r.left < -0.5 || r.right > width + 0.5) outside.push(e.dataset.name + ' ' + r.left + '..' + r.right);
    const kind = e.dataset.vclKind;
    if (kind === 'groupbox') {
      texts.push([e.dataset.name, parseFloat(getComputedStyle(e, '::before').fontSize)]);
      continue;
    }
    if (kind === 'form') continue;
    const hasText = kind === 'edit' || (kind === 'checkbox' || kind === 'radio' ? e.textContent.trim() : e.textContent.trim());
    if (hasText) texts.push([e.dataset.name, parseFloat(getComputedStyle(kind === 'checkbox' || kind === 'radio' ? e.querySelector('.vcl-caption') : e).fontSize)]);
    if (kind !== 'label') targets.push([e.dataset.name, Math.floor(r.width), Math.floor(r.height)]);
  }
  return { texts, targets, outside, scrolls: document.documentElement.scrollWidth > width, controls: form.querySelectorAll('[data-vcl-id]').length };
})()`;

// The window's own controls and frames (not the frames' content) top to
// bottom as they are shown, and as the program's Tab cycle orders them.
const orders = `(() => {
  const children = [...document.querySelector('.vcl-form').children].filter((e) => e.dataset.vclId);
  const top = (e) => e.getBoundingClientRect().top;
  return [[...children].sort((a, b) => top(a) - top(b)).map((e) => e.dataset.name),
          [...children].sort((a, b) => a.vclTabOrder - b.vclTabOrder).map((e) => e.dataset.name)];
})()`;

for (const [width, height, scale] of [[360, 800, 3], [412, 915, 2.625]]) {
  test(`a ${width} x ${height} phone: one column of 16-px texts and 44-px targets in the Tab cycle's order, nothing past the sides`, async () => {
    await screen(width, height, scale, true);
    const m = await browser.evaluate(measure);
    assert.deepEqual(m.outside, []);
    assert.equal(m.scrolls, false);
    assert.equal(m.controls, 74); // the 72 and the two labelled edits' labels
    for (const [name, size] of m.texts) assert.ok(size >= 16, `${name}: ${size} px`);
    for (const [name, w, h] of m.targets) assert.ok(w >= 44 && h >= 44, `${name}: ${w} x ${h}`);
    const [shown, tabbed] = await browser.evaluate(orders);
    assert.deepEqual(shown, tabbed);
    if (shots) writeFileSync(join(shots, `phone-${width}.png`), await browser.screenshot());
  });
}

test('on a phone the worked examples are done by taps and typed characters, and a box is answered by a tap', async () => {
  await screen(360, 800, 3, true);
  // A box first: the module's figures asked for with no field filled.
  await tap(`${control('CB_datosCelula')}.querySelector('input')`);
  await tap(control('B_calcular'));
  await browser.until(openBox);
  const box = await browser.evaluate(`(() => { const b = ${openBox}.querySelector('.vcl-box-buttons button').getBoundingClientRect();
    return [Math.floor(b.width), Math.floor(b.height), parseFloat(getComputedStyle(${openBox}.querySelector('.vcl-box-text')).fontSize)]; })()`);
  assert.ok(box[0] >= 44 && box[1] >= 44 && box[2] >= 16, JSON.stringify(box));
  await tap(`${openBox}.querySelector('.vcl-box-buttons button')`);
  await browser.until(`!${openBox}`);
  // The figures at standard test conditions, then under an irradiance G.
  for (const [name, text] of [['E_Vm', '17'], ['E_Im', '3'], ['E_Voc', '20'], ['E_Isc', '3.4'], ['E_eficiencia', '15']])
    await enter(name, text);
  await tap(control('B_calcular'));
  assert.equal(await browser.evaluate(openBox), null);
  assert.deepEqual(await textsOf(['E_FF', 'E_Pm', 'E_Rm', 'E_Ac', 'E_Tc']), ['  0.75', ' 51.00', '  5.67', '  0.34', '298']);
  for (const [name, text] of [['E_TONC', '318'], ['E_irradiancia', '800'], ['E_Ta', '298']]) await enter(name, text);
  await tap(control('B_calcular2'));
  assert.deepEqual(await textsOf(['E_Tc2', 'E_Voc2', 'E_Isc2', 'E_pmp2', 'E_eficiencia2']),
                   ['323.00', ' 19.94', '  2.72', ' 40.68', ' 14.96']);
  // The temperature converter, from Celsius.
  await tap(`${control('Cb_temperaturas')}.querySelector('input')`);
  await tap(`${control('RB_centigrados')}.querySelector('input')`);
  await enter('E_centigrados', '100');
  await tap(control('B_convertir'));
  assert.deepEqual(await textsOf(['E_centigrados', 'E_kelvin', 'E_farenheit']), ['100', '373.00', '212.00']);
  // The surface: a rectangle's, then converted.
  await tap(`${control('CB_superficie')}.querySelector('input')`);
  await enter('LE_largo', '2');
  await enter('LE_ancho', '3');
  await tap(control('B_calcularSuperficie'));
  await tap(control('B_convertirSuperficie'));
  assert.deepEqual(await textsOf(['E_m2', 'E_cm2', 'E_mm2']), ['  6.00', '60000.00', '6000000.00']);
  assert.equal(await textOf('LE_largo'), '2');
});

test('zoomed to 200 % every text is at least twice the desktop\'s; at 400 % nothing goes past the sides', async () => {
  await screen(1280, 800, 1, false);
  const desktop = new Map((await browser.evaluate(measure)).texts);
  // 200 % on windows 1280 and 900 wide (the one column), and 1920 (the
  // window as it is, twice as large).
  for (const [width, height] of [[640, 400], [450, 350], [960, 540]]) {
    await screen(width, height, 2, false);
    const m = await browser.evaluate(measure);
    assert.deepEqual(m.outside, [], `${width}`);
    assert.equal(m.scrolls, false, `${width}`);
    // Twice the density: twice the desktop's size wherever it is as large in CSS pixels.
    for (const [name, size] of m.texts) assert.ok(size >= desktop.get(name), `${name} at ${width}: ${size} px`);
    if (width === 960) {
      const form = await browser.evaluate("Math.round(document.querySelector('.vcl-form').getBoundingClientRect().width)");
      assert.equal(form, 728);
    }
  }
  await screen(320, 200, 4, false);
  const m = await browser.evaluate(measure);
  assert.deepEqual(m.outside, []);
  assert.equal(m.scrolls, false);
  for (const [name, size] of m.texts) assert.ok(size >= 16, `${name}: ${size} px`);
  if (shots) writeFileSync(join(shots, 'zoom-400.png'), await browser.screenshot());
});

test('at desktop widths the window is the desktop\'s, in the middle of the page both ways', async () => {
  await screen(1280, 881, 1, false);
  const r = await browser.evaluate(`(() => { const r = document.querySelector('.vcl-form').getBoundingClientRect();
    return [r.left, r.top, r.width, r.height]; })()`);
  assert.deepEqual(r.slice(2), [728, 576]);
  assert.ok(Math.abs(r[0] + r[2] / 2 - 640) <= 1 && Math.abs(r[1] + r[3] / 2 - 440.5) <= 1, JSON.stringify(r));
  // Every control where the window puts it: its place within the window.
  const places = await browser.evaluate(`(() => { const f = document.querySelector('.vcl-form').getBoundingClientRect();
    const r = ${control('E_Isc')}.getBoundingClientRect(); return [r.left - f.left, r.top - f.top, r.width, r.height]; })()`);
  assert.deepEqual(places, [396, 52, 81, 22]);
});
