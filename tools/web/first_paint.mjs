// Writes the page's first HTML with the program's window in it, so that the
// browser draws the window as soon as the HTML and its style sheet are in,
// before the program has even arrived; the program then takes those very
// elements over (page_library.js, VCL.adopt).
//
//   node tools/web/first_paint.mjs TEMPLATE STYLE SITE [STYLE_OUT]
//
// The window is the one the program itself builds: the site (its files as
// they are, without their compressed copies or its service worker) is
// served here, opened in a headless Chromium, and once the program shows
// its window the window's markup is taken as it stands, with the control
// that holds the focus marked for the page to focus as soon as it is read
// (start.js: without scrolling to it, as the program focuses). SITE/index.html is
// TEMPLATE with that markup in its empty <div id="quenvaro"></div>, and
// STYLE_OUT (SITE/quenvaro.css) is STYLE with the places and fonts the program gave each
// element as rules for the first HTML's window: the page's security policy
// allows no style in the markup itself (the program sets them through the
// style sheet's object model, which it allows), and the rules apply to the
// window only until the program has it.
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { basename, join } from 'node:path';
import { Chromium } from './chromium.mjs';
import { serve } from './serve.mjs';

const [template, style, site, styleOut = join(site, 'quenvaro.css')] = process.argv.slice(2);
if (!template || !style || !site) {
  console.error('usage: node first_paint.mjs TEMPLATE STYLE SITE');
  process.exit(2);
}
const sheet = readFileSync(style, 'utf8');
const page = readFileSync(template, 'utf8');
const place = '<div id="quenvaro"></div>';
if (!page.includes(place)) throw new Error(`${template} has no ${place}`);

const copy = mkdtempSync(join(tmpdir(), 'quenvaro-first-paint-'));
let browser, server;
try {
  cpSync(site, copy, {
    recursive: true,
    filter: (path) => !/\.(br|gz)$/.test(path) && basename(path) !== 'sw.js',
  });
  writeFileSync(join(copy, 'index.html'), page);
  writeFileSync(join(copy, 'quenvaro.css'), sheet);
  server = await serve(copy);
  browser = await Chromium.launch({ width: 1024, height: 768 });
  await browser.navigate(`http://127.0.0.1:${server.address().port}/`);
  await browser.until("window.Module && Module.form && document.activeElement.closest('.vcl-form')", 30000);
  const { markup, rules } = await browser.evaluate(`(() => {
    const form = Module.form.cloneNode(true);
    form.setAttribute('data-first-paint', '');
    form.removeAttribute('hidden');
    // What the program set as properties: a field's text, the focus.
    const live = Module.form.querySelectorAll('input');
    form.querySelectorAll('input').forEach((input, i) => {
      if (input.type === 'text' && live[i].value) input.setAttribute('value', live[i].value);
    });
    const focused = document.activeElement.dataset.vclId || document.activeElement.closest('[data-vcl-id]').dataset.vclId;
    const control = form.querySelector('[data-vcl-id="' + focused + '"]');
    (control.matches('input, button') ? control : control.querySelector('input')).setAttribute('data-first-focus', '');
    const rules = [];
    [form, ...form.querySelectorAll('[style]')].forEach((element) => {
      if (!element.getAttribute('style')) return;
      if (!element.dataset.vclId) throw new Error('a style on an element of no control: ' + element.outerHTML.slice(0, 80));
      const at = element === form ? '' : ' [data-vcl-id="' + element.dataset.vclId + '"]';
      rules.push('#quenvaro > .vcl-form[data-first-paint]' + at + ' { ' + element.style.cssText + ' }');
      element.removeAttribute('style');
    });
    return { markup: form.outerHTML, rules: rules.join('\\n') };
  })()`);
  writeFileSync(join(site, 'index.html'), page.replace(place, () => `<div id="quenvaro">${markup}</div>`));
  writeFileSync(styleOut, `${sheet}
/* The window of the first HTML, until the program has it: what the program
   gives each control, written here when the page was built. */
${rules}
`);
} finally {
  if (browser) await browser.close();
  if (server) server.close();
  rmSync(copy, { recursive: true, force: true });
}
