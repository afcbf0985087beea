// The page to every reader, in headless Chromium: axe-core (pinned in
// axe/, installed by tools/setup.sh) finds no violation in the light and the
// dark scheme, at the desktop's width and on a phone, with a box or a field's
// menu open; every text shown keeps its contrast against what it is drawn
// on, the page's own words too; and in forced colours the disabled texts
// take the system's disabled colour while the controls keep their edges and
// their focus.
//
//   node accessibility_test.mjs SITE [SCREENSHOT_DIR]
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { existsSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { Chromium } from '../../tools/web/chromium.mjs';
import { serve } from '../../tools/web/serve.mjs';

const [site, shots] = process.argv.slice(2);
const axePath = new URL('axe/node_modules/axe-core/axe.min.js', import.meta.url);
if (!existsSync(axePath)) throw new Error(`${axePath.pathname} is missing: tools/setup.sh installs it`);
const axeSource = readFileSync(axePath, 'utf8');

let server, address, browser;
const formShown = "document.querySelector('.vcl-form:not([hidden]):not([data-first-paint])') && document.activeElement !== document.body";
const settled = "!VCL.busy && !document.querySelector('dialog[open]')";

before(async () => {
  server = await serve(site);
  address = `http://127.0.0.1:${server.address().port}/`;
  browser = await Chromium.launch({ width: 1280, height: 800 });
});
after(async () => {
  await browser?.close();
  server?.close();
});

async function media(scheme, forced = 'none') {
  await browser.page('Emulation.setEmulatedMedia', { features: [
    { name: 'prefers-color-scheme', value: scheme }, { name: 'forced-colors', value: forced }] });
}

async function screen({ width, height, touch }) {
  await browser.page('Emulation.setDeviceMetricsOverride',
    { width, height, deviceScaleFactor: touch ? 3 : 1, mobile: touch });
  await browser.page('Emulation.setTouchEmulationEnabled', { enabled: touch, maxTouchPoints: 1 });
}

async function open() {
  await browser.navigate(address);
  await browser.until(formShown);
}

async function clickOn(selector, button = 'left') {
  // Brought into view first, as on a phone the user scrolls to it.
  const at = await browser.evaluate(`(() => { const e = document.querySelector(${JSON.stringify(selector)});
    e.scrollIntoView({ block: 'nearest' });
    const r = e.getBoundingClientRect();
    return { x: r.left + r.width / 2, y: r.top + r.height / 2 }; })()`);
  for (const type of ['mousePressed', 'mouseReleased'])
    await browser.page('Input.dispatchMouseEvent', { type, ...at, button, clickCount: 1 });
}

async function press(key, code, vk) {
  await browser.page('Input.dispatchKeyEvent', { type: 'rawKeyDown', key, code, windowsVirtualKeyCode: vk });
  await browser.page('Input.dispatchKeyEvent', { type: 'keyUp', key, code, windowsVirtualKeyCode: vk });
}

// What is drawn on an element and a pixel around it (or on its top edge
// alone), as a PNG.
async function pixelsOf(selector, edgeOnly = false) {
  const r = await browser.evaluate(`(() => { const r = document.querySelector(${JSON.stringify(selector)}).getBoundingClientRect();
    return { x: r.left, y: r.top, width: r.width, height: r.height }; })()`);
  const clip = { x: r.x - 1, y: r.y - 1, width: r.width + 2, height: edgeOnly ? 2 : r.height + 2, scale: 1 };
  return (await browser.page('Page.captureScreenshot', { format: 'png', clip })).data;
}

async function shoot(name) {
  if (shots) writeFileSync(join(shots, `${name}.png`), await browser.screenshot());
}

// The worked example of the STC calculation, typed in and computed, and the
// temperature converter switched on: results in disabled fields, figures in
// enabled ones, disabled and enabled captions, units and buttons side by side.
async function inUse() {
  await clickOn('[data-name=CB_datosCelula] input');
  await browser.evaluate(`(() => {
    for (const [name, value] of [['E_Vm', '17'], ['E_Im', '3'], ['E_Voc', '20'], ['E_Isc', '3.4'], ['E_eficiencia', '15']])
      document.querySelector('[data-name=' + name + ']').value = value;
  })()`);
  await clickOn('[data-name=B_calcular]');
  await browser.until(`${settled} && document.querySelector('[data-name=E_FF]').value !== ''`);
  await clickOn('[data-name=Cb_temperaturas] input');
  await clickOn('[data-name=E_Vm]');
}

// What the user may have before them, each as it comes about.
const states = [
  { name: 'window', screen: { width: 1280, height: 800, touch: false }, reach: async () => {} },
  { name: 'in-use', screen: { width: 1280, height: 800, touch: false }, reach: inUse },
  {
    name: 'message-box', screen: { width: 1280, height: 800, touch: false },
    // Calculated with the module's fields empty.
    reach: async () => {
      await clickOn('[data-name=CB_datosCelula] input');
      await clickOn('[data-name=B_calcular]');
      await browser.until("document.querySelector('dialog.vcl-box[open]')");
    },
  },
  {
    name: 'error-box', screen: { width: 1280, height: 800, touch: false },
    // A temperature beyond the figures: the error box, with its icon.
    reach: async () => {
      await clickOn('[data-name=Cb_temperaturas] input');
      await clickOn('[data-name=RB_centigrados] input');
      await browser.evaluate("document.querySelector('[data-name=E_centigrados]').value = '1e5000'");
      await clickOn('[data-name=B_convertir]');
      await browser.until("document.querySelector('dialog.vcl-box[open]')?.vclBox.error");
    },
  },
  {
    name: 'field-menu', screen: { width: 1280, height: 800, touch: false },
    // The menu of a field with a text and nothing selected: entries enabled
    // and disabled, one of them chosen.
    reach: async () => {
      await inUse();
      await clickOn('[data-name=E_Vm]', 'right');
      await browser.until("document.querySelector('.vcl-menu')");
      await press('ArrowDown', 'ArrowDown', 40);
    },
  },
  { name: 'phone', screen: { width: 360, height: 800, touch: true }, reach: async () => {} },
  { name: 'phone-in-use', screen: { width: 360, height: 800, touch: true }, reach: inUse },
  {
    name: 'ended', screen: { width: 1280, height: 800, touch: false },
    // A failure of the program (memory it does not have: a WebAssembly
    // trap): the page's report of it, and its word that the program ended.
    reach: async () => {
      await browser.evaluate("void VCL.call('vclweb_pasted_line', ['number', 'number'], [0x7ff00000, 1000000])");
      await browser.until("!document.getElementById('quenvaro-ended').hidden && !document.getElementById('quenvaro-failed').hidden");
    },
  },
];

async function reach(state) {
  await screen(state.screen);
  await open();
  await state.reach();
}

// The rules axe keeps off that the page is held to all the same.
const axeRules = {
  // WCAG 2.2 AA: a finger's target at least 24 px, or that far from the next.
  'target-size': { enabled: true },
};

async function axeViolations() {
  if (!(await browser.evaluate("typeof axe === 'object'"))) {
    // Run as the protocol's own script, which the page's security policy
    // (no inline script, no eval) does not govern.
    const { exceptionDetails } = await browser.page('Runtime.evaluate', { expression: axeSource });
    if (exceptionDetails) throw new Error(`axe: ${exceptionDetails.exception?.description}`);
  }
  return browser.evaluate(`axe.run(document, { resultTypes: ['violations'], rules: ${JSON.stringify(axeRules)} })
    .then((r) => r.violations.map((v) => v.id + ': ' + v.help + '\\n' +
      v.nodes.map((n) => '  ' + n.target.join(' ') + '\\n    ' + n.failureSummary.replace(/\\n/g, '\\n    ')).join('\\n')))`);
}

test('axe finds no violation in either scheme, on the desktop and a phone, with a box or a field menu open', async () => {
  for (const scheme of ['light', 'dark']) {
    await media(scheme);
    for (const state of states) {
      await reach(state);
      const violations = await axeViolations();
      assert.deepEqual(violations, [], `${scheme}, ${state.name}:\n${violations.join('\n')}`);
    }
  }
  await media('light');
});

// Every text shown, as drawn: its colour, the colour of what it is drawn on
// (the backgrounds under it composed, down to the page's), and whether its
// control is disabled. A field's text is its value.
const textsShown = `(() => {
  const channels = (css) => {
    const m = css.match(/rgba?\\(([^)]*)\\)/);
    if (!m) throw new Error('a colour not in rgb(): ' + css);
    const [r, g, b, a = 1] = m[1].split(/[ ,\\/]+/).filter(Boolean).map(Number);
    return [r, g, b, a];
  };
  const over = (top, bottom) => top.slice(0, 3).map((c, i) => c * top[3] + bottom[i] * (1 - top[3])).concat(1);
  const background = (element) => {
    const layers = [];
    for (let e = element; e; e = e.parentElement) {
      const colour = channels(getComputedStyle(e).backgroundColor);
      layers.push(colour);
      if (colour[3] === 1) break;
    }
    // Below the root's own colour, the canvas of the scheme in use.
    let shown = matchMedia('(prefers-color-scheme: dark)').matches ? [18, 18, 18, 1] : [255, 255, 255, 1];
    for (const layer of layers.reverse()) shown = over(layer, shown);
    return shown;
  };
  const visible = (e) => e.getClientRects().length > 0 && getComputedStyle(e).visibility === 'visible';
  const texts = [];
  for (const e of document.querySelectorAll('body *')) {
    const own = e.matches('input[type=text]') ? e.value
      : [...e.childNodes].filter((n) => n.nodeType === Node.TEXT_NODE).map((n) => n.data).join('');
    if (!own.trim() || !visible(e)) continue;
    const shown = over(channels(getComputedStyle(e).color), background(e));
    texts.push({
      text: own.trim().slice(0, 40),
      where: e.closest('[data-name]')?.dataset.name || e.closest('[id]')?.id || e.closest('[class]')?.className,
      colour: shown.slice(0, 3), background: background(e).slice(0, 3),
      disabled: !!(e.closest('.vcl-disabled') || e.closest(':disabled')),
      button: !!e.closest('button'),
    });
  }
  return texts;
})()`;

const luminance = (rgb) => rgb.map((c) => c / 255)
  .map((c) => (c <= 0.04045 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4))
  .reduce((sum, c, i) => sum + c * [0.2126, 0.7152, 0.0722][i], 0);
const contrast = (a, b) => {
  const [light, dark] = [luminance(a), luminance(b)].sort((x, y) => y - x);
  return (light + 0.05) / (dark + 0.05);
};

// The least contrast a text may have: 4.5:1, but for a disabled button's
// caption on the light window, which keeps the greys the window has always
// had there (#838383 on #f4f4f4, 3.45:1): at the desktop's width the light
// window is the desktop's to the pixel.
const least = (scheme, text) => (scheme === 'light' && text.disabled && text.button ? 3.4 : 4.5);
// How far apart a disabled text stays from an enabled one of the window
// (their two colours' own contrast): it must look disabled.
const apart = 2.5;

test('every text follows the scheme with 4.5:1 against its background, and disabled text looks disabled', async (t) => {
  // "Cargando Quenvaro…", the page's word while the program is late: the
  // program held until the word shows.
  const loadingWord = async (scheme) => {
    await screen({ width: 1280, height: 800, touch: false });
    // The page's own files, not its service worker's copies: the program is
    // asked of the host, and held.
    await browser.page('Network.enable');
    await browser.page('Network.setBypassServiceWorker', { bypass: true });
    await browser.page('Fetch.enable', { patterns: [{ urlPattern: '*/quenvaro.js' }] });
    const held = browser.once('Fetch.requestPaused');
    const loaded = browser.once('Page.loadEventFired');
    try {
      await browser.page('Page.navigate', { url: address });
      const { requestId } = await held;
      try {
        const word = "document.getElementById('quenvaro-loading')";
        await browser.until(`${word} && getComputedStyle(${word}).visibility === 'visible'`);
        await shoot(`contrast-${scheme}-loading`);
        return (await browser.evaluate(textsShown)).filter((text) => text.where === 'quenvaro-loading');
      } finally {
        await browser.page('Fetch.continueRequest', { requestId });
        await loaded;
      }
    } finally {
      await browser.page('Fetch.disable');
      await browser.page('Network.setBypassServiceWorker', { bypass: false });
      await browser.page('Network.disable');
    }
  };
  const lowest = {};
  for (const scheme of ['light', 'dark']) {
    await media(scheme);
    const seen = [['loading', await loadingWord(scheme)]];
    assert.equal(seen[0][1].length, 1);
    for (const state of states) {
      await reach(state);
      await shoot(`contrast-${scheme}-${state.name}`);
      seen.push([state.name, await browser.evaluate(textsShown)]);
    }
    const enabled = [], disabled = [];
    for (const [name, texts] of seen) {
      assert.ok(texts.length > 0, name);
      for (const text of texts) {
        const ratio = contrast(text.colour, text.background);
        const what = `${scheme}, ${name}: "${text.text}" (${text.where}) rgb(${text.colour}) on rgb(${text.background})`;
        assert.ok(ratio >= least(scheme, text), `${what}: ${ratio.toFixed(2)}:1`);
        // The scheme is followed: dark text on the light page, light on the dark.
        assert.equal(luminance(text.colour) > luminance(text.background), scheme === 'dark', what);
        const kind = text.disabled ? 'disabled' : 'enabled';
        if (!(lowest[`${scheme} ${kind}`]?.ratio <= ratio)) lowest[`${scheme} ${kind}`] = { ratio, what };
        if (name === 'in-use' || name === 'field-menu') (text.disabled ? disabled : enabled).push(text);
      }
    }
    assert.ok(enabled.length > 0 && disabled.length > 0);
    for (const d of disabled) {
      for (const e of enabled) {
        assert.ok(contrast(d.colour, e.colour) >= apart,
          `${scheme}: disabled "${d.text}" rgb(${d.colour}) beside enabled "${e.text}" rgb(${e.colour})`);
      }
    }
  }
  await media('light');
  for (const [kind, { ratio, what }] of Object.entries(lowest)) t.diagnostic(`lowest, ${kind}: ${ratio.toFixed(2)}:1, ${what}`);
});

test('in forced colours the disabled texts take the system\'s disabled colour, and the controls keep their edges and focus', async () => {
  for (const scheme of ['light', 'dark']) {
    await media(scheme, 'active');
    await screen({ width: 1280, height: 800, touch: false });
    await open();
    await inUse();
    await shoot(`forced-${scheme}`);
    const seen = await browser.evaluate(`(() => {
      const probe = document.createElement('span');
      probe.style.color = 'GrayText';
      document.body.appendChild(probe);
      const grayText = getComputedStyle(probe).color;
      probe.remove();
      const form = document.querySelector('.vcl-form');
      const texts = [...form.querySelectorAll('.vcl-label, .vcl-caption, legend, .vcl-edit, .vcl-button')]
        .filter((e) => e.textContent.trim() || e.value)
        .map((e) => ({ name: e.closest('[data-name]').dataset.name, disabled: !!(e.closest('.vcl-disabled') || e.closest(':disabled')),
                       gray: getComputedStyle(e).color === grayText }));
      const edges = [...form.querySelectorAll('.vcl-edit, .vcl-button')].map((e) => {
        const s = getComputedStyle(e);
        return { name: e.dataset.name, width: parseFloat(s.borderTopWidth), colour: s.borderTopColor, under: s.backgroundColor };
      });
      return { grayText, texts, edges };
    })()`);
    const wrong = seen.texts.filter((text) => text.disabled !== text.gray);
    assert.deepEqual(wrong, [], `${scheme}: GrayText is ${seen.grayText}`);
    assert.ok(seen.texts.some((text) => text.disabled) && seen.texts.some((text) => !text.disabled));
    for (const edge of seen.edges)
      assert.ok(edge.width >= 1 && edge.colour !== edge.under && !/^rgba\(.*, 0\)$/.test(edge.colour), `${scheme}: ${JSON.stringify(edge)}`);
    // The focus shows on a field and on a button, and a menu's chosen entry
    // stands out: what is drawn there changes (a field's edge only, where
    // no caret blinks).
    for (const [name, edgeOnly] of [['E_Vm', true], ['B_limpiar', false]]) {
      const selector = `[data-name=${name}]`;
      await browser.evaluate("document.querySelector('[data-name=E_Im]').focus()");
      const unfocused = await pixelsOf(selector, edgeOnly);
      await browser.evaluate(`document.querySelector('${selector}').focus()`);
      assert.notEqual(await pixelsOf(selector, edgeOnly), unfocused, `${scheme}: the focus on ${name}`);
    }
    await clickOn('[data-name=E_Vm]', 'right');
    await browser.until("document.querySelector('.vcl-menu > button:focus')");
    const second = '.vcl-menu > button:nth-of-type(2)';
    const unchosen = await pixelsOf(second);
    await press('ArrowDown', 'ArrowDown', 40);
    assert.equal(await browser.evaluate(`document.activeElement === document.querySelector('${second}')`), true);
    await shoot(`forced-${scheme}-menu`);
    assert.notEqual(await pixelsOf(second), unchosen, `${scheme}: the menu's chosen entry`);
    await press('Escape', 'Escape', 27);
  }
  await media('light');
});
