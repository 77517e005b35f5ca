#!/usr/bin/env bash
# The sanitizer run: the C++ tree built with AddressSanitizer and
# UndefinedBehaviorSanitizer, every C++ test run on it (units, the dialogs
# offscreen, the end-to-end scripts through the sanitized lumora), then each
# fuzz target for a short while under clang's libFuzzer.
#
#   tools/sanitize.sh ROOT BUILD_FOLDER JOBS [CTEST_OPTIONS...]
#
# ./run test --sanitize calls it. A finding fails the run even where the
# program's exit status alone would not tell it from an expected failure (an
# end-to-end case that expects status 1): the sanitizers write every report
# into one folder, and a report there fails the run.
set -euo pipefail

[ $# -ge 3 ] || { echo "usage: tools/sanitize.sh ROOT BUILD_FOLDER JOBS [CTEST_OPTIONS...]" >&2; exit 2; }
root=$1 build=$2 jobs=$3
shift 3
fuzz_seconds=${LUMORA_FUZZ_SECONDS:-60}
log() { printf 'sanitize: %s\n' "$*" >&2; }

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUMORA_SANITIZE=ON \
  -DLUMORA_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j "$jobs"

reports=$build/sanitizer-reports
rm -rf "$reports"
mkdir -p "$reports"
# LeakSanitizer looks at every process at exit. Qt and fontconfig keep
# caches until exit by design; tools/lsan.supp names them, and only them, so
# that a leak of ours stands out.
export ASAN_OPTIONS="log_path=$reports/asan:detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1"
export LSAN_OPTIONS="suppressions=$root/tools/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="log_path=$reports/ubsan:print_stacktrace=1:halt_on_error=1"
export LUMORA_SANITIZED=1
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  export XDG_RUNTIME_DIR=$build/runtime
  mkdir -p "$XDG_RUNTIME_DIR"
  chmod 700 "$XDG_RUNTIME_DIR"
fi

status=0
# The browser tests check the player script, which no sanitizer sees.
if ! (cd "$build" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$jobs" -LE browser "$@"); then
  # LeakSanitizer's own tracer now and then crashes as a process ends (a
  # fault of the runtime, reported upstream, not of the program). When that
  # is all the reports say, the failed tests run once more.
  shopt -s nullglob
  crashed=() others=()
  for f in "$reports"/*; do
    if grep -q 'LeakSanitizer has encountered a fatal error' "$f"; then crashed+=("$f"); else others+=("$f"); fi
  done
  shopt -u nullglob
  if ((${#crashed[@]})) && ! ((${#others[@]})); then
    log "LeakSanitizer's tracer crashed at a process's end; the failed tests run once more"
    mkdir -p "$build/tracer-crashes"
    mv "${crashed[@]}" "$build/tracer-crashes/"
    (cd "$build" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure --rerun-failed) || status=1
  else
    status=1
  fi
fi

# Fuzz targets need clang; they get a build folder of their own beside the
# sanitized one.
if [ "$fuzz_seconds" -gt 0 ] && [ $# -eq 0 ]; then
  fuzz=$build-fuzz
  CXX=clang++ cmake -S "$root" -B "$fuzz" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUMORA_BUILD_FUZZ=ON \
    -DLUMORA_BUILD_TESTS=OFF -DLUMORA_BUILD_BENCH=OFF >/dev/null
  targets=(data_reader_fuzz record_fuzz project_file_fuzz media_fuzz)
  cmake --build "$fuzz" -j "$jobs" --target "${targets[@]}"
  for target in "${targets[@]}"; do
    corpus=$fuzz/corpus/$target
    mkdir -p "$corpus"
    # The media target starts from a few short files of the common kinds,
    # which its mutations then damage; from nothing it would rarely get past
    # the format probes.
    if [ "$target" = media_fuzz ] && [ -z "$(ls -A "$corpus")" ]; then
      for seed in wav flac mp3 ogg m4a:alac aiff; do
        ffmpeg -v error -f lavfi -i sine=d=0.05:r=8000 -c:a "${seed#*:}" "$corpus/seed.${seed%%:*}" \
          2>/dev/null || ffmpeg -v error -f lavfi -i sine=d=0.05:r=8000 "$corpus/seed.${seed%%:*}" ||
          true
      done
    fi
    bin=$(find "$fuzz" -type f -name "$target" -perm -u+x | head -n 1)
    log "fuzzing $target for $fuzz_seconds s"
    # A crash writes its input into the fuzz folder and stops the target.
    (cd "$fuzz" && "$bin" -max_total_time="$fuzz_seconds" -print_final_stats=1 "$corpus" \
      >"$fuzz/$target.log" 2>&1) || {
      log "$target found a fault:"
      tail -n 40 "$fuzz/$target.log" >&2
      status=1
    }
  done
fi

shopt -s nullglob
found=("$reports"/*)
if ((${#found[@]})); then
  log "${#found[@]} sanitizer report(s):"
  for f in "${found[@]}"; do
    printf '==> %s <==\n' "$f" >&2
    head -n 60 "$f" >&2
  done
  status=1
fi
if [ "$status" -eq 0 ]; then log "no sanitizer finding"; fi
exit "$status"
