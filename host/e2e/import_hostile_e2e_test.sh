#!/usr/bin/env bash
# End to end: lumora track import on files, playlists and project folders as
# a hostile audio file's author or a shared project would make them.
#   import_hostile_e2e_test.sh GROUP LUMORA TAG_FIXTURE
# GROUP is one of: links pipes sizes.
set -uo pipefail
group=$1
lumora=$2
tag=$3
# A command that hangs fails instead of holding the test.
lumora_cmd=(timeout 60 "$lumora")
# shellcheck source=host/e2e/e2e_lib.sh
source "$(dirname "$0")/e2e_lib.sh"

tone() { sox -q -n -r 8000 -c 1 "$1" synth 0.2 sine 440; }


case "$group" in
links)
  # The cover's name is known to whoever made the audio file: a hash of the
  # picture's bytes.
  printf '\xFF\xD8\xFF\xE0 the art' >art.jpg
  cover=$(sha256sum art.jpg | cut -c1-32).jpg
  tone song.flac
  "$tag" song.flac TITLE=Song --picture art.jpg image/jpeg
  printf '#!/bin/sh\necho kept\n' >victim.sh
  cp victim.sh victim.before

  # Whatever waits at the old temporary name is neither written through nor
  # waited on; the cover arrives and the planted thing stays as it was.
  for planted in link fifo; do
    fresh
    cp victim.before victim.sh
    mkdir project/covers
    case $planted in
    link) ln -s "$work/victim.sh" "project/covers/$cover.tmp-lumora" ;;
    fifo) mkfifo "project/covers/$cover.tmp-lumora" ;;
    esac
    run 0 track project/p.lumora import song.flac
    cmp -s victim.sh victim.before || fail "a $planted at the temporary name: victim.sh written"
    cmp -s art.jpg "project/covers/$cover" || fail "a $planted at the temporary name: no cover"
    [ "$planted" = link ] && { [ -L "project/covers/$cover.tmp-lumora" ] || fail "the link went"; }
    [ "$planted" = fifo ] && { [ -p "project/covers/$cover.tmp-lumora" ] || fail "the FIFO went"; }
  done

  # A link at the cover's own name, to a file of the picture's size, is
  # replaced by the cover, not taken for it.
  fresh
  mkdir project/covers
  head -c "$(stat -c %s art.jpg)" /dev/zero | tr '\0' s >secret
  cp secret secret.before
  ln -s "$work/secret" "project/covers/$cover"
  run 0 track project/p.lumora import song.flac
  [ -L "project/covers/$cover" ] && fail "the link at the cover's name was kept"
  cmp -s art.jpg "project/covers/$cover" || fail "the cover is not the embedded picture"
  cmp -s secret secret.before || fail "the file behind the link was written"

  # A covers folder that is a link out of the project's folder is refused,
  # and nothing is written there, nor is a cover already there used; one
  # that stays inside is used.
  for held in nothing cover; do
    fresh
    rm -rf elsewhere
    mkdir elsewhere
    [ "$held" = cover ] && cp art.jpg "elsewhere/$cover"
    ln -s "$work/elsewhere" project/covers
    cp project/p.lumora before.lumora
    run 1 track project/p.lumora import song.flac
    has err "project/covers is a symbolic link leading outside"
    [ "$held" = cover ] || [ -z "$(ls elsewhere)" ] ||
      fail "a cover was written outside the project: $(ls elsewhere)"
    cmp -s before.lumora project/p.lumora || fail "a refused import changed the project"
  done
  fresh
  mkdir project/art
  ln -s art project/covers
  run 0 track project/p.lumora import song.flac
  cmp -s art.jpg "project/art/$cover" || fail "a covers link inside the project was not used"
  ;;
