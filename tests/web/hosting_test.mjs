// The page as a host serves it: the headers on every response, the types,
// the compressed copies and which one a browser gets, what a first visit
// sends, the font under its own name and its licence, and the ZIP with the
// sample nginx configuration.
//
//   node hosting_test.mjs SITE BUILD CPACK PYTHON
// (BUILD: the build folder, whose CPack configuration packs the ZIP; PYTHON:
// a python3 with fontTools, to read the fonts' name tables.)
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { execFileSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import { existsSync, mkdtempSync, readFileSync, readdirSync, rmSync } from 'node:fs';
import { createServer, get } from 'node:http';
import { connect } from 'node:net';
import { tmpdir } from 'node:os';
import { extname, join } from 'node:path';
import { brotliDecompressSync, gunzipSync } from 'node:zlib';
import { Chromium } from '../../tools/web/chromium.mjs';
import { nginxConf } from '../../tools/web/nginx_conf.mjs';
import { compressible, hostHeaders, serve, types, workerPolicy } from '../../tools/web/serve.mjs';

const [site, build, cpack, python] = process.argv.slice(2);
let server, port, browser;

before(async () => {
  server = await serve(site);
  port = server.address().port;
  browser = await Chromium.launch();
});
after(async () => {
  await browser?.close();
  server?.close();
});

// A response as it arrives, its body still encoded.
function fetchRaw(path, headers = {}, at = port) {
  return new Promise((done, fail) => {
    get({ host: '127.0.0.1', port: at, path: '/' + path, headers, agent: false }, (response) => {
      const chunks = [];
      response.on('data', (c) => chunks.push(c));
      response.on('end', () => done({ status: response.statusCode, headers: response.headers, body: Buffer.concat(chunks) }));
    }).on('error', fail);
  });
}

// The bytes the server sends for one request, status line and headers included.
function bytesOnTheWire(path, acceptEncoding) {
  return new Promise((done, fail) => {
    let count = 0;
    const socket = connect(port, '127.0.0.1', () => socket.write(
      `GET /${path} HTTP/1.1\r\nHost: 127.0.0.1:${port}\r\nAccept-Encoding: ${acceptEncoding}\r\nConnection: close\r\n\r\n`));
    socket.on('data', (c) => { count += c.length; });
    socket.on('end', () => done(count));
    socket.on('error', fail);
  });
}

// Every file of the site, by its path in it.
function siteFiles(folder = site, prefix = '') {
  return readdirSync(folder, { withFileTypes: true }).flatMap((entry) => entry.isDirectory()
    ? siteFiles(join(folder, entry.name), `${prefix}${entry.name}/`)
    : [`${prefix}${entry.name}`]).sort();
}
const isCopy = (file) => /\.(gz|br)$/.test(file);
const sha256 = (data) => createHash('sha256').update(data).digest('hex');

test('every response carries the security policy, nosniff, no-referrer, no-cache and its type; so does the sample nginx configuration', async () => {
  const meta = readFileSync(join(site, 'index.html'), 'utf8')
    .match(/<meta http-equiv="Content-Security-Policy" content="([^"]+)">/)[1];
  const pagePolicy = `${meta}; frame-ancestors 'none'`;
  const cases = [
    ['', 200, 'text/html; charset=utf-8'],
    ['index.html', 200, 'text/html; charset=utf-8'],
    ['quenvaro.js', 200, 'text/javascript; charset=utf-8'],
    ['sw.js', 200, 'text/javascript; charset=utf-8', workerPolicy],
    ['quenvaro.css', 200, 'text/css; charset=utf-8'],
    ['quenvaro.webmanifest', 200, 'application/manifest+json'],
    ['robots.txt', 200, 'text/plain; charset=utf-8'],
    ['fonts/OFL.txt', 200, 'text/plain; charset=utf-8'],
    ['fonts/quenvaro-sans-bold.woff2', 200, 'font/woff2'],
    ['icons/512.png', 200, 'image/png'],
    ['icons/quenvaro.svg', 200, 'image/svg+xml'],
    ['no-such-file.js', 404, 'text/plain; charset=utf-8'],
    ['../CMakeCache.txt', 404, 'text/plain; charset=utf-8'],
  ];
  for (const [path, status, type, policy = pagePolicy] of cases) {
    const { status: got, headers } = await fetchRaw(path);
    assert.equal(got, status, path);
    assert.deepEqual([headers['content-type'], headers['content-security-policy'], headers['x-content-type-options'],
      headers['referrer-policy'], headers['cache-control']], [type, policy, 'nosniff', 'no-referrer', 'no-cache'], path);
  }
  assert.equal(types['.wasm'], 'application/wasm');
  assert.equal(types['.json'], 'application/json');
  assert.deepEqual((await fetchRaw('robots.txt')).body.toString().split('\n').filter((l) => l && !l.startsWith('#')),
    ['User-agent: *', 'Disallow:']);

  // A host that lets browsers keep the files a while.
  for (const kept of [await serve(site, { cacheControl: 'max-age=3600' }),
    await serve(site, 0, '127.0.0.1', { cacheControl: 'max-age=3600' })]) {
    const { headers } = await fetchRaw('quenvaro.js', {}, kept.address().port);
    assert.equal(headers['cache-control'], 'max-age=3600');
    assert.equal(headers['content-security-policy'], pagePolicy);
    kept.close();
  }

  // No page can frame this one: a page of another origin tries, and frames
  // a page without the policy as a control.
  const framing = createServer((request, response) => response.end(request.url.startsWith('/frame?')
    ? `<iframe src="${decodeURIComponent(request.url.slice(7))}"></iframe>` : '<p>framed</p>'));
  await new Promise((done) => framing.listen(0, '127.0.0.1', done));
  const other = `http://127.0.0.1:${framing.address().port}/`;
  try {
    for (const [framed, shown] of [[`${other}plain`, true], [`http://127.0.0.1:${port}/`, false]]) {
      await browser.navigate(`${other}frame?${encodeURIComponent(framed)}`);
      let frame;
      for (const end = Date.now() + 10000; Date.now() < end;) {
        frame = (await browser.page('Page.getFrameTree')).frameTree.childFrames?.[0]?.frame;
        if (frame && frame.url !== 'about:blank' && frame.url !== '') break;
        await new Promise((done) => setTimeout(done, 20));
      }
      assert.equal(frame?.url === framed, shown, `${framed} in a frame: ${JSON.stringify(frame)}`);
    }
  } finally {
    framing.close();
  }

  // The sample nginx configuration, as the build wrote it, from the same lists.
  const conf = readFileSync(join(build, 'hosting/nginx.conf'), 'utf8');
  assert.equal(conf, nginxConf());
  for (const [name, value] of Object.entries(hostHeaders))
    assert.ok(conf.includes(`\n    add_header ${name} "${value}" always;`), name);
  assert.ok(conf.includes(`\n        add_header Content-Security-Policy "${workerPolicy}" always;`));
  for (const [extension, type] of Object.entries(types))
    assert.match(conf, new RegExp(`\\n        ${type.split(';')[0].replace('+', '\\+')} [a-z0-9 ]*\\b${extension.slice(1)}\\b`), extension);
  assert.match(conf, /\n    charset_types [^;]*text\/javascript/);
  assert.match(conf, /\n    gzip_static on;\n/);
});

