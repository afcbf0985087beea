// The page's start-up against a bare static page with the same 72 controls
// and no WebAssembly, in one headless Chromium, loads interleaved; what the
// page transfers; and a click's handler time in the page.
//
//   node bench/web/startup_bench.mjs SITE [LOADS]      (LOADS: 21)
//
// "Ready" is the same probe on both pages: the window drawn with one of its
// controls holding the focus, timed from the navigation's start: the later
// of the first frame that draws content (the browser's first contentful
// paint: the window is the page's first content) and the frame whose
// rendering finds the focus in the window. The page's program takes over
// the drawn window after that; when it has (its window no longer the first
// HTML's) is timed too, and reported beside.
// Neither the browser's cache nor the service worker serves a load: each
// one fetches every file from the local server.
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';
import { Chromium } from '../../tools/web/chromium.mjs';
import { serve } from '../../tools/web/serve.mjs';

const site = process.argv[2];
const loads = Number(process.argv[3] || 21);
if (!site) {
  console.error('usage: node startup_bench.mjs SITE [LOADS]');
  process.exit(2);
}

const probe = `(() => {
  let focusAt, paintAt;
  const done = () => {
    if (focusAt !== undefined && paintAt !== undefined) window.benchReady = Math.max(focusAt, paintAt);
  };
  new PerformanceObserver((list) => {
    for (const entry of list.getEntries())
      if (entry.name === 'first-contentful-paint') { paintAt = entry.startTime; done(); }
  }).observe({ type: 'paint', buffered: true });
  const ready = () => {
    const a = document.activeElement;
    return a && a !== document.body && a.closest('.vcl-form') && !a.closest('.vcl-form').hidden;
  };
  const look = () => {
    if (ready()) { focusAt = performance.now(); done(); } else requestAnimationFrame(look);
  };
  requestAnimationFrame(look);
  const taken = () => {
    const form = document.querySelector('.vcl-form');
    if (form && window.Module && Module.form === form) window.benchTaken = performance.now();
    else requestAnimationFrame(taken);
  };
  requestAnimationFrame(taken);
})()`;

const median = (values) => {
  const v = [...values].sort((a, b) => a - b);
  return v.length % 2 ? v[(v.length - 1) / 2] : (v[v.length / 2 - 1] + v[v.length / 2]) / 2;
};

const appServer = await serve(site);
const appAddress = `http://127.0.0.1:${appServer.address().port}/`;
const browser = await Chromium.launch({ width: 900, height: 700 });
await browser.page('Network.enable');
await browser.page('Network.setCacheDisabled', { cacheDisabled: true });
await browser.page('Network.setBypassServiceWorker', { bypass: true });
await browser.page('Page.addScriptToEvaluateOnNewDocument', { source: probe });

// The bare page: the page's first HTML (the window's markup, its style
// sheet and font) without a script: no program, no WebAssembly.
await browser.navigate(appAddress);
await browser.until('window.benchReady && window.benchTaken');
const bare = mkdtempSync(join(tmpdir(), 'quenvaro-bare-'));
cpSync(join(site, 'fonts'), join(bare, 'fonts'), { recursive: true, filter: (path) => !/\.(br|gz)$/.test(path) });
writeFileSync(join(bare, 'quenvaro.css'), readFileSync(join(site, 'quenvaro.css')));
const first = readFileSync(join(site, 'index.html'), 'utf8');
// The focus the page's script gives the first control, given by the markup.
const withoutScripts = first.replace(/<script\b[^>]*><\/script>\n?/g, '').replace(/<link rel="preload" href="quenvaro.js"[^>]*>\n?/, '')
  .replace('data-first-focus=""', 'autofocus=""');
if (withoutScripts.includes('<script') || !withoutScripts.includes('data-first-paint'))
  throw new Error('the first HTML is not as this benchmark knows it');
writeFileSync(join(bare, 'index.html'), withoutScripts);
const bareServer = await serve(bare);
if (process.env.BENCH_KEEP) console.log(bare);
const bareAddress = `http://127.0.0.1:${bareServer.address().port}/`;

