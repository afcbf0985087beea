// The sample nginx configuration that goes with the page's ZIP, written from
// serve.mjs's own lists (headers, types, the compressed copies), so that a
// host set up from it sends what the project's server sends.
//
//   node tools/web/nginx_conf.mjs OUTPUT
import { writeFileSync } from 'node:fs';
import { compressible, hostHeaders, types, worker, workerPolicy } from './serve.mjs';

export function nginxConf() {
  const byType = new Map();
  const withCharset = [];
  for (const [extension, type] of Object.entries(types)) {
    const [media, ...parameters] = type.split(';').map((s) => s.trim());
    if (!byType.has(media)) byType.set(media, []);
    byType.get(media).push(extension.slice(1));
    // nginx adds the charset itself to the types named here (text/html always).
    if (parameters.includes('charset=utf-8') && media !== 'text/html' && !withCharset.includes(media))
      withCharset.push(media);
  }
  const typeLines = [...byType].map(([media, extensions]) => `        ${media} ${extensions.join(' ')};`);
  const headerLines = (indent, headers) =>
    Object.entries(headers).map(([name, value]) => `${indent}add_header ${name} "${value}" always;`).join('\n');
  const workerHeaders = { ...hostHeaders, 'Content-Security-Policy': workerPolicy };
  return `# Quenvaro's page on nginx: a server block for nginx's http block (on
# Debian, a file in /etc/nginx/sites-enabled/). Change server_name, the
# certificate and root, the folder that holds the ZIP's files (this hosting/
# folder need not be there). The page wants HTTPS: without it the browser
# does not install it as an app nor keep it for use offline.
#
# Written by the build from tools/web/serve.mjs, the project's own server:
# the same headers, the same types, the same compressed copies.
server {
    listen 443 ssl;
    listen [::]:443 ssl;
    server_name quenvaro.example;
    ssl_certificate /etc/ssl/certs/quenvaro.example.pem;
    ssl_certificate_key /etc/ssl/private/quenvaro.example.key;

    root /var/www/quenvaro;
    index index.html;

    # The site's own types and no others.
    types {
${typeLines.join('\n')}
    }
    default_type application/octet-stream;
    charset utf-8;
    charset_types ${withCharset.join(' ')};

    # On every response, a missing file's too ("always"). A location with an
    # add_header of its own drops these: it must name them all again.
${headerLines('    ', hostHeaders)}

    # The build left a gzip copy (.gz) and a Brotli one (.br) beside each
    # file of these kinds: ${compressible.map((e) => '*' + e).join(' ')}.
    # gzip_static sends the .gz to a browser that takes gzip, with
    # "Vary: Accept-Encoding".
    gzip_static on;
    gzip_vary on;
    # Brotli, smaller still, needs nginx's brotli module (on Debian,
    # libnginx-mod-http-brotli-static): with it, uncomment the line.
    # brotli_static on;

    location / {
        try_files $uri $uri/ =404;
    }

    # The service worker runs under its own script's policy: it fetches the
    # page's files from this host to keep them, and nothing else.
    location ~ /${worker.replace('.', '\\.')}$ {
${headerLines('        ', workerHeaders)}
    }
}
`;
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const [output] = process.argv.slice(2);
  if (!output) {
    console.error('usage: node nginx_conf.mjs OUTPUT');
    process.exit(2);
  }
  writeFileSync(output, nginxConf());
}