test('beside each compressible file its gzip and Brotli copies; the best one a browser takes is sent; the service worker lists none', async () => {
  const files = siteFiles();
  for (const file of files.filter((f) => !isCopy(f))) {
    const original = readFileSync(join(site, file));
    if (!compressible.includes(extname(file))) {
      assert.ok(!existsSync(join(site, `${file}.gz`)) && !existsSync(join(site, `${file}.br`)), file);
      continue;
    }
    const gz = readFileSync(join(site, `${file}.gz`));
    assert.deepEqual(gunzipSync(gz), original, `${file}.gz`);
    // As `gzip -9n` writes it: no time, no name, the best compression.
    assert.deepEqual([gz.readUInt32LE(4), gz[3] & 0x08, gz[8]], [0, 0, 2], `${file}.gz's header`);
    assert.deepEqual(brotliDecompressSync(readFileSync(join(site, `${file}.br`))), original, `${file}.br`);
  }
  for (const copy of files.filter(isCopy)) assert.ok(files.includes(copy.slice(0, -3)), `${copy} of no file`);

  const js = readFileSync(join(site, 'quenvaro.js'));
  const cases = [
    ['gzip, deflate, br, zstd', 'br'],
    ['gzip, br', 'br'],
    ['gzip', 'gzip'],
    ['br;q=0, gzip;q=0.5', 'gzip'],
    ['*', 'br'],
    ['*;q=0, gzip', 'gzip'],
    ['identity', undefined],
    ['gzip;q=0, br;q=0', undefined],
    [undefined, undefined],
  ];
  const tags = new Map();
  for (const [accept, coding] of cases) {
    const { status, headers, body } = await fetchRaw('quenvaro.js', accept === undefined ? {} : { 'Accept-Encoding': accept });
    assert.equal(status, 200, accept);
    assert.deepEqual([headers['content-encoding'], headers['content-type'], headers.vary, Number(headers['content-length'])],
      [coding, 'text/javascript; charset=utf-8', 'Accept-Encoding', body.length], accept);
    const decoded = coding === 'br' ? brotliDecompressSync(body) : coding === 'gzip' ? gunzipSync(body) : body;
    assert.deepEqual(decoded, js, accept);
    tags.set(coding, headers.etag);
  }
  // Each copy has a tag of its own; asking with it gets "not modified", and
  // only for that copy.
  assert.equal(new Set(tags.values()).size, 3);
  assert.equal((await fetchRaw('quenvaro.js', { 'Accept-Encoding': 'gzip, br', 'If-None-Match': tags.get('br') })).status, 304);
  assert.equal((await fetchRaw('quenvaro.js', { 'Accept-Encoding': 'gzip', 'If-None-Match': tags.get('br') })).status, 200);
  // Files that do not compress are sent as they are, and do not vary.
  const png = await fetchRaw('icons/512.png', { 'Accept-Encoding': 'gzip, br' });
  assert.deepEqual([png.headers['content-encoding'], png.headers.vary], [undefined, undefined]);

  // The service worker keeps every file of the site but itself, robots.txt
  // and the copies, in a store named after the contents of what it keeps.
  const worker = readFileSync(join(site, 'sw.js'), 'utf8');
  const listed = JSON.parse(worker.match(/\[('\.\/'(, '[^']*')*)\]/)[0].replaceAll("'", '"'));
  const kept = files.filter((f) => !isCopy(f) && f !== 'sw.js' && f !== 'robots.txt');
  assert.deepEqual(listed, ['./', ...kept]);
  const contents = kept.map((f) => `${f} ${sha256(readFileSync(join(site, f)))}\n`).join('');
  assert.ok(worker.includes(`const store = prefix + '${sha256(contents).slice(0, 16)}';`), 'the store is not named after what it keeps');
});

test('a first visit: the page\'s own load is at most 100 KB on the wire, and its service worker fetches the program no second time', async () => {
  const requests = [];
  const log = (request, response) => response.on('finish', () => requests.push({
    path: new URL(request.url, 'http://x').pathname.slice(1), status: response.statusCode,
    byPage: request.headers['sec-fetch-dest'] !== 'empty',
  }));
  const connections = new Set();
  const connected = (socket) => connections.add(socket);
  server.on('request', log);
  server.on('connection', connected);
  const visitor = await Chromium.launch(); // a profile that has never seen the page
  try {
    await visitor.navigate(`http://127.0.0.1:${port}/`);
    await visitor.until("document.querySelector('.vcl-form:not([hidden]):not([data-first-paint])')");
    await visitor.until('navigator.serviceWorker.controller !== null', 15000);
  } finally {
    await visitor.close();
    server.off('request', log);
    server.off('connection', connected);
  }
  // What the page asks for itself, and the stand-in fonts, which it fetches
  // where the system has neither Arial nor Liberation Sans.
  const loaded = [...new Set([...requests.filter((r) => r.byPage).map((r) => r.path),
    'fonts/quenvaro-sans-regular.woff2', 'fonts/quenvaro-sans-bold.woff2'])].sort();
  for (const file of ['', 'quenvaro.css', 'quenvaro.js', 'start.js', 'sw.js']) assert.ok(loaded.includes(file), file);
  const size = (file) => (existsSync(file) ? readFileSync(file).length : 0);
  const rows = [];
  let total = 0;
  for (const file of loaded) {
    const path = join(site, file || 'index.html');
    const sent = await bytesOnTheWire(file, 'gzip, br');
    total += sent;
    rows.push([file || '(index.html)', size(path), size(`${path}.gz`), size(`${path}.br`), sent]);
  }
  const all = requests.map((r) => r.path);
  const whole = [...new Set(all)].filter((f) => !loaded.includes(f));
  console.log(['file', 'raw', 'gzip', 'br', 'on the wire'].join('\t'));
  for (const row of rows) console.log(row.join('\t'));
  console.log(`the page's load: ${total} bytes on the wire with Accept-Encoding: gzip, br`);
  const visit = [...connections].reduce((sum, socket) => sum + socket.bytesWritten, 0);
  console.log(`the whole visit, the service worker keeping the files: ${visit} bytes in ${all.length} responses ` +
    `(the files beyond the page's: ${whole.join(', ')})`);
  assert.ok(total <= 100000, `the page's first load sends ${total} bytes`);
  // The worker asks again for what the page has just fetched: the tags
  // spare sending the program a second time.
  assert.deepEqual(requests.filter((r) => r.path === 'quenvaro.js').map((r) => r.status).sort(), [200, 304]);
});

test('the font is Quenvaro Sans, its copyright and licence records kept, its licence\'s text beside it; the browser takes it', async () => {
  const names = JSON.parse(execFileSync(python, ['-c', `
import json, sys
from fontTools.ttLib import TTFont
print(json.dumps({path: [[r.nameID, r.toUnicode()] for r in TTFont(path)['name'].names] for path in sys.argv[1:]}))`,
  ...['regular', 'bold'].map((style) => join(site, `fonts/quenvaro-sans-${style}.woff2`)),
  '/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf'], { encoding: 'utf8' }));
  const original = new Map(names['/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf']);
  for (const [style, full, postscript] of [['regular', 'Quenvaro Sans', 'QuenvaroSans-Regular'],
    ['bold', 'Quenvaro Sans Bold', 'QuenvaroSans-Bold']]) {
    const records = names[join(site, `fonts/quenvaro-sans-${style}.woff2`)];
    const byId = new Map(records);
    for (const [id, text] of records) assert.ok(!/liberation/i.test(text), `${style}: record ${id} is ${text}`);
    assert.deepEqual([byId.get(1), byId.get(4), byId.get(6), byId.get(16) ?? byId.get(1)],
      ['Quenvaro Sans', full, postscript, 'Quenvaro Sans'], style);
    assert.match(byId.get(3), /^Quenvaro Sans /, style);
    assert.equal(byId.get(0).replace(/\s+/g, ' '), original.get(0).replace(/\s+/g, ' '), `${style}: the copyright`);
    assert.deepEqual([byId.get(13), byId.get(14)], [original.get(13), original.get(14)], `${style}: the licence`);
    assert.match(byId.get(13), /SIL Open Font License/);
  }

  const licence = readFileSync(join(site, 'fonts/OFL.txt'), 'utf8');
  for (const words of ['"Quenvaro Sans"', 'Copyright (c) 2012 Red Hat, Inc. with Reserved Font Name Liberation.',
    'SIL OPEN FONT LICENSE Version 1.1', '3) No Modified Version of the Font Software may use the Reserved Font',
    '5) The Font Software, modified or unmodified', 'DISCLAIMER'])
    assert.ok(licence.includes(words), words);

  // The browser's font checker takes both cuts (it refuses a broken font).
  await browser.navigate(`http://127.0.0.1:${port}/`);
  const loaded = await browser.evaluate(`Promise.all([['regular', 'normal'], ['bold', 'bold']].map(([style, weight]) =>
    new FontFace('Cut ' + style, 'url(fonts/quenvaro-sans-' + style + '.woff2)', { weight }).load()
      .then((face) => face.status, (e) => String(e))))`);
  assert.deepEqual(loaded, ['loaded', 'loaded']);
});

test('the ZIP holds the site as built, copies and licence included, and hosting/nginx.conf beside it', () => {
  const scratch = mkdtempSync(join(tmpdir(), 'quenvaro-zip-'));
  try {
    execFileSync(cpack, ['-G', 'ZIP', '--config', join(build, 'CPackConfig.cmake'), '-B', scratch], { stdio: 'ignore' });
    const [zip] = readdirSync(scratch).filter((f) => f.endsWith('-web.zip'));
    assert.ok(zip, 'no ZIP made');
    const entries = execFileSync('unzip', ['-Z1', join(scratch, zip)], { encoding: 'utf8' })
      .split('\n').filter((e) => e && !e.endsWith('/')).sort();
    assert.deepEqual(entries, [...siteFiles(), 'hosting/nginx.conf'].sort());
    for (const file of ['fonts/OFL.txt', 'fonts/quenvaro-sans-bold.woff2', 'quenvaro.js.br', 'robots.txt'])
      assert.deepEqual(execFileSync('unzip', ['-p', join(scratch, zip), file]), readFileSync(join(site, file)), file);
    assert.equal(execFileSync('unzip', ['-p', join(scratch, zip), 'hosting/nginx.conf'], { encoding: 'utf8' }), nginxConf());
  } finally {
    rmSync(scratch, { recursive: true, force: true });
  }
});
