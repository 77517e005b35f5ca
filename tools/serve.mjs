#!/usr/bin/env node
// A small static file server for published pages. It answers HTTP Range
// requests, without which the browser can neither seek in audio nor, for some
// files, learn their length. It serves only files that lie inside its folder
// once links are resolved, and bounds how long and how many connections
// clients may hold open.
//
//   node tools/serve.mjs [--port N] [--host ADDRESS] FOLDER
//   node tools/serve.mjs --check [--port N] [--host ADDRESS]
//
// --check only tries the port: it exits 0 when it could listen there, else
// says why and exits 1, so that a caller can stop before it prepares a site.
//
// Also usable from tests: import { startServer } from './serve.mjs'.
import { constants } from 'node:fs';
import { open, realpath, stat } from 'node:fs/promises';
import { createServer } from 'node:http';
import path from 'node:path';
import { pipeline } from 'node:stream';
import { fileURLToPath } from 'node:url';

import { boundConnections, defaultConnectionLimit } from './serve_connections.mjs';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.json': 'application/json',
  '.svg': 'image/svg+xml',
  '.png': 'image/png',
  '.jpg': 'image/jpeg',
  '.jpeg': 'image/jpeg',
  '.gif': 'image/gif',
  '.webp': 'image/webp',
  '.ico': 'image/x-icon',
  '.mp3': 'audio/mpeg',
  '.ogg': 'audio/ogg',
  '.oga': 'audio/ogg',
  '.opus': 'audio/ogg',
  '.wav': 'audio/wav',
  '.flac': 'audio/flac',
  '.m4a': 'audio/mp4',
  '.aac': 'audio/aac',
  '.mp4': 'video/mp4',
  '.webm': 'video/webm',
  '.txt': 'text/plain; charset=utf-8',
};

// The byte range of a "Range: bytes=..." header for a file of the given size:
// {start, end} (inclusive), null when the header asks for no single range we
// serve (the whole file is sent), or 'unsatisfiable'.
export function parseRange(header, size) {
  const match = /^bytes=(\d*)-(\d*)$/.exec(String(header).trim());
  if (!match || (match[1] === '' && match[2] === '')) return null;
  let start;
  let end;
  if (match[1] === '') {
    const suffix = Number(match[2]);
    if (suffix === 0) return 'unsatisfiable';
    start = Math.max(0, size - suffix);
    end = size - 1;
  } else {
    start = Number(match[1]);
    end = match[2] === '' ? size - 1 : Math.min(Number(match[2]), size - 1);
  }
  if (start >= size || start > end) return 'unsatisfiable';
  return { start, end };
}

function send(res, status, text, headers = {}) {
  res.writeHead(status, { 'Content-Type': 'text/plain; charset=utf-8', ...headers });
  res.end(text + '\n');
}

function isInside(root, file) {
  const relative = path.relative(root, file);
  return (
    relative === '' ||
    (relative !== '..' && !relative.startsWith('..' + path.sep) && !path.isAbsolute(relative))
  );
}

// The real path of `file` when, with every link resolved, it lies inside the
// (real) root; null otherwise, or when it does not exist.
async function realInside(root, file) {
  try {
    const real = await realpath(file);
    return isInside(root, real) ? real : null;
  } catch {
    return null;
  }
}

// Opens the regular file that `file` names inside the root, a folder standing
// for its index.html: {handle, info, index}, or null when there is none.
async function openInside(root, file) {
  let real = await realInside(root, file);
  const index = Boolean(real && (await stat(real).catch(() => null))?.isDirectory());
  if (index) real = await realInside(root, path.join(real, 'index.html'));
  if (!real) return null;
  let handle;
  try {
    // The checked path has no links left and must not gain one before it is
    // opened; and a FIFO must not hold the open until a writer comes.
    handle = await open(real, constants.O_RDONLY | constants.O_NOFOLLOW | constants.O_NONBLOCK);
  } catch {
    return null;
  }
  const info = await handle.stat().catch(() => null);
  if (!info || !info.isFile()) {
    await handle.close();
    return null;
  }
  return { handle, info, index };
}

