#!/usr/bin/env bash
# End to end: the web versions `lumora publish` makes of lossless tracks and
# covers, measured with FFmpeg's own tools (ffprobe, the ebur128 filter).
#   media_e2e_test.sh GROUP LUMORA
# GROUP is one of: formats loudness covers cache interrupted damaged rates dryrun.
set -uo pipefail
group=$1
lumora=$2
here=$(cd "$(dirname "$0")" && pwd)
lumora_cmd=("$lumora")
# shellcheck source=host/e2e_lib.sh
source "$here/e2e_lib.sh"
export XDG_CACHE_HOME=$work/xdg

# noise FILE SECONDS VOLUME [FFMPEG OPTIONS...]: pink noise with a tone in
# it (FLAC squeezes a pure tone to nothing), written by ffmpeg from sox.
noise() {
  local file=$1 seconds=$2 volume=$3
  shift 3
  sox -n -r 44100 -c 2 -b 16 "$work/raw.wav" synth "$seconds" pinknoise synth "$seconds" \
    sine mix 330 vol "$volume" 2>/dev/null
  ffmpeg -v error -y -i "$work/raw.wav" "$@" "$file" || fail "cannot make $file"
}
probe() { ffprobe -v error -of default=nw=1:nk=1 -show_entries "$2" "$1" | head -1; }
# The integrated loudness and true peak of files played one after another.
loudness() {
  local inputs=() n=0
  for f in "$@"; do inputs+=(-i "$f") && n=$((n + 1)); done
  ffmpeg -nostats -hide_banner "${inputs[@]}" -filter_complex \
    "concat=n=$n:v=0:a=1,ebur128=peak=true" -f null - 2>&1 |
    awk '/Integrated loudness:/ {s=1} s && /I:/ {i=$2} /True peak:/ {t=1} t && /Peak:/ {p=$2}
         END {print i, p}'
}
near() { awk -v a="$1" -v b="$2" -v d="$3" 'BEGIN {exit !((a - b) <= d && (b - a) <= d)}'; }
new_project() {
  "$lumora" new p.lumora >/dev/null
  "$lumora" track p.lumora remove --all >/dev/null
  for media in "$@"; do "$lumora" track p.lumora add --media "$media" >/dev/null 2>&1; done
}

case "$group" in
formats)
  noise a.flac 4 0.3
  noise b.wav 3 0.3
  noise c.aiff 3 0.3
  noise d.m4a 3 0.3 -c:a alac
  noise lossy.mp3 3 0.3 -b:a 192k
  noise rich.ogg 3 0.9 -c:a libvorbis -q:a 10
  new_project a.flac b.wav c.aiff d.m4a lossy.mp3 rich.ogg
  run 0 publish p.lumora site
  has out "web versions: 5 made, 0 from the cache"
  for name in a b c d rich; do
    f=site/media/$name.m4a
    [ -f "$f" ] || { fail "no web version $f: $(ls site/media)"; continue; }
    [ "$(probe "$f" stream=codec_name,profile | tr '\n' ' ')" = "aac " ] ||
      fail "$f is $(probe "$f" stream=codec_name)"
    [ "$(probe "$f" stream=profile)" = LC ] || fail "$f is not AAC-LC"
    [ "$(ffprobe -v error -show_entries stream=codec_type -of csv=p=0 "$f" | sort -u)" = audio ] ||
      fail "$f holds more than audio"
    rate=$(probe "$f" format=bit_rate)
    ((rate > 140000 && rate < 185000)) || fail "$f at $rate bit/s, not about 160 kbps"
  done
  near "$(probe site/media/a.m4a format=duration)" 4 0.05 || fail "a.m4a is not 4 s long"
  near "$(probe site/media/b.m4a format=duration)" 3 0.05 || fail "b.m4a is not 3 s long"
  cmp -s lossy.mp3 site/media/lossy.mp3 || fail "a 192 kbps MP3 must be copied as it is"
  [ ! -e site/media/a.flac ] || fail "the lossless source was published beside its web version"
  grep -q 'media/a\.m4a' site/index.html || fail "the page does not name a.m4a"
  # frugal: about 96 kbps.
  run 0 publish p.lumora frugal --media-quality frugal
  rate=$(probe frugal/media/a.m4a format=bit_rate)
  ((rate > 80000 && rate < 115000)) || fail "frugal at $rate bit/s, not about 96 kbps"
  # original: every file byte for byte, as before.
  "$lumora" publish p.lumora orig --media-quality original >out 2>err || fail "original failed: $(cat err)"
  for f in a.flac b.wav c.aiff d.m4a lossy.mp3 rich.ogg; do
    cmp -s "$f" "$(find orig -name "$f")" || fail "original did not copy $f byte for byte"
  done
  # ... and says which some browser cannot play: AIFF, ALAC, Ogg.
  has err "lumora: warning: media of track 3 of lumora1 ($work/c.aiff, pcm_s16be in aiff) does not play in every browser; published as it is"
  has err "lumora: warning: media of track 4 of lumora1 ($work/d.m4a, alac in mov) does not play in every browser"
  has err "lumora: warning: media of track 6 of lumora1 ($work/rich.ogg, vorbis in ogg) does not play in every browser"
  [ "$(grep -vc '^lumora: note: ' err)" -eq 3 ] ||
    fail "original warned of more than AIFF, ALAC and Ogg: $(cat err)"
  run 2 publish p.lumora x --media-quality best
  has err "--media-quality must be standard, frugal or original, not 'best'"
  run 2 publish p.lumora x --loudness loud
  has err "--loudness must be a loudness in LUFS"
  ;;
