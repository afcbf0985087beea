// The page as a screen reader, a voice-control user and a keyboard user meet
// it, in headless Chromium: what the accessibility tree names each control
// (what the window shows beside it), what it is told after a handler, the
// boxes as dialogs with their text, where the focus stays when the user
// clicks beside a control or a box, and a held key at a box.
//
//   node reader_test.mjs SITE
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { Chromium } from '../../tools/web/chromium.mjs';
import { serve } from '../../tools/web/serve.mjs';

const [site] = process.argv.slice(2);
let server, address, browser;
const formShown = "document.querySelector('.vcl-form:not([hidden]):not([data-first-paint])') && document.activeElement !== document.body";
const openBox = "document.querySelector('dialog.vcl-box[open]')";
const field = (name) => `document.querySelector('[data-name=${name}]')`;
const input = (name) => `document.querySelector('[data-name=${name}] input')`;

before(async () => {
  server = await serve(site);
  address = `http://127.0.0.1:${server.address().port}/`;
  browser = await Chromium.launch({ width: 1280, height: 800 });
  await browser.page('Accessibility.enable');
});
after(async () => {
  await browser?.close();
  server?.close();
});

async function open() {
  await browser.navigate(address);
  await browser.until(formShown);
}

// The accessibility tree's node of an element: role, name, description,
// value, and whether it is left out of the tree.
async function axOf(expression) {
  const { result } = await browser.page('Runtime.evaluate', { expression });
  const { nodes } = await browser.page('Accessibility.getPartialAXTree', { objectId: result.objectId, fetchRelatives: false });
  const node = nodes[0];
  return { role: node.role?.value, name: node.name?.value, description: node.description?.value ?? '',
           value: node.value?.value ?? '', ignored: node.ignored };
}

async function mouse(x, y, button = 'left') {
  for (const type of ['mousePressed', 'mouseReleased'])
    await browser.page('Input.dispatchMouseEvent', { type, x, y, button, clickCount: 1 });
}
async function clickOn(expression, button = 'left') {
  const at = await browser.evaluate(`(() => { const r = (${expression}).getBoundingClientRect();
    return [r.left + r.width / 2, r.top + r.height / 2]; })()`);
  await mouse(at[0], at[1], button);
}
async function type(text) {
  await browser.page('Input.insertText', { text });
}
async function key(name, code, { autoRepeat = false, up = true } = {}) {
  await browser.page('Input.dispatchKeyEvent', { type: 'rawKeyDown', key: name, code, autoRepeat,
    windowsVirtualKeyCode: name === 'Enter' ? 13 : 0 });
  if (name === 'Enter') await browser.page('Input.dispatchKeyEvent', { type: 'char', key: 'Enter', text: '\r', autoRepeat });
  if (up) await browser.page('Input.dispatchKeyEvent', { type: 'keyUp', key: name, code });
}

// Each field, switch and selector and the control whose caption the window
// shows beside it (a label, the labelled edit's own label, a tool's frame).
const shownBeside = [
  ['E_Isc', 'L_Isc'], ['E_Voc', 'L_Voc'], ['E_Vm', 'L_Vm'], ['E_Im', 'l_Im'], ['E_eficiencia', 'L_eficiencia'],
  ['E_TONC', 'Label4'], ['E_irradiancia', 'L_irradiancia'], ['E_Ta', 'L_TempAmbiente'],
  ['E_FF', 'F_factorforma'], ['E_Tc', 'L_tempCelula'], ['E_Ac', 'L_areaCelula'], ['E_Pm', 'L_pm'], ['E_Rm', 'L_Rm'],
  ['E_Tc2', 'L_TCelula2'], ['E_Voc2', 'L_Voc2'], ['E_Isc2', 'L_Isc2'], ['E_pmp2', 'L_pmp2'], ['E_eficiencia2', 'L_eficiencia2'],
  ['E_centigrados', 'L_centigrados'], ['E_kelvin', 'L_kelvin'], ['E_farenheit', 'L_farenheit'],
  ['E_m2', 'L_m2'], ['E_cm2', 'L_cm2'], ['E_mm2', 'L_mm2'], ['LE_largo', 'LE_largo_EditLabel'], ['LE_ancho', 'LE_ancho_EditLabel'],
  ['Cb_temperaturas', 'GB_temperaturas'], ['CB_superficie', 'GB_superficie'], ['CB_datosCelula', 'CB_datosCelula'],
  ['RB_centigrados', 'L_centigrados'], ['RB_kelvin', 'L_kelvin'], ['RB_farenheit', 'L_farenheit'],
  ['RB_m2', 'L_m2'], ['RB_Cm2', 'L_cm2'], ['RB_mm2', 'L_mm2'],
];

