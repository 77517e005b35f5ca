#!/usr/bin/env bash
# End to end: the cache of web versions keeps to what it wrote itself, in a
# folder only its user can change.
#   media_cache_e2e_test.sh GROUP LUMORA
# GROUP is one of:
#   foreign       a folder of the user's own old files given as --cache is
#                 refused untouched; a new, an empty and an earlier version's
#                 folder are marked and used; the clean-up of a marked cache
#                 removes its own old entries and nothing else
#   trust         a cache others can write or own is refused; links planted
#                 in a private one are not followed, and a damaged entry is
#                 made again rather than published
#   temporaries   what a killed transcode left goes at the next publish; a
#                 temporary file whose writer still holds it stays
set -uo pipefail
group=$1
lumora=$2
here=$(cd "$(dirname "$0")" && pwd)
lumora_cmd=("$lumora")
# shellcheck source=host/e2e_lib.sh
source "$here/e2e_lib.sh"
export XDG_CACHE_HOME=$work/xdg

# noise FILE SECONDS: pink noise with a tone, as FLAC.
noise() {
  sox -n -r 44100 -c 2 -b 16 "$1" synth "$2" pinknoise synth "$2" sine mix 330 vol 0.3 \
    2>/dev/null || fail "cannot make $1"
}
new_project() {
  "$lumora" new p.lumora >/dev/null
  "$lumora" track p.lumora remove --all >/dev/null
  for media in "$@"; do "$lumora" track p.lumora add --media "$media" >/dev/null 2>&1; done
}
is_aac() {
  [ "$(ffprobe -v error -of csv=p=0 -show_entries stream=codec_name "$1" 2>/dev/null)" = aac ]
}
# A name of the cache's own pattern: 64 hex digits and one of its endings.
hex64=$(printf '%064d' 0 | tr 0 a)
tag_signature="Signature: 8a477f597d28d172789f06886806bc55"
old() { touch -d '90 days ago' "$@"; }

