#!/usr/bin/env node
// A small static file server for published sites, bound to 127.0.0.1. It
// answers single HTTP Range requests, which browsers use to read media
// lengths and to seek, and serves nothing outside its root folder.
//
//   node tools/serve.mjs FOLDER [--port N]
//
// startServer() is the same server for tests and benchmarks.
import {createServer} from 'node:http';
import {createReadStream, promises as fs} from 'node:fs';
import path from 'node:path';
import {fileURLToPath} from 'node:url';

const kTypes = {
  '.html': 'text/html; charset=utf-8',
  '.htm': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.json': 'application/json',
  '.svg': 'image/svg+xml',
  '.png': 'image/png',
  '.jpg': 'image/jpeg',
  '.jpeg': 'image/jpeg',
  '.gif': 'image/gif',
  '.webp': 'image/webp',
  '.wav': 'audio/wav',
  '.ogg': 'audio/ogg',
  '.oga': 'audio/ogg',
  '.mp3': 'audio/mpeg',
  '.m4a': 'audio/mp4',
  '.flac': 'audio/flac',
  '.opus': 'audio/ogg',
};

// Parses "bytes=a-b", "bytes=a-" and "bytes=-n" against a file size. Returns
// null for a header to ignore (several ranges, other units), 'invalid' for
// one that cannot be satisfied.
export function parseRange(header, size) {
  const match = /^bytes=(\d*)-(\d*)$/.exec(header.trim());
  if (!match) return null;
  const [, first, last] = match;
  if (first === '' && last === '') return 'invalid';
  let start;
  let end;
  if (first === '') {
    const suffix = Number(last);
    if (suffix === 0) return 'invalid';
    start = Math.max(0, size - suffix);
    end = size - 1;
  } else {
    start = Number(first);
    end = last === '' ? size - 1 : Math.min(Number(last), size - 1);
  }
  if (start >= size || start > end) return 'invalid';
  return {start, end};
}

async function resolveFile(root, urlPath) {
  let relative;
  try {
    relative = decodeURIComponent(urlPath);
  } catch {
    return null;
  }
  const file = path.resolve(root, '.' + path.posix.normalize('/' + relative));
  if (file !== root && !file.startsWith(root + path.sep)) return null;
  let stat;
  try {
    stat = await fs.stat(file);
  } catch {
    return null;
  }
  if (stat.isDirectory()) {
    const index = path.join(file, 'index.html');
    try {
      return {file: index, stat: await fs.stat(index)};
    } catch {
      return null;
    }
  }
  return stat.isFile() ? {file, stat} : null;
}

async function handle(root, options, request, response) {
  const finish = (status, text) => {
    response.writeHead(status, {'Content-Type': 'text/plain; charset=utf-8'});
    response.end(text + '\n');
  };
  if (request.method !== 'GET' && request.method !== 'HEAD')
    return finish(405, 'method not allowed');
  const urlPath = new URL(request.url, 'http://localhost').pathname;
  const wait = options.delay ? options.delay(urlPath) : 0;
  if (wait > 0) await new Promise((resolve) => setTimeout(resolve, wait));
  const found = await resolveFile(root, urlPath);
  if (!found) return finish(404, 'not found');

  const size = found.stat.size;
  const headers = {
    'Content-Type': kTypes[path.extname(found.file).toLowerCase()] || 'application/octet-stream',
    'Accept-Ranges': 'bytes',
    'Cache-Control': 'no-cache',
    'Last-Modified': found.stat.mtime.toUTCString(),
  };
  if (options.cors) headers['Access-Control-Allow-Origin'] = '*';

  let status = 200;
  let start = 0;
  let end = size - 1;
  const range = request.headers.range ? parseRange(request.headers.range, size) : null;
  if (range === 'invalid') {
    response.writeHead(416, {'Content-Range': `bytes */${size}`});
    return response.end();
  }
  if (range) {
    status = 206;
    ({start, end} = range);
    headers['Content-Range'] = `bytes ${start}-${end}/${size}`;
  }
  headers['Content-Length'] = String(size === 0 ? 0 : end - start + 1);
  response.writeHead(status, headers);
  if (request.method === 'HEAD' || size === 0) return response.end();
  const stream = createReadStream(found.file, {start, end});
  stream.on('error', () => response.destroy());
  stream.pipe(response);
}

// Serves the folder root on 127.0.0.1. port 0 picks a free port; cors adds
// an allow-all CORS header; delay(path) gives milliseconds to hold a request
// back (tests use it to watch what the page shows meanwhile). Resolves to
// { url, port, close() }; url ends with "/".
export async function startServer(root, {port = 0, cors = false, delay = null} = {}) {
  const base = path.resolve(root);
  const server = createServer((request, response) => {
    handle(base, {cors, delay}, request, response).catch(() => {
      if (!response.headersSent) response.writeHead(500);
      response.end();
    });
  });
  await new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', resolve);
  });
  const actual = server.address().port;
  return {
    url: `http://127.0.0.1:${actual}/`,
    port: actual,
    close: () => new Promise((resolve) => {
      server.closeAllConnections();
      server.close(() => resolve());
    }),
  };
}

async function main(argv) {
  const args = argv.slice(2);
  if (args.includes('--help') || args.includes('-h')) {
    console.log(
        'usage: node tools/serve.mjs FOLDER [--port N]\nServes FOLDER on http://127.0.0.1 (Range requests answered).');
    return 0;
  }
  let port = 8080;
  const rest = [];
  for (let i = 0; i < args.length; i++) {
    if (args[i] === '--port') {
      port = Number(args[++i]);
      if (!Number.isInteger(port) || port < 0 || port > 65535) {
        console.error('serve: --port needs a number from 0 to 65535');
        return 2;
      }
    } else {
      rest.push(args[i]);
    }
  }
  if (rest.length !== 1) {
    console.error('serve: give exactly one folder to serve (try --help)');
    return 2;
  }
  try {
    if (!(await fs.stat(rest[0])).isDirectory()) throw new Error();
  } catch {
    console.error(`serve: ${rest[0]} is not a folder`);
    return 1;
  }
  const server = await startServer(rest[0], {port});
  console.log(`Serving ${path.resolve(rest[0])} at ${server.url} (Ctrl-C to stop)`);
  return null;
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  main(process.argv)
      .then(
          (code) => {
            if (code !== null) process.exit(code);
          },
          (err) => {
            console.error(`serve: ${err.message}`);
            process.exit(1);
          },
      );
}
