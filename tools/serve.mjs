#!/usr/bin/env node
// A small static file server for published pages. It answers HTTP Range
// requests, without which the browser can neither seek in audio nor, for some
// files, learn their length.
//
//   node tools/serve.mjs [--port N] [--host ADDRESS] FOLDER
//
// Also usable from tests: import { startServer } from './serve.mjs'.
import { createReadStream } from 'node:fs';
import { stat } from 'node:fs/promises';
import { createServer } from 'node:http';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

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
  let file = path.resolve(root, '.' + relative);
  if (file !== root && !file.startsWith(root + path.sep)) return send(res, 403, 'forbidden');
  let info;
  try {
    info = await stat(file);
    if (info.isDirectory()) {
      file = path.join(file, 'index.html');
      info = await stat(file);
    }
  } catch {
    return send(res, 404, 'not found');
  }
  if (!info.isFile()) return send(res, 404, 'not found');

  const headers = {
    'Content-Type': TYPES[path.extname(file).toLowerCase()] || 'application/octet-stream',
    'Accept-Ranges': 'bytes',
    'Cache-Control': 'no-cache',
    'Last-Modified': info.mtime.toUTCString(),
  };
  let range = req.headers.range ? parseRange(req.headers.range, info.size) : null;
  if (range === 'unsatisfiable') {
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
  if (req.method === 'HEAD' || info.size === 0) return res.end();
  const stream = createReadStream(file, { start: range.start, end: range.end });
  stream.on('error', () => res.destroy());
  stream.pipe(res);
}

// Serves the folder; resolves with the listening server once it accepts
// connections (port 0 picks a free port: read server.address().port).
export function startServer({ root, port = 8000, host = '127.0.0.1' }) {
  const folder = path.resolve(root);
  const server = createServer((req, res) => {
    handle(folder, req, res).catch(() => {
      if (!res.headersSent) send(res, 500, 'internal error');
      else res.destroy();
    });
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, host, () => resolve(server));
  });
}

function usage() {
  return 'usage: node tools/serve.mjs [--port N] [--host ADDRESS] FOLDER';
}

async function main(argv) {
  let port = 8000;
  let host = '127.0.0.1';
  let root;
  for (let i = 0; i < argv.length; i++) {
    const arg = argv[i];
    if (arg === '--help' || arg === '-h') {
      console.log(usage() + '\nServes FOLDER over HTTP with Range support until interrupted.');
      return 0;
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
    } else if (!root && !arg.startsWith('-')) {
      root = arg;
    } else {
      console.error(`serve: unexpected argument '${arg}'\n${usage()}`);
      return 2;
    }
  }
  if (!root) {
    console.error(usage());
    return 2;
  }
  try {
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