loudness)
  noise quiet.flac 6 0.05
  noise loud.flac 6 0.6
  mkdir album
  noise album/1.flac 6 0.08 -metadata album=Live
  noise album/2.flac 6 0.4 -metadata album=Live
  new_project quiet.flac loud.flac album/1.flac album/2.flac
  run 0 publish p.lumora site --loudness -16
  for f in site/media/quiet.m4a site/media/loud.m4a; do
    read -r level peak <<<"$(loudness "$f")"
    near "$level" -16 1 || fail "$f at $level LUFS, not -16 within 1 LU"
    awk -v p="$peak" 'BEGIN {exit !(p <= -1)}' || fail "$f peaks at $peak dBTP, above -1"
  done
  # One gain for the album: together at the target, apart as far as before.
  read -r level _ <<<"$(loudness site/media/1.m4a site/media/2.m4a)"
  near "$level" -16 1 || fail "the album at $level LUFS, not -16 within 1 LU"
  read -r one _ <<<"$(loudness album/1.flac)"
  read -r two _ <<<"$(loudness album/2.flac)"
  read -r webOne _ <<<"$(loudness site/media/1.m4a)"
  read -r webTwo _ <<<"$(loudness site/media/2.m4a)"
  near "$(awk -v a="$two" -v b="$one" 'BEGIN {print a - b}')" \
    "$(awk -v a="$webTwo" -v b="$webOne" 'BEGIN {print a - b}')" 0.5 ||
    fail "the album's tracks were levelled apart: $one/$two became $webOne/$webTwo"
  # Without the option the level stays as it was.
  run 0 publish p.lumora plain
  read -r level _ <<<"$(loudness plain/media/quiet.m4a)"
  read -r source _ <<<"$(loudness quiet.flac)"
  near "$level" "$source" 0.5 || fail "without --loudness the level moved from $source to $level"
  ;;
covers)
  noise a.flac 1 0.3
  ffmpeg -v error -f lavfi -i mandelbrot=s=3000x3000 -frames:v 1 big.png
  ffmpeg -v error -f lavfi -i testsrc2=s=200x150 -frames:v 1 small.png
  new_project
  "$lumora" track p.lumora add --media a.flac --cover big.png >/dev/null
  "$lumora" track p.lumora add --media a.flac --cover small.png >/dev/null
  run 0 publish p.lumora site
  for name in big small; do
    f=$(ls site/images/$name.* 2>/dev/null)
    case "$f" in *.jpg | *.webp) ;; *) fail "the $name cover was published as '$f'" ;; esac
    grep -qF "images/${f##*/}" site/index.html || fail "the page does not name $f"
    size=$(probe "$f" stream=width)x$(probe "$f" stream=height)
    want=$([ $name = big ] && echo 512x512 || echo 200x150)
    [ "$size" = "$want" ] || fail "the $name cover is $size, not $want"
  done
  (($(stat -c %s site/images/big.*) < 100000)) || fail "the 3000x3000 cover is 100 KB or more"
  run 0 publish p.lumora orig --media-quality original
  cmp -s big.png orig/images/big.png || fail "original must copy covers as they are"
  # A cover that is no picture Qt is told to read (text, an SVG) is copied
  # as it is, and asks no image plug-in but the WebP writer: some of the
  # others, loaded on a worker thread, corrupted the heap at exit.
  echo "not a picture" >odd.png
  new_project
  "$lumora" track p.lumora add --media a.flac --cover odd.png >/dev/null
  QT_DEBUG_PLUGINS=1 "$lumora" publish p.lumora plain >out 2>err || fail "publish with odd.png failed"
  cmp -s odd.png plain/images/odd.png || fail "a cover that is no picture must be copied as it is"
  loaded=$(grep -o 'imageformats/[a-z0-9]*\.so" loaded' err | grep -v libqwebp)
  [ -z "$loaded" ] || fail "publishing loaded image plug-ins it did not need: $loaded"
  ;;
