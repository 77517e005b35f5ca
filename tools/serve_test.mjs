// The demo server's Range handling, which seeking in audio depends on, and
// that it serves nothing from outside its folder, links included.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdir, mkdtemp, rm, symlink, writeFile } from 'node:fs/promises';
import { connect } from 'node:net';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { fileURLToPath } from 'node:url';

import { parseRange, startServer } from './serve.mjs';

test('parseRange reads single byte ranges', () => {
  const cases = [
    ['bytes=0-99', 1000, { start: 0, end: 99 }],
    ['bytes=10-', 1000, { start: 10, end: 999 }],
    ['bytes=-10', 1000, { start: 990, end: 999 }],
    ['bytes=-5000', 1000, { start: 0, end: 999 }],
    ['bytes=900-5000', 1000, { start: 900, end: 999 }],
    ['bytes=1000-', 1000, 'unsatisfiable'],
    ['bytes=5-4', 1000, 'unsatisfiable'],
    ['bytes=-0', 1000, 'unsatisfiable'],
    ['bytes=0-0', 0, 'unsatisfiable'],
    ['bytes=-', 1000, null],
    ['bytes=0-1,5-6', 1000, null],
    ['items=0-1', 1000, null],
  ];
  for (const [header, size, expected] of cases) {
    assert.deepEqual(parseRange(header, size), expected, header);
  }
});

// The reply to a request sent byte for byte as given, since fetch would remove
// dot segments before sending.
function rawReply(target) {
  return new Promise((resolve, reject) => {
    const socket = connect(server.address().port, '127.0.0.1', () => {
      socket.write(`GET ${target} HTTP/1.1\r\nHost: localhost\r\nConnection: close\r\n\r\n`);
    });
    let reply = '';
    socket.setEncoding('latin1');
    socket.on('data', (chunk) => (reply += chunk));
    socket.on('end', () => resolve(reply));
    socket.on('error', reject);
  });
}

let top;
let folder;
let server;
let base;
const bytes = Buffer.from(Array.from({ length: 256 }, (_, i) => i));

// top/outside holds what must never be served; top/site is the served folder,
// given to the server through the link top/site-link so that the folder's
// own real path differs from the name it was given.
before(async () => {
  top = await mkdtemp(path.join(tmpdir(), 'lumora-serve-'));
  const outside = path.join(top, 'outside');
  folder = path.join(top, 'site');
  await mkdir(outside);
  await writeFile(path.join(outside, 'secret.txt'), 'secret');
  await writeFile(path.join(outside, 'index.html'), '<p>secret</p>');
  await mkdir(path.join(folder, 'sub'), { recursive: true });
  await mkdir(path.join(folder, 'room'));
  await writeFile(path.join(folder, 'index.html'), '<p>page</p>');
  await writeFile(path.join(folder, 'tone one.ogg'), bytes);
  await writeFile(path.join(folder, 'sub', 'page.html'), '<p>sub</p>');
  const links = [
    ['linkdir', '../outside'],
    ['up', '..'],
    ['secret.txt', '../outside/secret.txt'],
    ['absolute.txt', path.join(outside, 'secret.txt')],
    ['room/index.html', '../../outside/index.html'],
    ['inner', 'sub'],
    ['tone-link.ogg', 'tone one.ogg'],
  ];
  for (const [name, target] of links) await symlink(target, path.join(folder, name));
  await symlink('site', path.join(top, 'site-link'));
  server = await startServer({ root: path.join(top, 'site-link'), port: 0 });
  base = `http://127.0.0.1:${server.address().port}`;
});

after(async () => {
  await new Promise((resolve) => server.close(resolve));
  await rm(top, { recursive: true, force: true });
});

test('serves whole files with their type and announces ranges', async () => {
  const page = await fetch(`${base}/`);
  assert.equal(page.status, 200);
  assert.equal(page.headers.get('content-type'), 'text/html; charset=utf-8');
  assert.equal(await page.text(), '<p>page</p>');
  const audio = await fetch(`${base}/tone%20one.ogg`);
  assert.equal(audio.headers.get('accept-ranges'), 'bytes');
  assert.equal(audio.headers.get('content-type'), 'audio/ogg');
  assert.deepEqual(Buffer.from(await audio.arrayBuffer()), bytes);
});

test('answers a range with 206 and exactly those bytes', async () => {
  const response = await fetch(`${base}/tone%20one.ogg`, { headers: { Range: 'bytes=16-31' } });
  assert.equal(response.status, 206);
  assert.equal(response.headers.get('content-range'), 'bytes 16-31/256');
  assert.equal(response.headers.get('content-length'), '16');
  assert.deepEqual(Buffer.from(await response.arrayBuffer()), bytes.subarray(16, 32));
});

test('refuses ranges past the end and paths outside the folder', async () => {
  const past = await fetch(`${base}/tone%20one.ogg`, { headers: { Range: 'bytes=300-' } });
  assert.equal(past.status, 416);
  assert.equal(past.headers.get('content-range'), 'bytes */256');
  await past.arrayBuffer();
  const targets = [
    '/%2e%2e/%2e%2e/etc/passwd',
    '/..%2f..%2fetc/passwd',
    '/%2e%2e/outside/secret.txt',
    '/..%2foutside%2fsecret.txt',
    '/sub/..%2f..%2foutside/secret.txt',
    '/missing.ogg',
  ];
  for (const target of targets) {
    const response = await fetch(base + target);
    assert.ok([403, 404].includes(response.status), `${target}: ${response.status}`);
    await response.arrayBuffer();
  }
  for (const target of ['/../outside/secret.txt', '/sub/../../outside/secret.txt', '../outside/secret.txt']) {
    const reply = await rawReply(target);
    assert.match(reply, /^HTTP\/1\.1 40[034] /, target);
    assert.doesNotMatch(reply, /secret/, target);
  }
  const bad = await fetch(`${base}/%E0%A4%A`);
  assert.equal(bad.status, 400);
  await bad.arrayBuffer();
});

test('links are followed only while they stay inside the folder', async () => {
  const cases = [
    ['/linkdir/secret.txt', 404],
    ['/linkdir/', 404],
    ['/linkdir%2fsecret.txt', 404],
    ['/up/outside/secret.txt', 404],
    ['/secret.txt', 404],
    ['/absolute.txt', 404],
    ['/room/', 404],
    ['/inner/page.html', 200, '<p>sub</p>'],
  ];
  for (const [target, status, body] of cases) {
    const response = await fetch(base + target);
    const text = await response.text();
    assert.equal(response.status, status, target);
    assert.doesNotMatch(text, /secret/, target);
    if (body !== undefined) assert.equal(text, body, target);
  }
  const linked = await fetch(`${base}/tone-link.ogg`, { headers: { Range: 'bytes=250-' } });
  assert.equal(linked.status, 206);
  assert.equal(linked.headers.get('content-type'), 'audio/ogg');
  assert.equal(linked.headers.get('content-range'), 'bytes 250-255/256');
  assert.deepEqual(Buffer.from(await linked.arrayBuffer()), bytes.subarray(250));
});

test('a port in use is one line that says so and how to choose another', () => {
  const script = fileURLToPath(new URL('./serve.mjs', import.meta.url));
  const port = String(server.address().port);
  const run = spawnSync(process.execPath, [script, '--port', port, folder], { encoding: 'utf8' });
  assert.equal(run.status, 1);
  assert.equal(
    run.stderr,
    `serve: cannot listen on 127.0.0.1:${port}: the port is in use (another server? ` +
      'choose a free one with --port N)\n',
  );
});