test('every field, switch and selector is named by the text the window shows beside it', async () => {
  await open();
  assert.equal(shownBeside.length, 26 + 9);
  const seen = new Set();
  for (const [control, label] of shownBeside) {
    const shown = await browser.evaluate(`(() => {
      const e = document.querySelector('[data-name=${label}]');
      const text = e.matches('.vcl-group') ? e.querySelector('legend').textContent
                 : e.matches('.vcl-choice') ? e.querySelector('.vcl-caption').textContent : e.textContent;
      return text.replace(/\\s+/g, ' ').trim();
    })()`);
    assert.ok(shown, `${label} shows a text`);
    const focusable = await browser.evaluate(`${field(control)}.matches('input') ? 'input' : 'choice'`);
    const node = await axOf(focusable === 'input' ? field(control) : input(control));
    assert.ok(node.name.replace(/\s+/g, ' ').startsWith(shown), `${control} is named "${node.name}", beside it "${shown}"`);
    assert.ok(!seen.has(node.name), `${node.name} names two controls`);
    seen.add(node.name);
  }
  // The long form where the shown text is short, and what a result is.
  assert.deepEqual(await axOf(field('E_Vm')), { role: 'textbox', name: '(Vm) Tensión PMP',
    description: 'Tensión en el punto de máxima potencia', value: '', ignored: false });
  assert.equal((await axOf(field('E_FF'))).description, 'Resultado calculado, solo lectura');
  // The window is browsed as the rest of the page, not an application.
  assert.equal(await browser.evaluate("document.querySelectorAll('[role=application]').length"), 0);
});

// Each caption with an access letter as the window shows it: the text
// before the letter, the letter (underlined), the text after it.
const accessLetters = {
  B_calcular: ['', 'C', 'ALCULAR DATOS SCT'], B_salir: ['', 'S', 'ALIR'], B_convertir: ['C', 'O', 'NVERTIR'],
  B_calcular2: ['C', 'A', 'LCULAR DATOS IRRADIANCIA G'], B_limpiar: ['', 'L', 'IMPIAR DATOS'],
  B_convertirSuperficie: ['C', 'o', 'nvertir'], B_calcularSuperficie: ['', 'S', 'uperficie'],
};

test('each access letter is underlined where its caption marks it, and nothing else is', async () => {
  await open();
  const shown = await browser.evaluate(`Object.fromEntries([...document.querySelectorAll('.vcl-form u')].map((u) => {
    const owner = u.parentElement.closest('[data-name]');
    const before = document.createRange();
    before.setStart(owner, 0);
    before.setEndBefore(u);
    const head = before.toString();
    return [owner.dataset.name, [head, u.textContent, owner.textContent.slice(head.length + u.textContent.length)]];
  }))`);
  assert.deepEqual(shown, accessLetters);
  // The button's name is its caption as shown, with no mark in it.
  assert.equal((await axOf(field('B_convertir'))).name, 'CONVERTIR');
});

test('after a handler a screen reader is told, once, what it wrote; results are read while disabled', async () => {
  await open();
  await browser.evaluate(`(() => {
    window.said = [];
    new MutationObserver(() => {
      const region = document.querySelector('.vcl-announce');
      if (region && region.textContent) window.said.push(region.textContent);
    }).observe(document.body, { subtree: true, childList: true, characterData: true });
  })()`);
  await clickOn(input('Cb_temperaturas'));
  await clickOn(input('RB_centigrados'));
  await clickOn(field('E_centigrados'));
  await type('25');
  await clickOn(field('B_convertir'));
  await browser.until('window.said.length > 0');
  await new Promise((done) => setTimeout(done, 200));
  assert.deepEqual(await browser.evaluate('window.said'), ['ºK, temperatura 298.00, ºF, temperatura 77.00']);
  assert.equal((await axOf("document.querySelector('.vcl-announce')")).role, 'status');
  // The module's worked example: its results are disabled fields, read all
  // the same, and told once, each by its name and text.
  await clickOn(input('CB_datosCelula'));
  for (const [name, text] of [['E_Vm', '17'], ['E_Im', '3'], ['E_Voc', '20'], ['E_Isc', '3.4'], ['E_eficiencia', '15']]) {
    await clickOn(field(name));
    await type(text);
  }
  await browser.evaluate('window.said = []');
  await clickOn(field('B_calcular'));
  await browser.until(`window.said.length > 0 || ${openBox}`);
  assert.equal(await browser.evaluate(openBox), null);
  await new Promise((done) => setTimeout(done, 200));
  const said = await browser.evaluate('window.said');
  assert.equal(said.length, 1);
  const results = await browser.evaluate(`['E_FF', 'E_Pm', 'E_Rm', 'E_Ac', 'E_Tc'].map((name) => {
    const e = document.querySelector('[data-name=' + name + ']');
    return e.getAttribute('aria-label') + ' ' + e.value.trim();
  })`);
  assert.deepEqual(said[0].split(', ').sort(), [...results].sort());
  assert.ok(results.includes('(FF) Factor de forma 0.75') && results.includes('(Pm) Máxima Potencia (W) 51.00'), results);
  const ff = await browser.evaluate(`${field('E_FF')}.value`);
  const node = await axOf(field('E_FF'));
  assert.equal(node.ignored, false);
  assert.equal(node.value, ff);
  assert.equal(await browser.evaluate(`${field('E_FF')}.disabled`), true);
});

