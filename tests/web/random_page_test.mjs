// A random user of the page in headless Chromium: keys pressed and held,
// texts typed by keys and by an input method (committed at once or after a
// composition), control characters, a byte-order mark and line breaks among
// them, clicks, pastes and drops, the fields' menus (their "Pegar" answered by the clipboard at once
// or late, while a box may be open), boxes answered every way and clicks
// beside them, SALIR and opening again. After every action the page's own
// rules are checked: a handler waits only while its box is open, at most one
// box and one menu, the page's markup does not grow, no field holds a
// control character, no error in the page, and the window still answers.
//
//   node random_page_test.mjs SITE
//   QUENVARO_PAGE_ACTIONS  actions (default 1500)
//   QUENVARO_PAGE_SEED     seed (default a fixed one, so runs repeat)
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { Chromium } from '../../tools/web/chromium.mjs';
import { serve } from '../../tools/web/serve.mjs';

const [site] = process.argv.slice(2);
const actions = Number(process.env.QUENVARO_PAGE_ACTIONS || 1500);
const seed = Number(process.env.QUENVARO_PAGE_SEED || 20270102);

// A small seeded generator (mulberry32): the same seed, the same run.
function generator(state) {
  return () => {
    state = (state + 0x6d2b79f5) | 0;
    let t = Math.imul(state ^ (state >>> 15), 1 | state);
    t = (t + Math.imul(t ^ (t >>> 7), 61 | t)) ^ t;
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

const keys = [
  ['Tab', 'Tab', 9], ['ArrowLeft', 'ArrowLeft', 37], ['ArrowRight', 'ArrowRight', 39],
  ['ArrowUp', 'ArrowUp', 38], ['ArrowDown', 'ArrowDown', 40], ['Enter', 'Enter', 13, '\r'],
  ['Escape', 'Escape', 27], [' ', 'Space', 32, ' '], ['Backspace', 'Backspace', 8],
  ['Home', 'Home', 36], ['End', 'End', 35],
];
const texts = ['12', '3.4', '-0.5', '1e308', '1e5000', '', 'abc', '12\u00003', '25\r\n99',
  '\ufeff17', '\u0085', '7'.repeat(20000), '\u00e9', '0'];
// What a key of some layout or an input method may type beside a number.
const typed = ['\u0085', '\u009b', '\u007f', '\ufeff', '\u2028', '\u00ad', '25\r99', '1\n2', '\ufeff3\u0085', '4\t5'];

// The page's own rules, read at once after an action.
const rules = `(() => {
  const open = document.querySelectorAll('dialog[open]').length;
  const programBox = !!document.querySelector('dialog.vcl-box[open]');
  // The screen reader's status line is made once, at the first words it
  // says, and holds one text at a time: it is no growth.
  let nodes = 0;
  const walk = document.createTreeWalker(document, NodeFilter.SHOW_ALL);
  while (walk.nextNode()) {
    const node = walk.currentNode;
    if (!(node.nodeType === 1 ? node : node.parentElement)?.closest('.vcl-announce')) ++nodes;
  }
  const controls = [...document.querySelectorAll('input.vcl-edit')].filter((f) => /[\u0000-\u001f\u007f-\u009f]/.test(f.value))
    .map((f) => f.dataset.name);
  return { busy: VCL.busy, dead: VCL.dead, programBox, dialogs: document.querySelectorAll('dialog').length,
           open, menus: document.querySelectorAll('.vcl-menu').length, nodes, controls,
           ended: !document.getElementById('quenvaro-ended').hidden };
})()`;

test(`a random user (${actions} actions, seed ${seed}) keeps every rule of the page`, async () => {
  const server = await serve(site);
  const address = `http://127.0.0.1:${server.address().port}/`;
  const browser = await Chromium.launch({ width: 900, height: 700 });
  const errors = [];
  await browser.page('Runtime.enable');
  browser.on('Runtime.exceptionThrown', (p) => errors.push(p.exceptionDetails.exception?.description || p.exceptionDetails.text));
  const random = generator(seed);
  const pick = (list) => list[Math.floor(random() * list.length)];
  const log = [];
  let quiet = null; // the markup's size with no box or menu open, after a start
  let boxes = 0;
  try {
    const start = async () => {
      await browser.navigate(address);
      try {
        await browser.until("document.querySelector('.vcl-form:not([hidden]):not([data-first-paint])')", 30000);
      } catch (error) {
        const page = await browser.evaluate(`JSON.stringify({ text: document.body.innerText.slice(0, 300),
          controller: !!navigator.serviceWorker?.controller, module: typeof Module, vcl: typeof VCL })`);
        throw new Error(`the window did not show after ${log.length} actions (${log.slice(-6).join('; ')}): ${page}; ${errors.join(' ')}`);
      }
      quiet = null;
    };
    await start();
    const mouse = async (x, y, button = 'left') => {
      for (const type of ['mousePressed', 'mouseReleased'])
        await browser.page('Input.dispatchMouseEvent', { type, x, y, button, clickCount: 1 });
    };
    const centreOf = (selector) => browser.evaluate(`(() => { const e = document.querySelector(${JSON.stringify(selector)});
      if (!e) return null; const r = e.getBoundingClientRect(); return { x: r.left + r.width / 2, y: r.top + r.height / 2 }; })()`);
    // A key pressed, or held down for `repeats` auto-repeats.
    const press = async ([key, code, vk, text], modifiers = 0, repeats = 0) => {
      const k = { key, code, windowsVirtualKeyCode: vk, modifiers };
      const types = text !== undefined && !(modifiers & 3);
      for (let n = 0; n <= repeats; ++n) {
        const autoRepeat = n > 0;
        await browser.page('Input.dispatchKeyEvent', types ? { type: 'keyDown', text, autoRepeat, ...k } : { type: 'rawKeyDown', autoRepeat, ...k });
      }
      await browser.page('Input.dispatchKeyEvent', { type: 'keyUp', ...k });
    };
    for (let n = 0; n < actions; ++n) {
      const state = await browser.evaluate(rules);
      const r = random();
      let action;
      if (state.ended) {
        action = 'open again';
        await start();
      } else if (state.open && r < 0.5) {
        action = pick(['Enter', 'Escape', 'Space', 'button', 'beside', 'Tab']);
        if (action === 'button' || action === 'beside') {
          const at = await centreOf('dialog[open] .vcl-box-buttons button');
          if (at) await mouse(action === 'button' ? at.x : 5, action === 'button' ? at.y : 5);
        } else {
          await press(keys.find((k) => k[1] === (action === 'Space' ? 'Space' : action)));
        }
      } else if (r < 0.35) {
        const key = pick(keys);
        const modifiers = random() < 0.15 ? pick([1, 2, 8]) : 0; // Alt, Control, Shift
        const repeats = random() < 0.15 ? 1 + Math.floor(random() * 6) : 0;
        action = `key ${key[1]} ${modifiers}${repeats ? ` held for ${repeats} repeats` : ''}`;
        await press(key, modifiers, repeats);
      } else if (r < 0.4) {
        // A text with control characters, a byte-order mark or a line break,
        // by a key whose text it is or by an input method.
        const text = pick(typed);
        const how = pick(['key', 'commit', 'composed']);
        action = `${how} ${JSON.stringify(text)}`;
        if (how === 'key') {
          for (const c of text) { // a key types one character
            await browser.page('Input.dispatchKeyEvent', { type: 'keyDown', key: c, code: '', text: c, unmodifiedText: c });
            await browser.page('Input.dispatchKeyEvent', { type: 'keyUp', key: c, code: '' });
          }
        } else {
          if (how === 'composed')
            await browser.page('Input.imeSetComposition', { text, selectionStart: text.length, selectionEnd: text.length });
          await browser.page('Input.insertText', { text });
        }
      } else if (r < 0.5) {
        const letter = String.fromCharCode(65 + Math.floor(random() * 26));
        const digit = random() < 0.5;
        const c = digit ? String(Math.floor(random() * 10)) : letter.toLowerCase();
        const alt = !digit && random() < 0.5;
        action = `type ${c}${alt ? ' with Alt' : ''}`;
        await press([c, digit ? 'Digit' + c : 'Key' + letter, c.toUpperCase().charCodeAt(0), c], alt ? 1 : 0);
      } else if (r < 0.62) {
        const index = Math.floor(random() * 72);
        action = `click ${index}`;
        const at = await centreOf(`[data-control="${index}"]`);
        if (at) await mouse(at.x, at.y);
      } else if (r < 0.75) {
        // A button, most of which answer with a box.
        const buttons = await browser.evaluate("[...document.querySelectorAll('button.vcl-button')].map((b) => b.dataset.control)");
        const index = pick(buttons);
        action = `button ${index}`;
        const at = await centreOf(`[data-control="${index}"]`);
        if (at) await mouse(at.x, at.y);
      } else if (r < 0.85) {
        const how = pick(['paste', 'drop']);
        const text = pick(texts);
        action = `${how} ${JSON.stringify(text.slice(0, 12))}`;
        await browser.evaluate(`(() => {
          const field = ${how === 'paste' ? 'document.activeElement' : "document.querySelectorAll('input.vcl-edit')[" + Math.floor(random() * 26) + ']'};
          if (!field) return;
          const data = new DataTransfer();
          data.setData('text/plain', ${JSON.stringify(text)});
          field.dispatchEvent(${how === 'paste' ? 'new ClipboardEvent' : 'new DragEvent'}(${JSON.stringify(how)},
            { ${how === 'paste' ? 'clipboardData' : 'dataTransfer'}: data, bubbles: true, cancelable: true }));
        })()`);
      } else if (r < 0.995) {
        // A field's menu, and one of its entries, Escape or a click away;
        // "Pegar" answered by the clipboard at once or a little later.
        const index = Math.floor(random() * 26);
        const at = await browser.evaluate(`(() => {
          const e = document.querySelectorAll('input.vcl-edit')[${index}]; const r = e.getBoundingClientRect();
          return { x: r.left + 4, y: r.top + r.height / 2 }; })()`);
        await mouse(at.x, at.y, 'right');
        const entries = await browser.evaluate("[...document.querySelectorAll('.vcl-menu > button')].map((b) => b.disabled ? '' : b.textContent)");
        const choice = random() < 0.2 ? 'Escape' : random() < 0.1 ? 'away' : pick(entries.filter(Boolean).concat(['Pegar']));
        action = `menu of field ${index}: ${choice}`;
        const late = pick([0, 20, 100, 300]);
        await browser.evaluate(`navigator.clipboard.readText = () => new Promise((answer) =>
          setTimeout(() => answer(${JSON.stringify(pick(texts))}), ${late}))`);
        if (choice === 'Escape') await press(keys[6]);
        else if (choice === 'away') await mouse(3, 3);
        else await browser.evaluate(`[...document.querySelectorAll('.vcl-menu > button')].find((b) => b.textContent === ${JSON.stringify(choice)})?.click()`);
      } else {
        action = 'SALIR';
        await press(['s', 'KeyS', 83, 's'], 1);
      }
      log.push(action);
      if (state.open) ++boxes;
      // The page's rules, once its events have been handled.
      const now = await browser.evaluate(`new Promise((done) => setTimeout(() => done(${rules}), 0))`);
      const where = `after action ${n + 1} (${log.slice(-6).join('; ')})`;
      assert.deepEqual(errors, [], where);
      assert.equal(now.dead, false, `the program failed ${where}`);
      assert.equal(now.busy, now.programBox, `a handler waits without its box, or a box without its handler, ${where}`);
      assert.ok(now.dialogs <= 1 && now.menus <= 1, `${now.dialogs} boxes and ${now.menus} menus ${where}`);
      assert.deepEqual(now.controls, [], `fields hold control characters ${where}`);
      if (!now.ended && now.dialogs === 0 && now.menus === 0) {
        quiet ??= now.nodes;
        assert.ok(now.nodes <= quiet, `the page's markup grew from ${quiet} to ${now.nodes} nodes ${where}`);
      }
    }
    const kinds = {};
    for (const a of log) kinds[a.split(' ')[0]] = (kinds[a.split(' ')[0]] || 0) + 1;
    console.log(`actions: ${JSON.stringify(kinds)}; boxes answered: ${boxes}; markup: ${quiet} nodes`);
    // The window still answers: the temperature switch turns its tools on and off.
    // Whatever the last actions left open is closed first: a menu by a click
    // away, each box (a handler may show another) by Escape.
    for (let round = 0; round < 20; ++round) {
      const state = await browser.evaluate(rules);
      if (state.ended) await start();
      else if (state.menus) await mouse(3, 3);
      else if (state.open) await press(keys[6]);
      else if (!state.busy) break;
      await browser.evaluate('new Promise((done) => setTimeout(done, 20))');
    }
    await browser.until(`!VCL.busy && !document.querySelector('dialog[open], .vcl-menu')`);
    const before = await browser.evaluate("document.querySelector('[data-name=E_centigrados]').disabled");
    const at = await centreOf('[data-name=Cb_temperaturas] input');
    await mouse(at.x, at.y);
    await browser.until(`document.querySelector('dialog[open]') || document.querySelector('[data-name=E_centigrados]').disabled !== ${before}`);
  } finally {
    await browser.close();
    server.close();
  }
});