async function load(address, taken = false) {
  await browser.navigate(address);
  await browser.until(taken ? 'window.benchReady && window.benchTaken' : 'window.benchReady', 20000);
  return browser.evaluate(taken ? '[window.benchReady, window.benchTaken]' : 'window.benchReady');
}

// What a load of the page transfers: every response, raw and gzip-compressed.
const transferred = new Map();
const stop = browser.on('Network.loadingFinished', (p) => transferred.set(p.requestId, p.encodedDataLength));
const urls = new Map();
const stopUrls = browser.on('Network.responseReceived', (p) => urls.set(p.requestId, p.response.url));
await load(appAddress);
stop();
stopUrls();
let raw = 0, gzip = 0, sent = 0;
const files = [];
for (const [request, url] of urls) {
  sent += transferred.get(request) || 0;
  const path = new URL(url).pathname.replace(/\/$/, '/index.html');
  const body = readFileSync(join(site, decodeURIComponent(path)));
  raw += body.length;
  gzip += gzipSync(body, { level: 9 }).length;
  files.push(path);
}

const times = { app: [], taken: [], bare: [] };
for (let i = 0; i < loads; ++i) {
  const [ready, taken] = await load(appAddress, true);
  times.app.push(ready);
  times.taken.push(taken);
  times.bare.push(await load(bareAddress));
}
const ratios = times.app.map((t, i) => t / times.bare[i]);

// A click's handler: the temperature conversion, timed in the page around
// the button's click (the handler runs within it when no box opens).
await load(appAddress);
const click = await browser.evaluate(`(() => {
  document.querySelector('[data-name=Cb_temperaturas] input').click();
  document.querySelector('[data-name=RB_centigrados] input').click();
  document.querySelector('[data-name=E_centigrados]').value = '25';
  if (document.querySelector('dialog[open]') || VCL.busy) return { median: NaN, worst: NaN, kelvin: 'a box' };
  const button = document.querySelector('[data-name=B_convertir]');
  const spans = [];
  for (let i = 0; i < 201; ++i) {
    const start = performance.now();
    button.click();
    spans.push(performance.now() - start);
  }
  const mean = spans.reduce((a, b) => a + b, 0) / spans.length;
  spans.sort((a, b) => a - b);
  return { mean, median: spans[100], worst: spans[200], kelvin: document.querySelector('[data-name=E_kelvin]').value };
})()`);

await browser.close();
appServer.close();
bareServer.close();
if (!process.env.BENCH_KEEP) rmSync(bare, { recursive: true, force: true });

const ms = (v) => v.toFixed(1).padStart(7);
console.log(`Loads: ${loads} of each page, interleaved, in headless Chromium, cache and service worker bypassed`);
console.log(`                 median     min     max  (ms from navigation to the window drawn and focused)`);
console.log(`Quenvaro        ${ms(median(times.app))} ${ms(Math.min(...times.app))} ${ms(Math.max(...times.app))}`);
console.log(`bare page       ${ms(median(times.bare))} ${ms(Math.min(...times.bare))} ${ms(Math.max(...times.bare))}`);
console.log(`ratio (median of the pairs' ratios): ${median(ratios).toFixed(2)}x (target <= 1.2x)`);
console.log(`The program has the window: ${ms(median(times.taken))} ${ms(Math.min(...times.taken))} ${ms(Math.max(...times.taken))} (median, min, max; what was done before is done then)`);
console.log(`Transferred: ${files.length} files, ${(raw / 1000).toFixed(1)} kB, as sent ${(sent / 1000).toFixed(1)} kB (target <= 100 kB), gzip alone ${(gzip / 1000).toFixed(1)} kB: ${files.join(' ')}`);
console.log(`A click's handler (temperature conversion, 25 ºC -> ${click.kelvin} ºK): mean ${click.mean.toFixed(3)} ms, median ${click.median.toFixed(3)} ms, worst of 201 ${click.worst.toFixed(3)} ms (the page's clock ticks by 0.1 ms; target < 1 ms)`);
