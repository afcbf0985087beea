// Writes, beside each file named, its gzip copy (FILE.gz) and its Brotli copy
// (FILE.br), both at their best compression, for a host to send instead of
// the file to a browser that takes them. The same input gives the same
// bytes: `gzip -9n` writes no name and no time in its header (and packs the
// program 2 % tighter than zlib's level 9), Brotli at quality 11.
//
//   node tools/web/precompress.mjs FILE...
import { readFileSync, writeFileSync } from 'node:fs';
import { extname } from 'node:path';
import { execFileSync } from 'node:child_process';
import { brotliCompressSync, constants } from 'node:zlib';
import { compressible } from './serve.mjs';

const files = process.argv.slice(2);
if (!files.length) {
  console.error('usage: node precompress.mjs FILE...');
  process.exit(2);
}
for (const file of files) {
  if (!compressible.includes(extname(file))) {
    console.error(`${file}: not a kind of file the server sends compressed`);
    process.exit(1);
  }
  const data = readFileSync(file);
  writeFileSync(`${file}.gz`, execFileSync('gzip', ['-9nc'], { input: data, maxBuffer: 1 << 30 }));
  writeFileSync(`${file}.br`, brotliCompressSync(data, {
    params: {
      [constants.BROTLI_PARAM_QUALITY]: constants.BROTLI_MAX_QUALITY,
      [constants.BROTLI_PARAM_MODE]: constants.BROTLI_MODE_TEXT,
      [constants.BROTLI_PARAM_SIZE_HINT]: data.length,
    },
  }));
}
