#!/usr/bin/env bash
# End to end: lumora track import on a small tree of tagged tones.
#   import_e2e_test.sh LUMORA TAG_FIXTURE
set -uo pipefail
lumora=$1
tag=$2
lumora_cmd=("$lumora")
# shellcheck source=host/e2e_lib.sh
source "$(dirname "$0")/e2e_lib.sh"


tone() { sox -q -n -r 8000 -c 1 "$1" synth 0.2 sine "${2:-440}"; }

# The tree: an album with embedded art (tracks out of name order, over two
# discs), a folder with cover.jpg, an untagged file, a damaged one, a text
# file and a playlist with a relative entry, a missing one (skipped) and a
# URL.
mkdir -p music/album music/loose music/other lists project
printf '\xFF\xD8\xFF\xE0 album art' >art.jpg
printf '\xFF\xD8\xFF\xE0 folder art' >music/loose/Cover.JPG
tone music/album/a.flac 300
tone music/album/b.flac 400
tone music/album/c.flac 500
"$tag" music/album/a.flac TITLE="Second Song" ARTIST="The Band" GENRE="Rock|Pop" \
  TRACKNUMBER=2 DISCNUMBER=1 --picture art.jpg image/jpeg
"$tag" music/album/b.flac TITLE="Disc Two Opener" ARTIST="The Band" TRACKNUMBER=1 \
  DISCNUMBER=2 --picture art.jpg image/jpeg
"$tag" music/album/c.flac TITLE="First Song" ARTIST="The Band" TRACKNUMBER=1/9 DISCNUMBER=1/2 \
  --picture art.jpg image/jpeg
tone music/loose/tagged.ogg
# Its title spans two lines, which a track cannot hold.
"$tag" music/loose/tagged.ogg TITLE="$(printf 'Loose\nOne')" ARTIST="Solo" GENRE=Chill
tone "music/loose/untagged tone.ogg"
head -c 3000 /dev/urandom >music/other/damaged.ogg
echo "liner notes" >music/other/notes.dat
# A video without sound: FFmpeg reads it, and says why it is no track.
ffmpeg -v error -f lavfi -i testsrc=d=1:s=64x48 -c:v mpeg4 music/other/silent.mp4
tone lists/listed.ogg
printf '#EXTM3U\n#EXTINF:1,Listed Title\nlisted.ogg\n#EXTINF:2,Gone\ngone.ogg\n#EXTINF:3,Radio\nhttps://radio.example/live.mp3\n' >lists/mix.m3u8

"$lumora" new project/p.lumora >/dev/null
"$lumora" track project/p.lumora remove --all >/dev/null
run 0 track project/p.lumora import music lists/mix.m3u8
has out "imported 7 tracks, skipped 4 files, wrote 1 cover into project/covers; the playlist has 7 tracks"
has err "warning: skipped music/other/silent.mp4: cannot be read as audio: it has no audio stream"
has err "warning: skipped music/other/damaged.ogg: cannot be read as audio ("
has err "warning: skipped music/other/notes.dat: not an audio file"
has err "warning: music/album/a.flac: '|' in the genre replaced with '/' (\"Rock/Pop\")"
has err "warning: skipped lists/gone.ogg: no such file (--keep-missing adds it)"
[ "$(ls project/covers | wc -l)" -eq 1 ] || fail "expected one cover file: $(ls project/covers)"
cover=$(ls project/covers)
cmp -s art.jpg "project/covers/$cover" || fail "the cover file is not the embedded picture"
case $cover in *.jpg) ;; *) fail "cover $cover is not named .jpg" ;; esac

# Paths are stored from the project's folder; the disc and track order wins
# over names; the fallback cover, the file-name title and #EXTINF are used.
"$lumora" show project/p.lumora --json >show.json
python3 - "$cover" <<'PY' || fail "the imported tracks are not as expected"
import json, sys
cover = "covers/" + sys.argv[1]
tracks = json.load(open("show.json"))["objects"][0]["tracks"]
got = [(t["media"], t["title"], t["artist"], t["genre"], t["cover"]) for t in tracks]
want = [
    ("../music/album/c.flac", "First Song", "The Band", "", cover),
    ("../music/album/a.flac", "Second Song", "The Band", "Rock/Pop", cover),
    ("../music/album/b.flac", "Disc Two Opener", "The Band", "", cover),
    ("../music/loose/tagged.ogg", "Loose One", "Solo", "Chill", "../music/loose/Cover.JPG"),
    ("../music/loose/untagged tone.ogg", "untagged tone", "", "", "../music/loose/Cover.JPG"),
    ("../lists/listed.ogg", "Listed Title", "", "", ""),
    ("https://radio.example/live.mp3", "Radio", "", "", ""),
]
for g, w in zip(got, want):
    if g != w:
        print("got ", g, "\nwant", w, file=sys.stderr)
sys.exit(0 if got == want else 1)
PY

# A second import of the same file, by another path, adds nothing; asked to,
# it adds the track again but no new cover.
cp project/p.lumora before.lumora
run 0 track project/p.lumora import "$work/music/album/c.flac"
has out "imported 0 tracks, skipped 1 already in the playlist; the playlist has 7 tracks"
cmp -s before.lumora project/p.lumora || fail "an import of nothing new changed the project"
run 0 track project/p.lumora import "$work/music/album/c.flac" --allow-duplicates
has out "imported 1 track; the playlist has 8 tracks"
"$lumora" track project/p.lumora list >out
has out "media  $work/music/album/c.flac"

# Failures as a whole leave the project and the covers folder as they were.
cp project/p.lumora before.lumora
run 1 track project/p.lumora import music/album nowhere
has err "nowhere: no such file or folder; nothing was added"
cmp -s before.lumora project/p.lumora || fail "a failed import changed the project"
"$lumora" track project/p.lumora import music/other >out 2>err
[ $? -eq 1 ] || fail "an import of nothing but skipped files did not fail"
has err "no track to import: every file was skipped; nothing was added"
cmp -s before.lumora project/p.lumora || fail "a failed import changed the project"
# A covers folder that cannot be made fails the import before anything is
# saved.
mkdir blocked
"$lumora" new blocked/p.lumora >/dev/null
cp blocked/p.lumora before.lumora
: >blocked/covers
run 1 track blocked/p.lumora import music/album
has err "cannot write the cover"
cmp -s before.lumora blocked/p.lumora || fail "a failed import changed the project"
run 1 track project/p.lumora import music --object nobody
has err "no player object with element id 'nobody'"
run 2 track project/p.lumora import
run 2 track project/p.lumora import music --title X
run 2 track project/p.lumora add --media x.ogg --allow-duplicates
has err "--allow-duplicates belongs to track import"
run 2 track project/p.lumora list --keep-missing

# track add keeps the path as given and warns when no such file is there,
# looking from the project's folder, not the current one.
run 0 track project/p.lumora add --media ../music/loose/tagged.ogg
[ ! -s err ] || fail "an existing relative file was reported missing: $(cat err)"
run 0 track project/p.lumora add --media music/loose/tagged.ogg --cover https://x.example/c.jpg
has err "warning: media music/loose/tagged.ogg does not exist (looked for project/music/loose/tagged.ogg"
finish import
