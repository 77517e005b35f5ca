#!/usr/bin/env bash
# End to end: lumora track import on a music library as people keep one:
# tags with several values in every format, albums sharing a folder, names
# in the user's collation, one album's picture for all its tracks, and old
# playlists with missing and repeated entries.
#   import_library_e2e_test.sh GROUP LUMORA TAG_FIXTURE
# GROUP is one of: tags order covers playlists.
set -uo pipefail
group=$1
lumora=$2
tag=$3
lumora_cmd=("$lumora")
# shellcheck source=host/e2e/e2e_lib.sh
source "$(dirname "$0")/e2e_lib.sh"

# tone FILE: a short tone; sox writes FLAC, Ogg Vorbis and WAV, ffmpeg the
# rest.
tone() {
  case $1 in
  *.mp3 | *.m4a | *.opus)
    local codec=libmp3lame
    case $1 in *.m4a) codec=aac ;; *.opus) codec=libopus ;; esac
    ffmpeg -v error -f lavfi -i "sine=frequency=440:duration=0.2" -c:a "$codec" "$1"
    ;;
  *) sox -q -n -r 8000 -c 1 "$1" synth 0.2 sine 440 ;;
  esac
}


# expect FILE WHAT WANT: FILE holds exactly the text WANT.
expect() {
  local want=$3
  [ "$(cat "$1")" = "$want" ] || fail "$2:"$'\n'"got:"$'\n'"$(cat "$1")"$'\n'"want:"$'\n'"$want"
}

case "$group" in
tags)
  # FILE|TAGS (";" between them)|ARTIST|GENRE: artists joined with ", ", the
  # first genre is the mood.
  cases=(
    "id3v24.mp3|ARTIST=Simon;ARTIST=Garfunkel;GENRE=Folk;GENRE=Rock|Simon, Garfunkel|Folk"
    "id3v23.mp3|--id3v2.3;ARTIST=Solo;GENRE=(17)Pop|Solo|Rock"
    "id3v23-name.mp3|--id3v2.3;GENRE=(17)Rock|-|Rock"
    "id3v24-number.mp3|GENRE=17|-|Rock"
    "vorbis.flac|ARTIST=Simon;ARTIST=Garfunkel;GENRE=Folk;GENRE=Rock|Simon, Garfunkel|Folk"
    "vorbis.ogg|ARTIST=A;ARTIST=B;ARTIST=C;GENRE= ;GENRE=Jazz|A, B, C|Jazz"
    "opus.opus|ARTIST=Simon;ARTIST=Garfunkel;GENRE=Folk;GENRE=Rock|Simon, Garfunkel|Folk"
    "atoms.m4a|ARTIST=Simon;ARTIST=Garfunkel;GENRE=Folk;GENRE=Rock|Simon, Garfunkel|Folk"
    "one.flac|ARTIST=Simon & Garfunkel;GENRE=Folk Rock|Simon & Garfunkel|Folk Rock"
  )
  mkdir music
  want=()
  for c in "${cases[@]}"; do
    IFS='|' read -r file tags artist genre <<<"$c"
    IFS=';' read -ra args <<<"$tags"
    tone "music/$file"
    "$tag" "music/$file" "${args[@]}" || fail "tag_fixture $file ${args[*]}"
    [ "$artist" = - ] && artist=
    want+=("$(python3 -c 'import json, sys; print(json.dumps(sys.argv[1:], ensure_ascii=False))' \
      "../music/$file" "$artist" "$genre")")
  done
  fresh
  files=()
  for c in "${cases[@]}"; do files+=("music/${c%%|*}"); done
  run 0 track project/p.lumora import "${files[@]}"
  has out "imported ${#cases[@]} tracks"
  fields media artist genre >got
  expect got "artists and genres" "$(printf '%s\n' "${want[@]}")"

  # WAV files whose tags are in their RIFF INFO chunk alone: titles, and
  # the album's track numbers before the files' names.
  mkdir wav
  tone wav/a.wav
  tone wav/b.wav
  "$tag" wav/a.wav --riff-info TITLE=Dusk "ALBUM=Field Notes" TRACKNUMBER=2 ARTIST=Lark ||
    fail "tag_fixture wav/a.wav"
  "$tag" wav/b.wav --riff-info TITLE=Dawn "ALBUM=Field Notes" TRACKNUMBER=1 ARTIST=Lark ||
    fail "tag_fixture wav/b.wav"
  fresh
  run 0 track project/p.lumora import wav
  fields title artist >got
  expect got "RIFF INFO tags" '["Dawn", "Lark"]
["Dusk", "Lark"]'
  ;;