async function handle(root, req, res) {
  if (req.method !== 'GET' && req.method !== 'HEAD') {
    return send(res, 405, 'method not allowed', { Allow: 'GET, HEAD' });
  }
  let relative;
  try {
    relative = decodeURIComponent(new URL(req.url, 'http://localhost').pathname);
  } catch {
    return send(res, 400, 'bad request');
  }
  const file = path.resolve(root, '.' + relative);
  if (!isInside(root, file)) return send(res, 403, 'forbidden');
  const found = await openInside(root, file);
  if (!found) return send(res, 404, 'not found');
  const { handle: opened, info, index } = found;
  // The type follows the name asked for, not the name a link leads to.
  const name = index ? 'index.html' : file;
  const headers = {
    'Content-Type': TYPES[path.extname(name).toLowerCase()] || 'application/octet-stream',
    'Accept-Ranges': 'bytes',
    'Cache-Control': 'no-cache',
    'Last-Modified': info.mtime.toUTCString(),
  };
  let range = req.headers.range ? parseRange(req.headers.range, info.size) : null;
  if (range === 'unsatisfiable') {
    await opened.close();
    return send(res, 416, 'range not satisfiable', { 'Content-Range': `bytes */${info.size}` });
  }
  let status = 200;
  if (range) {
    status = 206;
    headers['Content-Range'] = `bytes ${range.start}-${range.end}/${info.size}`;
  } else {
    range = { start: 0, end: info.size - 1 };
  }
  headers['Content-Length'] = String(Math.max(0, range.end - range.start + 1));
  res.writeHead(status, headers);
  if (req.method === 'HEAD' || info.size === 0) {
    await opened.close();
    return res.end();
  }
  // pipeline closes the file however the answer ends, a client leaving too.
  pipeline(opened.createReadStream({ start: range.start, end: range.end }), res, () => {});
}

// Serves the folder; resolves with the listening server once it accepts
// connections (port 0 picks a free port: read server.address().port).
// maxConnections and headersTimeout (ms) are there to be lowered by tests.
export async function startServer({
  root,
  port = 8000,
  host = '127.0.0.1',
  maxConnections = defaultConnectionLimit(),
  headersTimeout = 10_000,
}) {
  const folder = await realpath(path.resolve(root));
  const server = createServer(
    {
      headersTimeout,
      requestTimeout: Math.max(headersTimeout, 30_000),
      keepAliveTimeout: 5_000,
      // How often those two are enforced; node's default is 30 s.
      connectionsCheckingInterval: Math.min(1_000, headersTimeout),
    },
    (req, res) => {
      handle(folder, req, res).catch(() => {
        if (!res.headersSent) send(res, 500, 'internal error');
        else res.destroy();
      });
    },
  );
  // A connection on which nothing moves for a minute, a stalled download
  // included, is closed; a browser asks again for the range it still needs.
  server.setTimeout(60_000);
  boundConnections(server, maxConnections);
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, host, () => resolve(server));
  });
}

function usage() {
  return (
    'usage: node tools/serve.mjs [--port N] [--host ADDRESS] FOLDER\n' +
    '       node tools/serve.mjs --check [--port N] [--host ADDRESS]'
  );
}

async function main(argv) {
  let port = 8000;
  let host = '127.0.0.1';
  let root;
  let check = false;
  for (let i = 0; i < argv.length; i++) {
    const arg = argv[i];
    if (arg === '--help' || arg === '-h') {
      console.log(
        usage() +
          '\nServes FOLDER over HTTP with Range support until interrupted;' +
          ' --check only tries whether it can listen on the port.',
      );
      return 0;
    } else if (arg === '--check') {
      check = true;
    } else if (arg === '--port') {
      port = Number(argv[++i]);
      if (!Number.isInteger(port) || port < 0 || port > 65535) {
        console.error(`serve: invalid port '${argv[i]}'`);
        return 2;
      }
    } else if (arg === '--host') {
      host = argv[++i];
      if (!host) {
        console.error('serve: --host needs an address');
        return 2;
      }
    } else if (!root && !check && !arg.startsWith('-')) {
      root = arg;
    } else {
      console.error(`serve: unexpected argument '${arg}'\n${usage()}`);
      return 2;
    }
  }
  if (!root && !check) {
    console.error(usage());
    return 2;
  }
  try {
    if (check) root = '.';
    const info = await stat(root);
    if (!info.isDirectory()) throw new Error();
  } catch {
    console.error(`serve: '${root}' is not a folder`);
    return 1;
  }
  let server;
  try {
    server = await startServer({ root, port, host });
  } catch (error) {
    const reason =
      error.code === 'EADDRINUSE'
        ? 'the port is in use (another server? choose a free one with --port N)'
        : error.code || error.message;
    console.error(`serve: cannot listen on ${host}:${port}: ${reason}`);
    return 1;
  }
  if (check) {
    await new Promise((resolve) => server.close(resolve));
    return 0;
  }
  const address = server.address();
  console.log(`Serving ${path.resolve(root)} on http://${address.address}:${address.port}/`);
  console.log('Press Ctrl+C to stop.');
  const stop = () => server.close(() => process.exit(0));
  process.on('SIGINT', stop);
  process.on('SIGTERM', stop);
  return null;
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const code = await main(process.argv.slice(2));
  if (code !== null) process.exit(code);
}
