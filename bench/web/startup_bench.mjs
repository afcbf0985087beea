// The page's start-up against a bare static page with the same 72 controls
// and no WebAssembly, in one headless Chromium, loads interleaved; what the
// page transfers; and a click's handler time in the page.
//
//   node bench/web/startup_bench.mjs SITE [LOADS]      (LOADS: 21)
//
// "Ready" is the same probe on both pages: the first frame drawn after a
// control of the window holds the focus, timed from the navigation's start.
// Neither the browser's cache nor the service worker serves a load: each
// one fetches every file from the local server.
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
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
  const ready = () => {
    const a = document.activeElement;
    return a && a !== document.body && a.closest('.vcl-form') && !a.closest('.vcl-form').hidden;
  };
  const look = () => {
    if (ready()) requestAnimationFrame(() => { window.benchReady = performance.now(); });
    else requestAnimationFrame(look);
  };
  requestAnimationFrame(look);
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

// The bare page: the window's elements as the program left them, its style
// sheet, the first field focused by the markup; no script of its own.
await browser.navigate(appAddress);
await browser.until('window.benchReady');
const markup = await browser.evaluate(`(() => {
  const form = document.querySelector('.vcl-form').cloneNode(true);
  const first = document.activeElement.dataset.control || document.activeElement.closest('[data-control]').dataset.control;
  const control = form.querySelector('[data-control="' + first + '"]');
  (control.matches('input, button') ? control : control.querySelector('input')).setAttribute('autofocus', '');
  return form.outerHTML;
})()`);
const bare = mkdtempSync(join(tmpdir(), 'quenvaro-bare-'));
writeFileSync(join(bare, 'quenvaro.css'), readFileSync(join(site, 'quenvaro.css')));
writeFileSync(join(bare, 'index.html'), `<!DOCTYPE html>
<html lang="es"><head><meta charset="utf-8"><title>Quenvaro</title>
<link rel="stylesheet" href="quenvaro.css"></head>
<body><main id="quenvaro">${markup}</main></body></html>
`);
const bareServer = await serve(bare);
const bareAddress = `http://127.0.0.1:${bareServer.address().port}/`;

async function load(address) {
  await browser.navigate(address);
  await browser.until('window.benchReady', 20000);
  return browser.evaluate('window.benchReady');
}

// What a load of the page transfers: every response, raw and gzip-compressed.
const transferred = new Map();
const stop = browser.on('Network.responseReceived', (p) => transferred.set(p.response.url, p.response.encodedDataLength));
await load(appAddress);
stop();
let raw = 0, gzip = 0;
const files = [];
for (const url of transferred.keys()) {
  const path = new URL(url).pathname.replace(/\/$/, '/index.html');
  const body = readFileSync(join(site, decodeURIComponent(path)));
  raw += body.length;
  gzip += gzipSync(body, { level: 9 }).length;
  files.push(path);
}

const times = { app: [], bare: [] };
for (let i = 0; i < loads; ++i) {
  times.app.push(await load(appAddress));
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
rmSync(bare, { recursive: true, force: true });

const ms = (v) => v.toFixed(1).padStart(7);
console.log(`Loads: ${loads} of each page, interleaved, in headless Chromium, cache and service worker bypassed`);
console.log(`                 median     min     max  (ms from navigation to the window drawn and focused)`);
console.log(`Quenvaro        ${ms(median(times.app))} ${ms(Math.min(...times.app))} ${ms(Math.max(...times.app))}`);
console.log(`bare page       ${ms(median(times.bare))} ${ms(Math.min(...times.bare))} ${ms(Math.max(...times.bare))}`);
console.log(`ratio (median of the pairs' ratios): ${median(ratios).toFixed(2)}x (target <= 1.5x)`);
console.log(`Transferred: ${files.length} files, ${(raw / 1024).toFixed(1)} KiB, gzip ${(gzip / 1024).toFixed(1)} KiB (target <= 300 KB): ${files.join(' ')}`);
console.log(`A click's handler (temperature conversion, 25 ºC -> ${click.kelvin} ºK): mean ${click.mean.toFixed(3)} ms, median ${click.median.toFixed(3)} ms, worst of 201 ${click.worst.toFixed(3)} ms (the page's clock ticks by 0.1 ms; target < 1 ms)`);
