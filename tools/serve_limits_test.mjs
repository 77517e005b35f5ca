// The demo server keeps answering while other clients hold connections open
// and send nothing: idle connections give way, downloads in flight do not.
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { once } from 'node:events';
import { mkdtemp, rm, writeFile } from 'node:fs/promises';
import { connect } from 'node:net';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { fileURLToPath } from 'node:url';

import { startServer } from './serve.mjs';

const BIG = 16 * 1024 * 1024; // more than loopback buffers hold
let folder;

before(async () => {
  folder = await mkdtemp(path.join(tmpdir(), 'lumora-serve-limits-'));
  await writeFile(path.join(folder, 'index.html'), '<p>page</p>');
  await writeFile(path.join(folder, 'big.bin'), Buffer.alloc(BIG, 7));
});

after(() => rm(folder, { recursive: true, force: true }));

// Opens `count` connections one after another and sends nothing on them; each
// records whether the server has closed it.
async function openIdle(port, count) {
  const sockets = [];
  for (let i = 0; i < count; i++) {
    const socket = connect(port, '127.0.0.1');
    socket.on('error', () => {});
    socket.on('close', () => (socket.closedByServer = true));
    socket.resume();
    await once(socket, 'connect');
    sockets.push(socket);
  }
  return sockets;
}

// Waits until `condition()` holds, for at most `ms`.
async function until(condition, ms) {
  const deadline = Date.now() + ms;
  while (!condition() && Date.now() < deadline) {
    await new Promise((resolve) => setTimeout(resolve, 20));
  }
}

function closeAll(sockets) {
  for (const socket of sockets) socket.destroy();
}

async function listen(options) {
  const server = await startServer({ root: folder, port: 0, ...options });
  return { server, port: server.address().port };
}

function stop(server) {
  server.closeAllConnections();
  return new Promise((resolve) => server.close(resolve));
}

test('idle connections past the bound give way to a fresh request, a download does not', async () => {
  const bound = 8;
  const { server, port } = await listen({ maxConnections: bound });
  try {
    // A download whose reader has stopped: its answer stays in flight.
    const download = connect(port, '127.0.0.1');
    download.write('GET /big.bin HTTP/1.1\r\nHost: localhost\r\nConnection: close\r\n\r\n');
    let received = 0;
    download.on('data', (chunk) => {
      received += chunk.length;
      download.pause();
    });
    await once(download, 'data');

    const idle = await openIdle(port, 3 * bound);
    const started = Date.now();
    const response = await fetch(`http://127.0.0.1:${port}/`, { signal: AbortSignal.timeout(3000) });
    assert.equal(await response.text(), '<p>page</p>');
    assert.ok(Date.now() - started < 3000);
    const open = await new Promise((resolve) => server.getConnections((_, n) => resolve(n)));
    assert.ok(open <= bound, `${open} connections open, bound ${bound}`);
    const closed = () => idle.filter((s) => s.closedByServer).length;
    await until(() => closed() >= idle.length - bound, 2000);
    assert.ok(closed() >= idle.length - bound, `${closed()} of ${idle.length} idle ones closed`);
    closeAll(idle);

    download.on('data', () => download.resume());
    download.resume();
    await once(download, 'end');
    assert.ok(received > BIG, `the download got ${received} bytes of ${BIG}`);
  } finally {
    await stop(server);
  }
});

test('connections that never finish their request headers are closed', async () => {
  const { server, port } = await listen({ headersTimeout: 500 });
  try {
    const [silent, trickling] = await openIdle(port, 2);
    trickling.write('GET / HTTP/1.1\r\n');
    const drip = setInterval(() => trickling.write('X-Drip: 1\r\n'), 100);
    await until(() => silent.closedByServer && trickling.closedByServer, 3000);
    clearInterval(drip);
    assert.ok(silent.closedByServer, 'a silent connection stays open');
    assert.ok(trickling.closedByServer, 'a trickling request stays open');
  } finally {
    await stop(server);
  }
});

// The fault as users meet it: more idle connections than the process may
// open files. Run the command itself under a low limit, so that the test
// stays cheap and the machine's own limit is never approached.
test('the command answers under a low open-file limit with more idle connections than it', async () => {
  const script = fileURLToPath(new URL('./serve.mjs', import.meta.url));
  const child = spawn(
    'sh',
    ['-c', 'ulimit -n 64 && exec "$0" "$@"', process.execPath, script, '--port', '0', folder],
    { stdio: ['ignore', 'pipe', 'inherit'] },
  );
  try {
    let out = '';
    child.stdout.setEncoding('utf8');
    while (!/:(\d+)\//.test(out)) {
      const [chunk] = await once(child.stdout, 'data');
      out += chunk;
    }
    const port = Number(/:(\d+)\//.exec(out)[1]);
    const idle = await openIdle(port, 100);
    try {
      const response = await fetch(`http://127.0.0.1:${port}/`, {
        signal: AbortSignal.timeout(3000),
      });
      assert.equal(await response.text(), '<p>page</p>');
    } finally {
      closeAll(idle);
    }
  } finally {
    child.kill();
  }
});