cache)
  noise a.flac 3 0.3
  noise b.flac 3 0.2
  new_project a.flac b.flac
  run 0 publish p.lumora site
  has out "web versions: 2 made, 0 from the cache"
  [ "$(ls xdg/lumora/*.m4a | wc -l)" -eq 2 ] || fail "the cache is not in \$XDG_CACHE_HOME/lumora"
  run 0 publish p.lumora site
  has out "web versions: 0 made, 2 from the cache"
  has out "(2 unchanged)"
  # What is published and cached needs nothing of FFmpeg: its module stays
  # unloaded.
  LD_DEBUG=files "$lumora" publish p.lumora site >out 2>loader.txt || fail "the publish failed"
  grep -q 'lumora-media\.so' loader.txt && fail "an unchanged publish loaded the FFmpeg module"
  run 0 publish p.lumora other
  has out "web versions: 0 made, 2 from the cache"
  cmp -s site/media/a.m4a other/media/a.m4a || fail "a new OUTDIR got another web version"
  # A changed setting or source is a new entry; --cache puts it elsewhere.
  run 0 publish p.lumora site --loudness -20
  has out "web versions: 2 made, 0 from the cache"
  run 0 publish p.lumora site --cache mine
  has out "web versions: 2 made, 0 from the cache"
  # Entries unused for 30 days go during a publish; used ones stay. The
  # cache is looked through at most once a day: a day has passed here.
  touch -a -d '40 days ago' mine/*.m4a
  stamp=mine/25239e8fe5c282e5547a5244b147ff28f12b8305bede7a99dddd9cb08aeebd82.stamp  # the cache's note of its last look
  [ -f "$stamp" ] || fail "the publish did not note when it pruned the cache"
  touch -d '2 days ago' "$stamp"
  run 0 publish p.lumora site --cache mine --media-quality frugal
  [ "$(ls mine/*.m4a | wc -l)" -eq 2 ] || fail "old entries stayed: $(ls mine)"
  ;;
interrupted)
  for n in 1 2 3 4 5 6; do noise "t$n.flac" 120 0.3; done
  new_project t1.flac t2.flac t3.flac t4.flac t5.flac t6.flac
  # Each signal gets a cache of its own, so that every publish has web
  # versions to make when it is stopped (one that found them all in the
  # cache would finish before the signal and prove nothing).
  for signal in TERM INT KILL; do
    cache=cache-$signal
    # A background job of a script ignores SIGINT; the user's Ctrl+C does not.
    python3 -c 'import os, signal, sys
signal.signal(signal.SIGINT, signal.SIG_DFL)
os.execv(sys.argv[1], sys.argv[1:])' "$lumora" publish p.lumora "site-$signal" --cache "$cache" \
      >out 2>err &
    pid=$!
    # Stopped once the first web versions are being written.
    for _ in $(seq 500); do
      compgen -G "$cache/*.tmp-*" >/dev/null && break
      sleep 0.02
    done
    kill -s "$signal" "$pid"
    wait "$pid" 2>/dev/null
    if compgen -G "site-$signal/media/*" >/dev/null; then
      fail "an interrupted publish left files in the site: $(ls "site-$signal/media")"
    fi
    # An entry is there whole or not at all (a temporary file is no entry).
    for entry in "$cache"/*.m4a; do
      [ -e "$entry" ] || continue
      near "$(probe "$entry" format=duration)" 120 0.1 || fail "SIG$signal left a damaged $entry"
    done
  done
  # Every entry a hard kill left is whole: the next publish takes them and
  # plays.
  run 0 publish p.lumora site --cache cache-KILL
  for n in 1 2 3 4 5 6; do
    near "$(probe "site/media/t$n.m4a" format=duration)" 120 0.1 ||
      fail "t$n.m4a is damaged after an interrupted publish"
  done
  ;;
damaged)
  noise good.flac 3 0.3
  noise bad.flac 3 0.3
  python3 - <<'PY'
data = bytearray(open("bad.flac", "rb").read())
middle = len(data) // 3
data[middle:middle + 20000] = bytes((i * 131 + 7) & 255 for i in range(20000))
open("bad.flac", "wb").write(data)
PY
  printf 'not audio at all' >text.wav
  new_project good.flac bad.flac text.wav
  run 1 publish p.lumora site
  has err "lumora: media of track 2 of lumora1 has no web version: its file $work/bad.flac:"
  has err "; published as it is"
  cmp -s bad.flac site/media/bad.flac || fail "the damaged source was not published as it is"
  cmp -s text.wav site/media/text.wav || fail "a file FFmpeg does not know must be copied"
  [ -f site/media/good.m4a ] || fail "the good track has no web version"
  run 0 publish p.lumora site --allow-missing
  has err "lumora: warning: media of track 2 of lumora1 has no web version"
  # A file with no audio in it gets the same words on every publish, the
  # cache's memo of it included.
  ffmpeg -v error -f lavfi -i testsrc=d=1:s=64x48 -c:v mpeg4 video.mp4 || fail "cannot make video.mp4"
  rm p.lumora && new_project video.mp4
  for n in 1 2; do
    run 1 publish p.lumora silent
    has err "its file $work/video.mp4: it has no audio stream; published as it is"
  done
  ;;
rates)
  # Sample rates no recording has: each fails alone, the rest is published.
  noise good.flac 3 0.3
  python3 - <<'PY'
import struct
for rate in (1, 2):
    frames = bytes(range(256)) * 4
    with open(f"r{rate}.wav", "wb") as f:
        f.write(b"RIFF" + struct.pack("<I", 36 + len(frames)) + b"WAVEfmt ")
        f.write(struct.pack("<IHHIIHH", 16, 1, 2, rate, rate * 4, 4, 16))
        f.write(b"data" + struct.pack("<I", len(frames)) + frames)
PY
  new_project r1.wav good.flac r2.wav
  for site in loud plain; do
    options=()
    [ $site = loud ] && options=(--loudness -16)
    # Two lines on stderr, one a track: run expects one.
    "$lumora" publish p.lumora $site "${options[@]}" >out 2>err
    status=$?
    [ $status -eq 1 ] || fail "publish $site exited $status, expected 1: $(cat err)"
    for rate in 1 2; do
      has err "has no web version: its file $work/r$rate.wav: its sample rate of $rate Hz"
      cmp -s "r$rate.wav" "$site/media/r$rate.wav" || fail "r$rate.wav was not published as it is"
    done
    [ -f "$site/media/good.m4a" ] || fail "the good track has no web version ($site)"
  done
  ;;
dryrun)
  # The dry run tells what the publish right after it does: the same
  # decisions, the same summary, the same lines on stderr, the same status.
  noise good.flac 3 0.3
  noise lossy.mp3 3 0.3 -b:a 128k
  noise other.ogg 3 0.3 -c:a libvorbis -q:a 3
  noise bad.flac 3 0.3
  python3 - <<'PY'
data = bytearray(open("bad.flac", "rb").read())
middle = len(data) // 3
data[middle:middle + 20000] = bytes((i * 131 + 7) & 255 for i in range(20000))
open("bad.flac", "wb").write(data)
PY
  # same CASE STATUS: a dry run, then the publish, into site.
  same() {
    "$lumora" publish p.lumora site --dry-run >dry.out 2>dry.err
    local dry=$?
    "$lumora" publish p.lumora site >pub.out 2>pub.err
    local published=$?
    [ $dry -eq "$2" ] && [ $published -eq "$2" ] ||
      fail "$1: the dry run exited $dry, the publish $published, expected $2: $(cat dry.err pub.err)"
    local told done
    told=$(sed -n 's/^dry run: would publish \(.*\); nothing was written$/published \1/p' dry.out)
    done=$(grep '^published ' pub.out)
    [ -n "$told" ] && [ "$told" = "$done" ] || fail "$1: the dry run said '$told', the publish '$done'"
    told=$(sed -n 's/^web versions: \([0-9]*\) to make,/web versions: \1 made,/p' dry.out)
    done=$(grep '^web versions: ' pub.out)
    [ "$told" = "$done" ] || fail "$1: the dry run said '$told', the publish '$done'"
    cmp -s dry.err pub.err || fail "$1: the dry run warned '$(cat dry.err)', the publish '$(cat pub.err)'"
  }
  new_project good.flac lossy.mp3 other.ogg bad.flac
  same "a fresh site" 1
  has pub.out "published 1 player and 4 local files to"
  has pub.out "web versions: 2 made, 0 from the cache; 1 lossless, 1 not playable in every browser"
  has pub.err "media of track 4 of lumora1 has no web version: its file $work/bad.flac: it does not decode"
  same "an unchanged site" 1
  has pub.out "(4 unchanged)"
  noise lossy.mp3 2 0.2 -b:a 128k
  noise good.flac 2 0.2
  same "two tracks changed" 1
  has pub.out "(2 copied, 2 unchanged)"
  has pub.out "web versions: 1 made, 1 from the cache"
  "$lumora" track p.lumora remove 4 >/dev/null 2>&1
  same "without the damaged file" 0
  has pub.out "(3 unchanged)"
  # A fresh cache: the dry run writes none, so the publish encodes all.
  rm -rf xdg site
  "$lumora" publish p.lumora site --dry-run >/dev/null 2>&1
  [ ! -e xdg ] || fail "the dry run wrote to the cache: $(find xdg)"
  same "a fresh cache" 0
  has pub.out "web versions: 2 made, 0 from the cache"
  ;;
*)
  fail "unknown group $group"
  ;;
esac
finish "media $group"
