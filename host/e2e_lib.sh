# Shared checks of the lumora end-to-end tests; sourced, not run.
# The sourcing script sets lumora_cmd, the command line that runs lumora.
# Each test runs in a fresh temporary folder, removed when the test passes
# and kept, with its name in the output, when it fails.
work=$(mktemp -d "${TMPDIR:-/tmp}/lumora-e2e.XXXXXX")
failures=0
keep_or_remove() {
  local status=$?
  if [ "$status" -eq 0 ] && [ "$failures" -eq 0 ]; then
    rm -rf "$work"
  else
    echo "kept the test's folder $work" >&2
  fi
}
trap keep_or_remove EXIT
cd "$work" || exit 1

fail() {
  printf 'FAIL: %s\n' "$*" >&2
  failures=$((failures + 1))
}

# run STATUS ARGS...: runs lumora, keeps stdout in out and stderr in err and
# checks the exit status; a failing command must say one line on stderr,
# besides its notes (the default glass is published thicker, and publish
# says so).
run() {
  local want=$1
  shift
  "${lumora_cmd[@]}" "$@" >out 2>err
  local got=$?
  if [ "$got" -ne "$want" ]; then
    fail "lumora $* exited $got, expected $want; stderr: $(cat err)"
  elif [ "$want" -ne 0 ] && [ "$(grep -vc '^lumora: note: ' err)" -ne 1 ]; then
    fail "lumora $* wrote $(wc -l <err) lines on stderr, expected one: $(cat err)"
  fi
}

# has FILE TEXT: a line of FILE holds TEXT, else a failure that shows FILE.
has() { grep -qF -- "$2" "$1" || fail "expected '$2' in $1; got: $(cat "$1")"; }

# finish NAME: the exit status and last line of the test.
finish() {
  if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed in $1" >&2
    exit 1
  fi
  echo "$1: all checks passed"
}

# The import tests' project: project/p.lumora, made anew without tracks.
fresh() {
  rm -rf project
  mkdir project
  "$lumora" new project/p.lumora >/dev/null
  "$lumora" track project/p.lumora remove --all >/dev/null
}

# fields KEYS...: the named fields of every track of project/p.lumora, one
# JSON list a line.
fields() {
  "$lumora" show project/p.lumora --json | python3 -c '
import json, sys
for t in json.load(sys.stdin)["objects"][0]["tracks"]:
    print(json.dumps([t[k] for k in sys.argv[1:]], ensure_ascii=False))' "$@"
}
