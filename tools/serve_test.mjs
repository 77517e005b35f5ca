// The demo server's Range handling, which seeking in audio depends on.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdtemp, rm, writeFile } from 'node:fs/promises';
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

let folder;
let server;
let base;
const bytes = Buffer.from(Array.from({ length: 256 }, (_, i) => i));

before(async () => {
  folder = await mkdtemp(path.join(tmpdir(), 'lumora-serve-'));
  await writeFile(path.join(folder, 'index.html'), '<p>page</p>');
  await writeFile(path.join(folder, 'tone one.ogg'), bytes);
  server = await startServer({ root: folder, port: 0 });
  base = `http://127.0.0.1:${server.address().port}`;
});

after(async () => {
  await new Promise((resolve) => server.close(resolve));
  await rm(folder, { recursive: true, force: true });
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
  for (const target of ['/%2e%2e/%2e%2e/etc/passwd', '/..%2f..%2fetc/passwd', '/missing.ogg']) {
    const response = await fetch(base + target);
    assert.ok([403, 404].includes(response.status), `${target}: ${response.status}`);
    await response.arrayBuffer();
  }
  const bad = await fetch(`${base}/%E0%A4%A`);
  assert.equal(bad.status, 400);
  await bad.arrayBuffer();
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
