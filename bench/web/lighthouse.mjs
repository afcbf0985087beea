// Lighthouse's mobile and desktop runs on the page as a host serves it
// (tools/web/serve.mjs: its headers, the compressed copies), in headless
// Chromium, and the figures of each run: the category scores, total blocking
// time, the largest and first contentful paints, the speed index, the
// cumulative layout shift.
//
//   (cd bench/web/lighthouse && npm ci)          once: Lighthouse, pinned
//   node bench/web/lighthouse.mjs SITE [RUNS]    (RUNS: 3 of each)
import { execFile } from 'node:child_process';
import { promisify } from 'node:util';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { serve } from '../../tools/web/serve.mjs';

const [site, runs = 3] = process.argv.slice(2);
if (!site) {
  console.error('usage: node lighthouse.mjs SITE [RUNS]');
  process.exit(2);
}
const lighthouse = new URL('lighthouse/node_modules/.bin/lighthouse', import.meta.url).pathname;
const chromium = process.env.QUENVARO_CHROMIUM || 'chromium';
const flags = ['--headless=new', '--disable-gpu', '--disable-background-networking', '--disable-component-update',
  '--disable-sync', '--no-first-run', ...(process.getuid?.() === 0 ? ['--no-sandbox'] : [])];

const server = await serve(site);
const address = `http://127.0.0.1:${server.address().port}/`;
const scratch = mkdtempSync(join(tmpdir(), 'quenvaro-lighthouse-'));
try {
  for (const form of ['mobile', 'desktop']) {
    for (let run = 1; run <= Number(runs); ++run) {
      const report = join(scratch, `${form}-${run}.json`);
      // Not a synchronous call: the server answers from this same process.
      await promisify(execFile)(lighthouse, [address, ...(form === 'desktop' ? ['--preset=desktop'] : []),
        '--only-categories=performance,accessibility,best-practices,seo', `--chrome-flags=${flags.join(' ')}`,
        '--output=json', `--output-path=${report}`, '--quiet'], { env: { ...process.env, CHROME_PATH: chromium } });
      const { categories, audits } = JSON.parse(readFileSync(report, 'utf8'));
      const scores = Object.values(categories).map((c) => `${c.title} ${Math.round(c.score * 100)}`).join(', ');
      const figure = (id) => audits[id].displayValue;
      console.log(`${form} ${run}: ${scores}; blocking ${figure('total-blocking-time')}, largest paint ` +
        `${figure('largest-contentful-paint')}, first paint ${figure('first-contentful-paint')}, speed index ${figure('speed-index')}, ` +
        `layout shift ${figure('cumulative-layout-shift')}`);
      for (const ref of categories.seo.auditRefs)
        if (audits[ref.id].score === 0) console.log(`  ${audits[ref.id].title}: ${audits[ref.id].explanation || ''}`);
    }
  }
} finally {
  server.close();
  rmSync(scratch, { recursive: true, force: true });
}
