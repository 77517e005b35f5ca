#!/usr/bin/env bash
# End to end: lumora as it is installed and as it finds its own files.
#   install_e2e_test.sh GROUP LUMORA FAKE_PLUGIN BUILD_DIR
# GROUP is one of:
#   ownfolder  the plug-in and the media module come only from lumora's own
#              files, also where /proc is hidden (a private mount namespace;
#              root only, else skipped)
#   install    cmake --install into a staging folder (DESTDIR), run from
#              elsewhere
#   package    the Debian package, installed into a clean root made with
#              mmdebstrap (root only, else skipped) and removed again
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

# remove_root ROOT: removes a clean root, kept neither on success nor on
# failure (it is large); never while anything is mounted below it.
remove_root() {
  if findmnt -rno TARGET | grep -q "^$1/"; then
    fail "something is still mounted in $1; it is left in place"
  else
    rm -rf "$1"
  fi
}

# walk_through COMMAND...: the README's walk-through with the lumora that
# COMMAND runs, in the current folder: a project of its own music, published
# and previewed.
walk_through() {
  lumora_cmd=("$@")
  mkdir -p Music/Album
  sox -n -r 44100 -c 2 -b 16 "Music/Album/01 Tone.flac" synth 2 sine 440 2>/dev/null ||
    fail "sox failed"
  local version
  version=$("$lumora" --version | sed 's/^Lumora //')
  run 0 --version
  has out "Lumora $version"
  run 0 new music.lumora
  run 0 track music.lumora remove --all
  run 0 track music.lumora import Music/Album
  has out "imported 1 track"
  run 0 set music.lumora accentColor=#F59E0B "queueTitle=My records"
  run 0 page music.lumora --title "My music" --description "Records I love"
  run 0 publish music.lumora public --dry-run
  run 0 publish music.lumora public --cache cache
  [ -f public/index.html ] || fail "publish wrote no index.html"
  grep -qF "My music" public/index.html || fail "the page lacks its title"
  ls public/media/*.m4a >/dev/null 2>&1 || fail "no web version of the FLAC was made"
  [[ $(head -3 public/js/lumora.min.js) == *"// Lumora $version player script"* ]] ||
    fail "the published script's header does not name version $version"
  run 0 preview music.lumora preview.png
  [ -s preview.png ] || fail "preview drew nothing"
  run 0 info
}

case "$group" in
ownfolder)
  [ "$(id -u)" -eq 0 ] || skip "hiding /proc in a mount namespace needs root"
  hidden_proc true 2>/dev/null || skip "this machine cannot make a mount namespace"
  grep -q '^LUMORA_SANITIZE:BOOL=ON' "$build/CMakeCache.txt" && skip "the sanitizers need /proc"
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
install)
  stage=$work/stage
  DESTDIR=$stage cmake --install "$build" --prefix /opt/lumora >install.log 2>&1 ||
    fail "cmake --install failed: $(cat install.log)"
  for f in bin/lumora lib/lumora/Lumora.cvx64 lib/lumora/lumora-media.so share/man/man1/lumora.1 \
    share/doc/lumora/Lumora.pdf share/doc/lumora/CHANGELOG.md \
    share/bash-completion/completions/lumora share/zsh/vendor-completions/_lumora \
    share/fish/vendor_completions.d/lumora.fish; do
    [ -s "$stage/opt/lumora/$f" ] || fail "cmake --install did not lay out $f"
  done
  # The tree works wherever it is put, and nothing of it names the build.
  mv "$stage/opt/lumora" "$work/moved"
  grep -rlIF "$build" "$work/moved" && fail "a text file of the installed tree names the build folder $build"
  # The Help button opens the manual beside the plug-in.
  [ -f "$work/moved/lib/lumora/Lumora.pdf" ] || fail "no manual beside the installed plug-in"
  grep -q "lumora completion bash" "$work/moved/share/bash-completion/completions/lumora" ||
    fail "the bash completion script is not lumora's"
  bash -c 'source "$1" && complete -p lumora' completion "$work/moved/share/bash-completion/completions/lumora" \
    >/dev/null || fail "the installed bash completion does not load"
  # One version everywhere: the man page and the manual say what --version says.
  version=$("$lumora" --version | sed 's/^Lumora //')
  grep -qF "\"Lumora $version\"" "$work/moved/share/man/man1/lumora.1" ||
    fail "the man page does not name version $version"
  pdftotext "$work/moved/share/doc/lumora/Lumora.pdf" manual.txt
  grep -qF "Version $version" manual.txt ||
    fail "the manual does not name version $version"
  grep -qF "## [$version]" "$work/moved/share/doc/lumora/CHANGELOG.md" ||
    fail "CHANGELOG.md has no entry for version $version"
  mkdir elsewhere && cd elsewhere || exit 1
  walk_through "$work/moved/bin/lumora"
  ;;
package)
  [ "$(id -u)" -eq 0 ] || skip "making a clean root needs root"
  command -v mmdebstrap >/dev/null || skip "mmdebstrap is not installed"
  grep -q '^LUMORA_SANITIZE:BOOL=ON' "$build/CMakeCache.txt" && skip "a sanitizer build is not packaged"
  (cd "$build" && cpack -B "$work/package" >"$work/cpack.log" 2>&1) ||
    { fail "cpack failed: $(cat "$work/cpack.log")"; finish "install_e2e.$group"; }
  deb=$(ls "$work"/package/lumora_*_*.deb 2>/dev/null)
  version=$("$lumora" --version | sed 's/^Lumora //')
  [ "$(basename "$deb")" = "lumora_${version}_$(dpkg --print-architecture).deb" ] ||
    fail "cpack wrote '$(basename "$deb")', not lumora_${version}_ARCH.deb"
  depends=$(dpkg-deb -f "$deb" Depends)
  for library in libqt6gui6 libtag1v5 libavcodec libgumbo libfreetype6 fonts-font-awesome; do
    [[ $depends == *"$library"* ]] || fail "the package does not depend on $library: $depends"
  done
  # A system of Debian's minimal packages and apt (the release this machine
  # runs), onto which apt installs the package with what it depends on:
  # nothing else the build machine has can make it work.
  root=$work/root
  # shellcheck source=/dev/null
  suite=$(. /etc/os-release && echo "$VERSION_CODENAME")
  cp "$deb" "$work/lumora.deb"
  mmdebstrap --variant=apt --mode=root --quiet \
    --customize-hook="copy-in $work/lumora.deb /tmp" \
    --customize-hook='chroot "$1" sh -c "DEBIAN_FRONTEND=noninteractive apt-get install -y -qq /tmp/lumora.deb && rm /tmp/lumora.deb"' \
    "$suite" "$root" >mmdebstrap.log 2>&1 || {
    fail "the clean root with the package failed: $(tail -5 mmdebstrap.log)"
    remove_root "$root"
    finish "install_e2e.$group"
  }
  [ -x "$root/usr/bin/lumora" ] || fail "the package has no /usr/bin/lumora"
  # The walk-through in the clean root, by the name the package gives lumora
  # (the root has no /proc mounted).
  mkdir "$root/work" && cd "$root/work" || exit 1
  walk_through chroot "$root" sh -c 'cd /work && exec lumora "$@"' lumora
  # Removed again, it leaves nothing behind.
  chroot "$root" apt-get purge -y -qq lumora >purge.log 2>&1 || fail "the package did not remove: $(cat purge.log)"
  for f in /usr/bin/lumora /usr/lib/lumora /usr/share/doc/lumora; do
    [ -e "$root$f" ] && fail "$f is still there after the package was removed"
  done
  cd "$work" && remove_root "$root"
  ;;
*)
  echo "unknown group $group" >&2
  exit 2
  ;;
esac
finish "install_e2e.$group"