order)
  # One folder, two albums and a loose file: by album, disc and track, the
  # albums in collation order ("Éclats" before "Fables").
  mkdir -p music/mixed "music/The Quiet Rooms" "music/Ágnes Várdai"
  entries=(
    "a1.ogg|Fables 1|ALBUM=Fables;TRACKNUMBER=1"
    "a2.ogg|Éclats 1|ALBUM=Éclats;TRACKNUMBER=1"
    "b1.ogg|Fables 2|ALBUM=Fables;TRACKNUMBER=2"
    "b2.ogg|Éclats 2|ALBUM=Éclats;TRACKNUMBER=2"
    "c.ogg|Éclats disc 2|ALBUM=Éclats;DISCNUMBER=2;TRACKNUMBER=1"
    "0 loose.ogg|Loose|TRACKNUMBER=1"
  )
  for e in "${entries[@]}"; do
    IFS='|' read -r file title tags <<<"$e"
    IFS=';' read -ra args <<<"$tags"
    tone "music/mixed/$file"
    "$tag" "music/mixed/$file" "TITLE=$title" "${args[@]}"
  done
  # Untagged: numbers in names compare as numbers.
  tone "music/The Quiet Rooms/Track 10.ogg"
  tone "music/The Quiet Rooms/Track 2.ogg"
  tone "music/Ágnes Várdai/Étude.ogg"
  # With no locale set, names still compare as people read them; a
  # Swedish user's "Ä" comes after "Z".
  mkdir music/Zebra music/Äpple
  tone music/Zebra/z.ogg
  tone music/Äpple/a.ogg
  album=("Éclats 1" "Éclats 2" "Éclats disc 2" "Fables 1" "Fables 2" Loose)
  rooms=("Track 2" "Track 10")
  for locale in C sv_SE.UTF-8; do
    fresh
    env -u LANG -u LC_COLLATE LC_ALL=$locale "$lumora" track project/p.lumora import music >out 2>err ||
      fail "import under $locale: $(cat err)"
    fields title >got
    if [ "$locale" = C ]; then
      want=(Étude a "${album[@]}" "${rooms[@]}" z)
    else
      want=(Étude "${album[@]}" "${rooms[@]}" z a)
    fi
    expect got "the order under $locale" "$(printf '["%s"]\n' "${want[@]}")"
  done
  ;;
covers)
  # One track of album Gamma embeds the art; its other tracks in that folder
  # take it before the folder's cover.jpg, another album there takes
  # cover.jpg, and Gamma's track in another folder takes neither.
  mkdir -p music/album music/elsewhere
  printf '\xFF\xD8\xFF\xE0 album art' >art.jpg
  printf '\xFF\xD8\xFF\xE0 folder art' >music/album/cover.jpg
  entries=(
    "album/1.flac|ALBUM=Gamma;TRACKNUMBER=1"
    "album/2.flac|ALBUM=Gamma;TRACKNUMBER=2;--picture;$work/art.jpg;image/jpeg"
    "album/3.flac|ALBUM=Gamma;TRACKNUMBER=3"
    "album/4.flac|ALBUM=Delta;TRACKNUMBER=1"
    "elsewhere/5.flac|ALBUM=Gamma;TRACKNUMBER=4"
  )
  for e in "${entries[@]}"; do
    IFS='|' read -r file tags <<<"$e"
    IFS=';' read -ra args <<<"$tags"
    tone "music/$file"
    "$tag" "music/$file" "${args[@]}"
  done
  fresh
  run 0 track project/p.lumora import music
  has out "imported 5 tracks, wrote 1 cover"
  art=covers/$(sha256sum art.jpg | cut -c1-32).jpg
  fields media cover >got
  expect got "the covers" "\
[\"../music/album/4.flac\", \"../music/album/cover.jpg\"]
[\"../music/album/1.flac\", \"$art\"]
[\"../music/album/2.flac\", \"$art\"]
[\"../music/album/3.flac\", \"$art\"]
[\"../music/elsewhere/5.flac\", \"\"]"
  ;;
playlists)
  mkdir -p music/sub lists
  tone music/a.ogg
  tone music/b.ogg
  ln -s ../music/b.ogg lists/link.ogg
  # An old playlist: a file the project has, one gone, one new, the new one
  # again by other paths and through a link, and the gone one again.
  printf '%s\n' ../music/a.ogg gone.ogg ../music/b.ogg ../music/sub/../b.ogg link.ogg \
    "$work/music/b.ogg" ./gone.ogg >lists/old.m3u
  # OPTIONS|SUMMARY|MEDIA (";" between them)
  cases=(
    "|imported 1 track, skipped 2 files, skipped 4 already in the playlist; the playlist has 2 tracks|a.ogg;../music/b.ogg"
    "--keep-missing|imported 2 tracks, skipped 5 already in the playlist; the playlist has 3 tracks|a.ogg;../lists/gone.ogg;../music/b.ogg"
    "--allow-duplicates|imported 5 tracks, skipped 2 files; the playlist has 6 tracks|a.ogg;../music/a.ogg;../music/b.ogg;../music/b.ogg;../lists/link.ogg;$work/music/b.ogg"
    "--keep-missing --allow-duplicates|imported 7 tracks; the playlist has 8 tracks|a.ogg;../music/a.ogg;../lists/gone.ogg;../music/b.ogg;../music/b.ogg;../lists/link.ogg;$work/music/b.ogg;../lists/gone.ogg"
  )
  for c in "${cases[@]}"; do
    IFS='|' read -r options summary media <<<"$c"
    read -ra opts <<<"$options"
    fresh
    # The project's track is the playlist's first file under another name.
    ln music/a.ogg project/a.ogg
    "$lumora" track project/p.lumora add --media a.ogg >/dev/null
    run 0 track project/p.lumora import lists/old.m3u "${opts[@]}"
    has out "$summary"
    fields media | python3 -c 'import json, sys; print(";".join(json.loads(l)[0] for l in sys.stdin))' >got
    expect got "the tracks with '$options'" "$media"
    if [[ $options == *--keep-missing* ]]; then
      has err "warning: lists/gone.ogg does not exist; added as the playlist names it"
    else
      has err "warning: skipped lists/gone.ogg: no such file (--keep-missing adds it)"
      # What is left publishes without a missing file.
      run 0 publish project/p.lumora site
    fi
  done

  # Importing a folder again adds nothing and says so.
  fresh
  run 0 track project/p.lumora import music
  run 0 track project/p.lumora import music
  has out "imported 0 tracks, skipped 2 already in the playlist; the playlist has 2 tracks"
  ;;
*)
  echo "unknown group $group" >&2
  exit 2
  ;;
esac
finish "import library $group"
