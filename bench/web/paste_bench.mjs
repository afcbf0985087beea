// Long texts into a field of the page, in headless Chromium: for each
// length, the time from a paste to the first frame drawn after it (the text
// crossed to the program and back, through the paste rule), then a click on
// the temperature switch after it, to its frame; the same for an input
// method's commit of that text (through the typed-text rule), and for one
// key typed at the end of it; medians of RUNS.
//
//   node bench/web/paste_bench.mjs SITE [RUNS] [LENGTH...]   (5; 1e5 1e6 1e7)
import { Chromium } from '../../tools/web/chromium.mjs';
import { serve } from '../../tools/web/serve.mjs';

const [site, runs = 5, ...lengths] = process.argv.slice(2);
if (!site) {
  console.error('usage: node paste_bench.mjs SITE [RUNS] [LENGTH...]');
  process.exit(2);
}
const server = await serve(site);
const browser = await Chromium.launch({ width: 900, height: 700 });
const median = (values) => values.sort((a, b) => a - b)[Math.floor(values.length / 2)];
const frame = 'new Promise((drawn) => requestAnimationFrame(() => requestAnimationFrame(drawn)))';
try {
  await browser.navigate(`http://127.0.0.1:${server.address().port}/`);
  await browser.until("document.querySelector('.vcl-form:not([hidden]):not([data-first-paint])')");
  await browser.evaluate("document.querySelector('[data-name=Cb_temperaturas] input').click()");
  console.log('characters   paste to idle (ms)   a click after (ms)   commit to idle (ms)   a key after (ms)');
  for (const length of (lengths.length ? lengths : ['1e5', '1e6', '1e7']).map(Number)) {
    const paste = [], click = [], commit = [], key = [];
    for (let run = 0; run < Number(runs); ++run) {
      const [p, c, t, k] = await browser.evaluate(`(async () => {
        const field = document.querySelector('[data-name=E_centigrados]');
        field.value = '';
        field.focus();
        const data = new DataTransfer();
        data.setData('text/plain', '7'.repeat(${length}));
        const start = performance.now();
        field.dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true }));
        await ${frame};
        const pasted = performance.now();
        if (field.value.length !== ${length}) throw new Error('the paste did not land whole');
        const toggle = document.querySelector('[data-name=Cb_temperaturas] input');
        toggle.click();
        await ${frame};
        const clicked = performance.now();
        toggle.click(); // back on
        // The same text committed by an input method (the browser's own
        // insertion of a text, as an input method's commit makes it).
        field.value = '';
        field.focus();
        const typing = '7'.repeat(${length});
        const begun = performance.now();
        document.execCommand('insertText', false, typing);
        await ${frame};
        const committed = performance.now();
        if (field.value.length !== ${length}) throw new Error('the commit did not land whole');
        document.execCommand('insertText', false, '8');
        await ${frame};
        const keyed = performance.now();
        if (field.value.length !== ${length} + 1) throw new Error('the key did not type');
        return [pasted - start, clicked - pasted, committed - begun, keyed - committed];
      })()`);
      paste.push(p);
      click.push(c);
      commit.push(t);
      key.push(k);
    }
    const shown = (values, width) => median(values).toFixed(1).padStart(width);
    console.log(`${String(length).padStart(10)}   ${shown(paste, 18)}   ${shown(click, 18)}   ${shown(commit, 19)}   ${shown(key, 16)}`);
  }
} finally {
  await browser.close();
  server.close();
}
