#!/usr/bin/env bash
# End to end: lumora as it is installed and as it finds its own files.
#   install_e2e_test.sh GROUP LUMORA FAKE_PLUGIN BUILD_DIR
# GROUP is one of:
#   ownfolder  the plug-in and the media module come only from lumora's own
#              files, also where /proc is hidden (a private mount namespace;
#              root only, else skipped)
#   install    cmake --install into a staging folder (DESTDIR), run from
#              elsewhere
#   package    the Debian package installed on this machine and removed
#              again (root only, else skipped)
set -uo pipefail
group=$1
lumora=$2
fake_plugin=$3
build=$4
here=$(cd "$(dirname "$0")" && pwd)
lumora_cmd=("$lumora")
# shellcheck source=host/e2e_lib.sh
source "$here/e2e_lib.sh"

skip() {
  echo "skipped: $*"
  trap - EXIT
  cd / && rm -rf "$work"
  exit 77
}

# hidden_proc COMMAND...: runs the command with an empty /proc, in a mount
# namespace of its own.
hidden_proc() {
  unshare -m sh -c 'mount -t tmpfs none /proc && exec "$@"' hidden "$@"
}

case "$group" in
ownfolder)
  [ "$(id -u)" -eq 0 ] || skip "hiding /proc in a mount namespace needs root"
  hidden_proc true 2>/dev/null || skip "this machine cannot make a mount namespace"
  # A module in the working folder that says whether it was loaded.
  cp "$fake_plugin" Lumora.cvx64
  cp "$fake_plugin" lumora-media.so
  export LUMORA_E2E_LOADED_MARK=$work/loaded
  sox -n -r 44100 -c 2 -b 16 tone.flac synth 1 sine 440 2>/dev/null || fail "sox failed"
  "$lumora" new p.lum >/dev/null && "$lumora" track p.lum remove --all >/dev/null &&
    "$lumora" track p.lum add tone.flac >/dev/null || fail "could not make the project"
  # Started by its absolute path, lumora still finds its own files.
  lumora_cmd=(hidden_proc "$lumora")
  run 0 info
  has out "Lumora"
  [ -e loaded ] && fail "lumora loaded the Lumora.cvx64 of the working folder"
  rm -f loaded
  run 0 publish p.lum site --cache cache
  ls site/media/*.m4a >/dev/null 2>&1 || fail "no web version was made with /proc hidden"
  [ -e loaded ] && fail "lumora loaded the lumora-media.so of the working folder"
  rm -f loaded
  # Started by a relative path it cannot tell its folder: it says so, and
  # loads nothing.
  relative=$(realpath --relative-to="$work" "$lumora")
  lumora_cmd=(hidden_proc "$relative")
  run 1 info
  has err "cannot tell its own folder"
  has err "--plugin"
  [ -e loaded ] && fail "lumora loaded the Lumora.cvx64 of the working folder"
  # --plugin still works there.
  run 0 --plugin "$(dirname "$lumora")/Lumora.cvx64" info
  ;;
*)
  echo "unknown group $group" >&2
  exit 2
  ;;
esac
finish "install_e2e.$group"