pipes)
  tone real.ogg
  mkfifo pipe.ogg pipe.m3u
  printf 'pipe.ogg\nreal.ogg\n' >entry.m3u
  # What is not a regular file is skipped, never opened to wait on.
  cases=(
    "pipe.ogg|pipe.ogg real.ogg"
    "pipe.ogg|entry.m3u"
    "pipe.m3u|pipe.m3u real.ogg"
    "/dev/null|/dev/null real.ogg"
    "/dev/stdin|/dev/stdin real.ogg"
  )
  # Standard input is a pipe that has a writer and never any data.
  mkfifo stdin.fifo
  exec 3<>stdin.fifo
  for c in "${cases[@]}"; do
    skipped=${c%%|*}
    read -ra inputs <<<"${c#*|}"
    fresh
    tone project/other.ogg
    # The import runs beside a command that needs the project's lock.
    timeout 20 "$lumora" track project/p.lumora import "${inputs[@]}" >out 2>err <&3 &
    importer=$!
    timeout 20 "$lumora" track project/p.lumora add --media other.ogg >add.out 2>add.err ||
      fail "import ${inputs[*]}: a second command failed meanwhile: $(cat add.err)"
    wait "$importer"
    status=$?
    [ "$status" -eq 0 ] || fail "import ${inputs[*]} exited $status: $(cat err)"
    has out "imported 1 track, skipped 1 file"
    has err "warning: skipped $skipped: not a regular file"
  done
  exec 3>&-
  ;;
sizes)
  # Tag fields of 2,000,000 characters, of one, two and four bytes, keep
  # their first 1,000 whole characters.
  python3 - <<'PY'
for name, char in (("title", "\u00e9"), ("artist", "\U0001d11e"), ("genre", "g")):
    open(name + ".txt", "w", encoding="utf-8").write("a" + char * 1999999)
open("long.m3u8", "w", encoding="utf-8").write("#EXTINF:1," + "x" * 2000000 + "\nplain.ogg\n")
PY
  tone long.ogg
  "$tag" long.ogg --text TITLE title.txt --text ARTIST artist.txt --text GENRE genre.txt
  tone plain.ogg
  fresh
  run 0 track project/p.lumora import long.ogg long.m3u8
  has out "imported 2 tracks"
  for what in title artist genre; do
    has err "warning: long.ogg: the $what is 2000000 characters long; kept its first 1000"
  done
  has err "warning: plain.ogg: the title is 2000000 characters long; kept its first 1000"
  fields media title artist genre cover >fields.txt
  python3 - <<'PY' || fail "the long fields are not cut as expected: $(cut -c1-200 fields.txt)"
import json
got = [json.loads(line) for line in open("fields.txt", encoding="utf-8")]
want = [
    ["../long.ogg", "a" + "\u00e9" * 999, "a" + "\U0001d11e" * 999, "a" + "g" * 999, ""],
    ["../plain.ogg", "x" * 1000, "", "", ""],
]
raise SystemExit(got != want)
PY

  # Embedded pictures up to 16 MB are used; a larger one is not, and the
  # track takes its folder's cover instead.
  mkdir at over
  printf '\xFF\xD8\xFF\xE0 folder art' >over/cover.jpg
  for size in at over; do
    bytes=$((16 << 20))
    [ "$size" = over ] && bytes=$((bytes + 1))
    { printf '\xFF\xD8\xFF\xE0'; head -c $((bytes - 4)) /dev/zero; } >"$size.jpg"
    tone "$size/song.ogg"
    "$tag" "$size/song.ogg" --picture "$size.jpg" image/jpeg
  done
  fresh
  run 0 track project/p.lumora import at/song.ogg over/song.ogg
  has out "imported 2 tracks, wrote 1 cover"
  has err "warning: over/song.ogg: the embedded picture is larger than 16 MB (16777217 bytes); not used"
  [ "$(wc -l <err)" -eq 1 ] || fail "expected one warning: $(cat err)"
  fields media title artist genre cover >fields.txt
  grep -qF '["../over/song.ogg", "song", "", "", "../over/cover.jpg"]' fields.txt ||
    fail "the track with the large picture does not take its folder's cover: $(cat fields.txt)"
  cover=$(sha256sum at.jpg | cut -c1-32).jpg
  cmp -s at.jpg "project/covers/$cover" || fail "a picture of 16 MB was not used"
  ;;
*)
  echo "unknown group $group" >&2
  exit 2
  ;;
esac
finish "import hostile $group"
