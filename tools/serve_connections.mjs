// Keeps the demo server answering while clients hold connections open: every
// connection costs an open file, and once the process has none left it can
// accept nobody until the idle ones time out.
import { readFileSync } from 'node:fs';

const inFlight = Symbol('answers in flight');

// The default bound: a quarter of the process's open-file limit, which leaves
// room for the file each answer reads, and no more than 128 (a browser opens
// about six connections to a site).
export function defaultConnectionLimit() {
  let limit = 128;
  try {
    const match = /^Max open files\s+(\d+)/m.exec(readFileSync('/proc/self/limits', 'utf8'));
    if (match) limit = Math.min(limit, Math.floor(Number(match[1]) / 4));
  } catch {
    // No such file on this system: keep the fixed bound.
  }
  return Math.max(limit, 4);
}

// Holds the server to `limit` open connections. A connection past it closes
// the oldest one that has no answer in flight, so a client that opens many and
// sends nothing cannot lock others out; a paused download is never cut. When
// every connection is answering, the newcomer is closed instead.
export function boundConnections(server, limit) {
  const open = new Set(); // in the order they were accepted
  server.on('connection', (socket) => {
    if (open.size >= limit) {
      let oldestIdle;
      for (const other of open) {
        if (other[inFlight] === 0) {
          oldestIdle = other;
          break;
        }
      }
      if (!oldestIdle) {
        socket.destroy();
        return;
      }
      open.delete(oldestIdle);
      oldestIdle.destroy();
    }
    socket[inFlight] = 0;
    open.add(socket);
    socket.once('close', () => open.delete(socket));
  });
  server.on('request', (req, res) => {
    const socket = req.socket;
    socket[inFlight]++;
    res.once('close', () => socket[inFlight]--);
  });
}
