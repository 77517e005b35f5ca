#!/usr/bin/env bash
# The demo: a project with five generated tracks and covers, published into
# demo-site/ and served on http://127.0.0.1:8000/ until interrupted.
#
#   tools/demo.sh BIN_FOLDER [--no-serve] [--port N]
#
# BIN_FOLDER holds the built lumora and Lumora.cvx64 (./run demo passes it).
set -euo pipefail

usage() { echo "usage: tools/demo.sh BIN_FOLDER [--no-serve] [--port N]" >&2; }
[ $# -ge 1 ] || { usage; exit 2; }
bin=$(cd "$1" && pwd)
shift
serve=1
port=8000
while [ $# -gt 0 ]; do
  case "$1" in
    --no-serve) serve=0 ;;
    --port) [ $# -ge 2 ] || { usage; exit 2; }; port=$2; shift ;;
    -h|--help) usage; echo "Builds the demo project, publishes it into demo-site/ and serves it." >&2; exit 0 ;;
    *) echo "demo: unknown argument '$1'" >&2; usage; exit 2 ;;
  esac
  shift
done

root=$(cd "$(dirname "$0")/.." && pwd)
if [ "$serve" -eq 1 ]; then
  command -v node >/dev/null || { echo "demo: node is missing (run ./run setup)" >&2; exit 1; }
  # A port in use is told now, before the demo is made, not after.
  node "$root/tools/serve.mjs" --check --port "$port" || exit 1
fi
# The generated sources and the project; demo-project/ is not committed.
work=$root/demo-project
site=$root/demo-site
lumora=$bin/lumora
command -v sox >/dev/null || { echo "demo: sox is missing (run ./run setup)" >&2; exit 1; }
rm -rf "$work/audio" "$work/art" "$work/notes"
mkdir -p "$work/audio" "$work/art" "$work/notes"