test('a box is a dialog described by its text, the error box an alert; clicks beside it leave its button focused', async () => {
  await open();
  await clickOn(input('CB_datosCelula'));
  // With every field empty, the message box; with Im 0, a division by
  // zero: the error box.
  for (const [figures, role] of [[[], 'dialog'], [['17', '0', '20', '3.4', '15'], 'alertdialog']]) {
    for (const [i, name] of ['E_Vm', 'E_Im', 'E_Voc', 'E_Isc', 'E_eficiencia'].entries()) {
      if (!figures.length) break;
      await clickOn(field(name));
      await type(figures[i]);
    }
    await clickOn(field('B_calcular'));
    await browser.until(openBox);
    const box = await axOf(openBox);
    const text = await browser.evaluate(`${openBox}.querySelector('.vcl-box-text').textContent`);
    assert.deepEqual([box.role, box.name, box.description], [role, 'Quenvaro', text]);
    // Beside the box, on its caption and on its text: the button keeps the
    // focus, and Enter answers it.
    await mouse(5, 5);
    await clickOn(`${openBox}.querySelector('.vcl-box-caption span')`);
    await clickOn(`${openBox}.querySelector('.vcl-box-text')`);
    assert.equal(await browser.evaluate(`document.activeElement === ${openBox}.querySelector('.vcl-box-buttons button')`), true);
    await key('Enter', 'Enter');
    await browser.until(`!${openBox}`);
  }
});

test('a held Enter opens the box once and does not answer it', async () => {
  await open();
  await clickOn(input('CB_datosCelula'));
  await browser.evaluate(`${field('B_calcular')}.focus()`);
  await key('Enter', 'Enter', { up: false });
  await browser.until(openBox);
  for (let i = 0; i < 5; ++i) await key('Enter', 'Enter', { autoRepeat: true, up: false });
  await browser.page('Input.dispatchKeyEvent', { type: 'keyUp', key: 'Enter', code: 'Enter' });
  await new Promise((done) => setTimeout(done, 100));
  assert.notEqual(await browser.evaluate(openBox), null);
  assert.equal(await browser.evaluate('document.querySelectorAll("dialog.vcl-box").length'), 1);
  await key('Enter', 'Enter');
  await browser.until(`!${openBox}`);
});

test('a click on a disabled control, a label, a frame or the page beside the window leaves the focus where it is', async () => {
  await open();
  await clickOn(input('CB_datosCelula'));
  await clickOn(field('E_Isc'));
  await type('3');
  const focused = `document.activeElement === ${field('E_Isc')}`;
  assert.equal(await browser.evaluate(focused), true);
  for (const target of [field('E_FF'), field('B_calcular2'), field('L_Voc'), field('GB_SCT'),
                        input('RB_kelvin'), 'document.body']) {
    if (target === 'document.body') await mouse(1270, 790);
    else await clickOn(target);
    assert.equal(await browser.evaluate(focused), true, `after a click on ${target}`);
  }
  // A disabled field still has its menu, with "Copiar".
  await clickOn(field('E_FF'), 'right');
  await browser.until("document.querySelector('.vcl-menu')");
  assert.deepEqual(await browser.evaluate("[...document.querySelectorAll('.vcl-menu > button')].map((b) => b.textContent)"),
                   ['Copiar', 'Copiar todos los resultados del módulo']);
});