case "$group" in
foreign)
  noise a.flac 2
  new_project a.flac
  # A music folder: old files of the user's own, a folder of that name too.
  mkdir -p music/sources music/album
  noise music/old-album.flac 1
  echo "my notes" >music/notes.txt
  echo "mine" >music/sources/list.txt
  echo "mine" >"music/$hex64.m4a"
  cp music/notes.txt music/album/notes.txt
  # (Summed first: reading a file marks it read.)
  (cd music && find . -type f | sort | xargs md5sum) >music.before
  old music/* music/sources/* music/album/*
  run 1 publish p.lumora site --cache music
  has err "holds files lumora did not write"
  has err "--cache"
  (cd music && find . -type f | sort | xargs md5sum) >music.after
  cmp -s music.before music.after || fail "--cache changed the user's folder: $(diff music.before music.after)"
  [ ! -e music/CACHEDIR.TAG ] || fail "a refused folder was marked as a cache"
  [ ! -e site/index.html ] || fail "a refused cache still published"

  # A new folder is made private and marked as a cache.
  run 0 publish p.lumora site --cache made/cache
  head -1 made/cache/CACHEDIR.TAG | grep -qxF "$tag_signature" || fail "no cache directory tag"
  [ "$(stat -c %a made/cache)" = 700 ] || fail "a new cache is $(stat -c %a made/cache), not 700"
  is_aac site/media/a.m4a || fail "no web version from the new cache"
  # So is an empty folder.
  mkdir empty
  run 0 publish p.lumora site --cache empty
  [ -f empty/CACHEDIR.TAG ] || fail "an empty folder given as --cache was not marked"

  # In a marked cache, the clean-up removes its own old entries only: a
  # file put there by hand stays, however old, and so does a folder.
  echo "mine" >made/cache/readme.txt
  mkdir made/cache/keep && echo "mine" >made/cache/keep/x.txt
  cp made/cache/CACHEDIR.TAG tag.copy
  old made/cache/* made/cache/sources/* made/cache/keep/x.txt
  run 0 publish p.lumora site --cache made/cache --media-quality frugal
  for kept in readme.txt keep/x.txt CACHEDIR.TAG; do
    [ -f "made/cache/$kept" ] || fail "the clean-up removed $kept, not one of its entries"
  done
  [ -z "$(find made/cache -name '*.m4a' ! -newer tag.copy)" ] ||
    fail "entries unused for 90 days stayed: $(ls made/cache)"
  [ "$(find made/cache -maxdepth 1 -name '*.m4a' | wc -l)" -eq 1 ] ||
    fail "the frugal entry is not in the cache: $(ls made/cache)"

  # The default folder as an earlier version left it: no tag, its own
  # layout (one entry 90 days old), and a file the user put there. It is
  # adopted: marked, its old entry removed, the user's file kept.
  mkdir -p xdg/lumora/sources
  cp made/cache/*.m4a xdg/lumora/
  echo "old" >"xdg/lumora/$hex64.m4a"
  echo "old" >"xdg/lumora/sources/$hex64"
  echo "mine" >xdg/lumora/notes.txt
  old "xdg/lumora/$hex64.m4a" "xdg/lumora/sources/$hex64" xdg/lumora/notes.txt
  run 0 publish p.lumora site-default
  [ -f xdg/lumora/CACHEDIR.TAG ] || fail "the default cache of an earlier version was not marked"
  [ -f xdg/lumora/notes.txt ] || fail "the default cache's clean-up removed the user's file"
  [ ! -e "xdg/lumora/$hex64.m4a" ] && [ ! -e "xdg/lumora/sources/$hex64" ] ||
    fail "the default cache kept its own old entries: $(ls -R xdg/lumora)"
  is_aac site-default/media/a.m4a || fail "no web version from the adopted default cache"
  # A --cache folder an earlier version wrote, all of its layout, is adopted.
  mkdir -p earlier/sources
  echo "old" >"earlier/$hex64.probe"
  echo "old" >"earlier/sources/$hex64"
  run 0 publish p.lumora site --cache earlier
  [ -f earlier/CACHEDIR.TAG ] || fail "a --cache folder of the cache's own layout was not marked"
  # A file in the way is named.
  echo x >afile
  run 1 publish p.lumora site --cache afile
  has err "afile"
  ;;
trust)
  noise a.flac 2
  new_project a.flac
  # Folders that others can change or own are refused before anything.
  mkdir -m 777 shared && mkdir -m 1777 sticky && mkdir -m 770 group
  for folder in shared sticky group; do
    run 1 publish p.lumora "site-$folder" --cache "$folder"
    has err "writable by"
    [ -z "$(ls -A $folder)" ] || fail "a refused cache $folder was written: $(ls -A $folder)"
  done
  if [ "$(id -u)" -eq 0 ] && id nobody >/dev/null 2>&1; then
    mkdir -m 700 theirs && chown nobody theirs
    run 1 publish p.lumora site --cache theirs
    has err "owned by"
  fi

  # A private cache with links planted in it: an entry (a track's, a
  # cover's) that is a link to a private file is made again; the private
  # file is not published.
  ffmpeg -v error -f lavfi -i testsrc2=s=200x150 -frames:v 1 cover.png
  "$lumora" track p.lumora edit 1 --cover cover.png >/dev/null
  run 0 publish p.lumora site --cache c
  entry=$(ls c/*.m4a)
  cover=$(ls c/*.jpg c/*.webp 2>/dev/null)
  [ -n "$cover" ] || fail "no cover in the cache: $(ls c)"
  cp "$entry" good.m4a && cp "$cover" good.cover
  echo "private key" >private.txt && chmod 600 private.txt
  for planted in "$entry" "$cover"; do
    rm "$planted" && ln -s "$work/private.txt" "$planted"
  done
  run 0 publish p.lumora site-link --cache c
  published_cover=$(ls site-link/images/cover.*)
  for f in site-link/media/a.m4a "$published_cover"; do
    cmp -s private.txt "$f" && fail "a linked entry published the private file as $f"
  done
  cmp -s good.m4a site-link/media/a.m4a || fail "the linked track entry was not made again"
  cmp -s good.cover "$published_cover" || fail "the linked cover entry was not made again"
  for planted in "$entry" "$cover"; do
    [ -f "$planted" ] && [ ! -L "$planted" ] || fail "the link $planted in the cache stayed"
  done
  has out "web versions: 2 made, 0 from the cache"
  # An entry damaged in place (its size and time kept) is made again.
  python3 - "$entry" <<'PY'
import sys
path = sys.argv[1]
data = bytearray(open(path, "rb").read())
middle = len(data) // 2
data[middle:middle + 4000] = bytes(4000)
open(path, "r+b").write(data)
PY
  touch -r good.m4a "$entry"
  run 0 publish p.lumora site-damaged --cache c
  cmp -s good.m4a site-damaged/media/a.m4a || fail "a damaged entry was published"
  has out "web versions: 1 made, 1 from the cache"
  # A site whose copy is already that entry reads nothing from the cache.
  run 0 publish p.lumora site-damaged --cache c
  has out "web versions: 0 made, 2 from the cache"
  has out "(2 unchanged)"

  # sources/ replaced by a link to another folder of old files: refused,
  # and the other folder stays as it is.
  mkdir other
  echo "mine" >"other/$hex64" && echo "mine" >other/list.txt
  old other/*
  rm -rf c/sources && ln -s ../other c/sources
  run 1 publish p.lumora site-sources --cache c
  has err "sources"
  [ -f "other/$hex64" ] && [ -f other/list.txt ] || fail "the clean-up went through sources/"
  ;;
temporaries)
  for n in 1 2 3 4 5 6; do noise "t$n.flac" 120; done
  new_project t1.flac t2.flac t3.flac t4.flac t5.flac t6.flac
  # Killed while the first web versions are being written.
  "$lumora" publish p.lumora site --cache c >/dev/null 2>&1 &
  pid=$!
  for _ in $(seq 500); do
    compgen -G "c/*.tmp-*" >/dev/null && break
    sleep 0.02
  done
  kill -KILL "$pid"
  wait "$pid" 2>/dev/null
  killed=$(ls c/*.tmp-* 2>/dev/null)
  [ -n "$killed" ] || fail "the killed publish left no temporary file"
  # A writer that is still at work holds its temporary file: it stays, as
  # does a file of that kind that is not of the cache's names.
  live="c/$hex64.m4a.tmp-Live01"
  : >"$live"
  exec 9<"$live"
  flock -x 9 || fail "cannot lock $live"
  echo "mine" >c/notes.tmp-abc123
  run 0 publish p.lumora site --cache c
  for name in $killed; do
    [ ! -e "$name" ] || fail "the next publish left $name"
  done
  [ -e "$live" ] || fail "the publish removed a temporary file its writer still holds"
  [ -e c/notes.tmp-abc123 ] || fail "the publish removed a file not of the cache's names"
  [ -z "$(find c -name '*.tmp-*' ! -name '*Live01' ! -name 'notes.*')" ] ||
    fail "temporary files stayed: $(find c -name '*.tmp-*')"
  exec 9<&-
  for n in 1 2 3 4 5 6; do
    is_aac "site/media/t$n.m4a" || fail "t$n.m4a has no web version after the kill"
  done
  ;;
*)
  fail "unknown group $group"
  ;;
esac
finish "media cache $group"