# One piece: a phrase of notes in one voice over a low drone, repeated and cut
# to its length, with fades at both ends.
#   piece FILE SECONDS NOTE_SECONDS VOICE DRONE NOTE...
piece() {
  local file=$1 seconds=$2 step=$3 voice=$4 drone=$5
  shift 5
  local notes=() i=0
  for note in "$@"; do
    local n=$work/notes/$i.wav
    sox -q -n -r 44100 -c 2 "$n" synth "$step" "$voice" "$note" fade q 0.01 "$step" 0.08 gain -9
    notes+=("$n")
    i=$((i + 1))
  done
  sox -q "${notes[@]}" "$work/notes/phrase.wav"
  local phrase repeats
  phrase=$(soxi -D "$work/notes/phrase.wav")
  repeats=$(awk -v s="$seconds" -v p="$phrase" 'BEGIN { print int(s / p) + 1 }')
  sox -q "$work/notes/phrase.wav" "$work/notes/long.wav" repeat "$repeats" trim 0 "$seconds"
  sox -q -n -r 44100 -c 2 "$work/notes/drone.wav" synth "$seconds" sine "$drone" gain -20
  sox -q -m "$work/notes/long.wav" "$work/notes/drone.wav" -C 4 "$file" \
    fade t 0.3 "$seconds" 1.2 norm -3
  rm -f "$work"/notes/*.wav
}

# A cover: a two-colour gradient with rings and the track's initials.
cover() {
  local file=$1 from=$2 to=$3 initials=$4
  cat >"$file" <<SVG
<svg xmlns="http://www.w3.org/2000/svg" width="512" height="512" viewBox="0 0 512 512">
  <defs>
    <linearGradient id="g" x1="0" y1="0" x2="1" y2="1">
      <stop offset="0" stop-color="$from"/>
      <stop offset="1" stop-color="$to"/>
    </linearGradient>
  </defs>
  <rect width="512" height="512" fill="url(#g)"/>
  <circle cx="256" cy="256" r="200" fill="none" stroke="#ffffff" stroke-opacity=".25" stroke-width="10"/>
  <circle cx="256" cy="256" r="140" fill="none" stroke="#ffffff" stroke-opacity=".18" stroke-width="6"/>
  <text x="256" y="300" font-family="sans-serif" font-size="132" font-weight="700"
        text-anchor="middle" fill="#ffffff" fill-opacity=".9">$initials</text>
</svg>
SVG
}

echo "demo: generating five tracks with sox" >&2
piece "$work/audio/Night Drive.ogg" 24 0.30 pluck 55 A3 C4 E4 A4 G4 E4 C4 E4
piece "$work/audio/Deep Focus.ogg" 58 0.60 sine 65.41 C4 G4 E4 G4 D4 G4 E4 C5
piece "$work/audio/Slow Tide.ogg" 41 0.45 triangle 73.42 D4 F4 A4 F4 C4 E4 G4 E4
piece "$work/audio/Midnight Echo.ogg" 6 0.25 pluck 49 G3 D4 G4 A4 B4 A4 G4 D4
piece "$work/audio/Rock and Roll Jam.ogg" 13 0.18 square 82.41 E3 E3 G3 A3 E3 E3 D3 B2
cover "$work/art/night-drive.svg" "#1e1b4b" "#7c3aed" "ND"
cover "$work/art/deep-focus.svg" "#0c4a6e" "#38bdf8" "DF"
cover "$work/art/slow-tide.svg" "#064e3b" "#34d399" "ST"
cover "$work/art/midnight-echo.svg" "#111827" "#f472b6" "ME"
cover "$work/art/rock-and-roll.svg" "#7f1d1d" "#fb923c" "R&amp;R"

project=$work/demo.lumora
"$lumora" new "$project" --force >/dev/null
"$lumora" track "$project" remove --all >/dev/null
"$lumora" page "$project" --description "The player is docked to the bottom of the window. \
Open the queue with its playlist button, filter it by mood and pick a track." >/dev/null
# Moods exercise the chips: a genre repeated in another case, an empty genre
# (read as Chill) and one that needs escaping.
add() {
  "$lumora" track "$project" add --media "$work/audio/$1" --title "$2" --artist "$3" \
    --cover "$work/art/$4" --genre "$5" >/dev/null
}
add "Night Drive.ogg" "Night Drive" "Nova Lanes" night-drive.svg "Night"
add "Deep Focus.ogg" "Deep Focus" "Juniper Hale" deep-focus.svg "Focus"
add "Slow Tide.ogg" "Slow Tide" "The Velvet Orchard" slow-tide.svg ""
add "Midnight Echo.ogg" "Midnight Echo" "Marlow Reyes" midnight-echo.svg "night"
add "Rock and Roll Jam.ogg" "Rock & Roll Jam" "Sable & Finch" rock-and-roll.svg "Rock & Roll"

rmdir "$work/notes"
echo "demo: made the project demo-project/demo.lumora: 5 tracks from demo-project/audio/, covers from demo-project/art/" >&2

rm -rf "$site"
"$lumora" publish "$project" "$site"
# The design-view mock-up of the same object, as the builder would draw it.
"$lumora" preview "$project" "$work/preview.png"
"$lumora" preview "$project" "$work/preview-compact.png" --size 280x120
echo "demo: drew the design-view mock-up into demo-project/preview.png (800x120) and demo-project/preview-compact.png (280x120)" >&2
# The player's volume icon as the published page draws it.
"$lumora" icon volume-up --svg "$work/volume-up.svg"
echo "demo: wrote the player's volume icon as demo-project/volume-up.svg" >&2
echo "demo: the manual is $bin/Lumora.pdf" >&2
echo "demo: the man page is $bin/lumora.1 (read it with: man -l $bin/lumora.1)" >&2
echo "demo: the programs are in ${bin#"$root"/}/ (lumora, Lumora.cvx64); 'lumora help' lists the commands" >&2
if [ "$serve" -eq 0 ]; then
  exit 0
fi
# The server prints the address to open once it listens there; should the
# port have been taken since the check, it says so instead.
exec node "$root/tools/serve.mjs" --port "$port" "$site"
