// Serves a static site folder on this machine, as a web host should: the
// right media types, the page's security policy and the headers below on
// every response, nothing cached without asking (a tag of each file's
// bytes to ask with), and the copies the build compressed beforehand to a
// browser that takes them.
//
//   node tools/web/serve.mjs SITE [PORT]     (PORT 0: any free port)
// Prints "http://127.0.0.1:PORT/" once it listens; ends on SIGTERM or SIGINT.
//
// The lists here are the hosting rules of the page: the build writes the
// sample nginx configuration from them (nginx_conf.mjs) and picks the files
// to compress by `compressible`, so that a host configured from the sample
// sends what this server sends.
import { createHash } from 'node:crypto';
import { createServer } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import { extname, join, normalize, resolve, sep } from 'node:path';

// The policy of the page's own <meta> element, and what only a header can
// say: no other page may frame this one.
export const pagePolicy = "default-src 'none'; script-src 'self' 'wasm-unsafe-eval'; style-src 'self'; " +
  "img-src 'self'; font-src 'self'; manifest-src 'self'; worker-src 'self'; connect-src 'none'; " +
  "base-uri 'none'; form-action 'none'";

// What every response carries, whatever it is (a missing file's too).
export const hostHeaders = Object.freeze({
  'Content-Security-Policy': `${pagePolicy}; frame-ancestors 'none'`,
  'X-Content-Type-Options': 'nosniff',
  'Referrer-Policy': 'no-referrer',
  'Cache-Control': 'no-cache',
});

// The service worker runs under the policy its own script arrives with, not
// the page's: it fetches the page's files to keep them, from the page's
// origin, and nothing else.
export const worker = 'sw.js';
export const workerPolicy = "default-src 'none'; connect-src 'self'";

export const types = Object.freeze({
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.svg': 'image/svg+xml',
  '.png': 'image/png',
  '.woff2': 'font/woff2',
  '.webmanifest': 'application/manifest+json',
  '.wasm': 'application/wasm',
  '.txt': 'text/plain; charset=utf-8',
  '.json': 'application/json',
});

// The kinds of file the build keeps a gzip and a Brotli copy of, beside the
// file (PNG and WOFF2 are compressed already).
export const compressible = Object.freeze(['.html', '.js', '.css', '.svg', '.webmanifest', '.txt', '.json']);

// The copies in the order of preference: the content coding, its suffix.
export const encodings = Object.freeze([['br', '.br'], ['gzip', '.gz']]);

// The codings an Accept-Encoding header allows, best first (a q of 0 refuses
// one; `*` stands for any not named).
export function acceptedEncodings(header = '') {
  const weights = new Map();
  for (const part of header.split(',')) {
    const [name, ...parameters] = part.trim().toLowerCase().split(';').map((s) => s.trim());
    if (!name) continue;
    const q = parameters.find((p) => p.startsWith('q='));
    weights.set(name, q === undefined ? 1 : Number(q.slice(2)));
  }
  const weight = (name) => (weights.has(name) ? weights.get(name) : weights.get('*') ?? 0);
  return encodings.filter(([name]) => weight(name) > 0);
}

async function isFile(path) {
  try {
    return (await stat(path)).isFile();
  } catch {
    return false;
  }
}

// serve(SITE, PORT, HOST, { cacheControl }) or serve(SITE, { port, host, cacheControl }):
// cacheControl replaces "no-cache" (e.g. "max-age=3600", as a host that lets
// browsers keep files a while).
export function serve(folder, port = 0, host = '127.0.0.1', { cacheControl = hostHeaders['Cache-Control'] } = {}) {
  if (typeof port === 'object') return serve(folder, port.port ?? 0, port.host ?? host, port);
  const root = resolve(folder);
  const always = { ...hostHeaders, 'Cache-Control': cacheControl };
  const server = createServer(async (request, response) => {
    try {
      if (request.method !== 'GET' && request.method !== 'HEAD') {
        response.writeHead(405, { ...always, Allow: 'GET, HEAD', 'Content-Type': types['.txt'] });
        response.end('Método no permitido\n');
        return;
      }
      let path = decodeURIComponent(new URL(request.url, 'http://x').pathname);
      if (path.endsWith('/')) path += 'index.html';
      const file = normalize(join(root, path));
      if (file !== root && !file.startsWith(root + sep)) throw new Error('outside');
      if (!(await isFile(file))) throw new Error('not a file');
      const headers = { ...always, 'Content-Type': types[extname(file)] || 'application/octet-stream' };
      if (file === join(root, worker)) headers['Content-Security-Policy'] = workerPolicy;
      let sent = file;
      if (compressible.includes(extname(file))) {
        headers.Vary = 'Accept-Encoding';
        for (const [coding, suffix] of acceptedEncodings(request.headers['accept-encoding'])) {
          if (await isFile(file + suffix)) {
            headers['Content-Encoding'] = coding;
            sent = file + suffix;
            break;
          }
        }
      }
      const body = await readFile(sent);
      // A tag of the bytes sent, as hosts send: a browser that asks again
      // (no-cache, and the service worker fetching what the page fetched
      // a moment before) gets "not modified" instead of the file again.
      const tag = `"${createHash('sha256').update(body).digest('base64url').slice(0, 27)}"`;
      const known = (request.headers['if-none-match'] || '').split(',').map((t) => t.trim().replace(/^W\//, ''));
      if (known.includes(tag) || known.includes('*')) {
        const { 'Content-Type': type, ...unchanged } = headers;
        response.writeHead(304, { ...unchanged, ETag: tag });
        response.end();
        return;
      }
      headers.ETag = tag;
      headers['Content-Length'] = body.length;
      response.writeHead(200, headers);
      response.end(request.method === 'HEAD' ? undefined : body);
    } catch {
      response.writeHead(404, { ...always, 'Content-Type': types['.txt'] });
      response.end('No encontrado\n');
    }
  });
  return new Promise((done) => server.listen(port, host, () => done(server)));
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const [folder, port] = process.argv.slice(2);
  if (!folder) {
    console.error('usage: node serve.mjs SITE [PORT]');
    process.exit(2);
  }
  const server = await serve(folder, Number(port || 0));
  console.log(`http://127.0.0.1:${server.address().port}/`);
  for (const signal of ['SIGINT', 'SIGTERM']) process.on(signal, () => server.close(() => process.exit(0)));
}
