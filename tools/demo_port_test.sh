#!/usr/bin/env bash
# The demo with its port taken: it must say so and exit 1 before it makes
# anything or prints an address to open; and the server's port check
# passes once the port is free again.
#   demo_port_test.sh BIN_FOLDER
set -uo pipefail
bin=$1
tools=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/lumora-demo-port.XXXXXX")
failures=0
holder=
cleanup() {
  [ -n "$holder" ] && kill "$holder" 2>/dev/null && wait "$holder" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  printf 'FAIL: %s\n' "$*" >&2
  failures=$((failures + 1))
}
command -v node >/dev/null || { echo "skipped: node is not installed"; exit 77; }

# Another program holds a port that the system picked.
node -e "
  const server = require('node:net').createServer();
  server.listen(0, '127.0.0.1', () => console.log(server.address().port));
" >"$work/port" &
holder=$!
for _ in $(seq 100); do [ -s "$work/port" ] && break; sleep 0.1; done
port=$(head -n1 "$work/port")
[ -n "$port" ] || { echo "the port holder did not start" >&2; exit 1; }

# Both ways in: the demo script, and ./run demo, which checks before it builds.
root=$(cd "$tools/.." && pwd)
for way in script run; do
  if [ "$way" = script ]; then
    (timeout 120 "$tools/demo.sh" "$bin" --port "$port") >"$work/out" 2>"$work/err"
  else
    (cd "$root" && timeout 120 ./run demo --port "$port") >"$work/out" 2>"$work/err"
  fi
  status=$?
  [ "$status" -eq 1 ] || fail "$way: demo exited $status with port $port taken, expected 1"
  grep -qF "cannot listen on 127.0.0.1:$port: the port is in use" "$work/err" ||
    fail "$way: no word of the port in use: $(cat "$work/err")"
  if grep -qF "http://127.0.0.1:$port" "$work/out" "$work/err"; then
    fail "$way: an address to open was printed: $(cat "$work/out" "$work/err")"
  fi
  # Nothing built (the build would print its targets) or made.
  [ -s "$work/out" ] && fail "$way: printed before the port check: $(head -n 3 "$work/out")"
  if grep -qF "generating" "$work/err"; then
    fail "$way: the demo was made before the port was checked: $(cat "$work/err")"
  fi
done

# Free again, the check passes and prints nothing.
kill "$holder" && wait "$holder" 2>/dev/null
holder=
node "$tools/serve.mjs" --check --port "$port" >"$work/out" 2>&1 ||
  fail "the port check failed on a free port: $(cat "$work/out")"
[ -s "$work/out" ] && fail "the port check printed: $(cat "$work/out")"

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed in demo_port" >&2
  exit 1
fi
echo "demo_port: all checks passed"
