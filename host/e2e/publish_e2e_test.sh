#!/usr/bin/env bash
# End to end: the built lumora publishes a project into a temporary folder.
#   publish_e2e_test.sh BIN_FOLDER WORK_FOLDER
set -euo pipefail
bin=$1
work=$2
lumora=$bin/lumora
rm -rf "$work"
mkdir -p "$work/src"
cd "$work"
# The folder goes when the test passes and stays, named, when it fails.
trap 'status=$?; if [ "$status" -eq 0 ]; then rm -rf "$work"; else echo "kept the test folder $work" >&2; fi' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# An MP3, which every browser plays, is copied as it is.
ffmpeg -v error -f lavfi -i sine=f=440:d=1 -c:a libmp3lame -b:a 128k "src/Tone One.mp3"
printf '<svg xmlns="http://www.w3.org/2000/svg"/>' > src/Cover.SVG
"$lumora" new p.lumora >/dev/null
"$lumora" track p.lumora remove --all >/dev/null
"$lumora" track p.lumora add --media "$work/src/Tone One.mp3" --title 'A "quoted" <title>' \
  --cover "$work/src/Cover.SVG" --genre 'Rock & Roll' >/dev/null
"$lumora" track p.lumora add --media "$work/src/gone.ogg" --title Gone >/dev/null
"$lumora" track p.lumora add --media "https://x.example/a.mp3?a=1&b=2" --genre Focus >/dev/null

# Rules: the project's, with mp3 overridden into a nested mixed-case folder.
"$lumora" publish p.lumora out --rule 'mp3=Audio\Lossy' --allow-missing >stdout.txt 2>stderr.txt ||
  fail "publish failed: $(cat stderr.txt)"
grep -q '^lumora: warning: media of track 2 of lumora1 did not arrive: ' stderr.txt ||
  fail "no warning for the missing track: $(cat stderr.txt)"
[ "$(grep -c warning stderr.txt)" -eq 1 ] || fail "unexpected warnings: $(cat stderr.txt)"
expected='.lumora.manifest
audio/lossy/Tone One.mp3
images/Cover.SVG
index.html
js/lumora-late.min.js
js/lumora-lengths.min.js
js/lumora-visual.min.js
js/lumora.min.js
playlist.m3u8
style.css'
actual=$(cd out && find . -type f | sed 's|^\./||' | LC_ALL=C sort)
[ "$actual" = "$expected" ] || fail "published files:
$actual"
cmp -s "src/Tone One.mp3" "out/audio/lossy/Tone One.mp3" || fail "media copy differs"

page=out/index.html
head -n 1 "$page" | grep -qx '<!DOCTYPE html>' || fail "no doctype"
grep -qF '$ID$' "$page" out/style.css && fail "a placeholder was left in the page"
grep -qF '<div id="lumora1">' "$page" || fail "no player root"
grep -qF "lumora('#lumora1');" "$page" || fail "no start-up call"
grep -qF 'data-url="audio\lossy/Tone One.mp3"' "$page" || fail "media reference"
grep -qF 'data-title="A &quot;quoted&quot; &lt;title&gt;"' "$page" || fail "title escaping"
grep -qF 'data-url="https://x.example/a.mp3?a=1&amp;b=2"' "$page" || fail "URL reference"
grep -qF 'data-mood="rock &amp; roll"' "$page" || fail "mood chip"
# The eight icons of the settings and the compact dock's toggle.
[ "$(grep -o '<path d="M' "$page" | wc -l)" -eq 9 ] || fail "nine icons with outlines"
grep -qF '@media (max-width: 768px) {' out/style.css || fail "breakpoint 768"
grep -qF '@media (max-width: 480px) {' out/style.css || fail "breakpoint 480"
[ "$(grep -n '@media (max-width: 768px) {' out/style.css | head -1 | cut -d: -f1)" -lt \
  "$(grep -n '@media (max-width: 480px) {' out/style.css | head -1 | cut -d: -f1)" ] ||
  fail "narrower breakpoint must come later"

# Publishing again gives the same files, byte for byte (the manifest, which
# is no file of the site, records the times of the page files written anew).
snapshot() { (cd out && find . -type f ! -name .lumora.manifest -exec sha256sum {} + | LC_ALL=C sort); }
before=$(snapshot)
"$lumora" publish p.lumora out --rule 'mp3=Audio\Lossy' --allow-missing --quiet 2>/dev/null
[ "$before" = "$(snapshot)" ] || fail "second publish differs"

# A text colour that would not read on the glass is published, with a
# warning that names both colours and the ratio.
"$lumora" set p.lumora accentColor=#303040 >/dev/null 2>&1
"$lumora" publish p.lumora out3 --allow-missing >/dev/null 2>stderr3.txt || fail "publish with a dark accent"
grep -qxF 'lumora: warning: lumora1: accentColor #303040 reads 1.02:1 on the glass #2D2F3B (glassColor #161826), below 4.5:1' stderr3.txt ||
  fail "no contrast warning: $(cat stderr3.txt)"
"$lumora" set p.lumora accentColor=#7DD3FC >/dev/null

# A glass thinner than the texts need is published at the least opacity at
# which they read, and the publish says so; a thicker one as it is stored.
for case in "60 0.83 0.98 raised" "230 0.90 1.00 kept"; do
  read -r opacity bar drawer what <<<"$case"
  "$lumora" set p.lumora glassOpacity="$opacity" >/dev/null 2>&1
  "$lumora" publish p.lumora "out-$opacity" --allow-missing >/dev/null 2>"stderr-$opacity.txt" ||
    fail "publish with glassOpacity $opacity"
  grep -qF -- "  --glass: rgba(22,24,38,$bar);" "out-$opacity/style.css" ||
    fail "glassOpacity $opacity: $(grep -- '--glass' "out-$opacity/style.css")"
  grep -qF -- "  --glass-strong: rgba(22,24,38,$drawer);" "out-$opacity/style.css" ||
    fail "glassOpacity $opacity: $(grep -- '--glass-strong' "out-$opacity/style.css")"
  note='lumora: note: lumora1: glassOpacity 60 is raised to 211 so that mutedColor stays readable on a light page'
  if [ "$what" = raised ]; then
    grep -qxF "$note" "stderr-$opacity.txt" || fail "no note of the raised glass: $(cat "stderr-$opacity.txt")"
  else
    grep -qF 'lumora: note:' "stderr-$opacity.txt" && fail "a note for a glass kept: $(cat "stderr-$opacity.txt")"
  fi
done
"$lumora" set p.lumora glassOpacity=173 >/dev/null 2>&1

# Usage errors and bad input.
set +e
"$lumora" publish p.lumora >/dev/null 2>&1; [ $? -eq 2 ] || fail "missing OUTDIR must be a usage error"
"$lumora" publish p.lumora out --rule nonsense >/dev/null 2>&1; [ $? -eq 2 ] || fail "bad --rule"
"$lumora" publish p.lumora out2 --font-awesome-folder "$work/none" >/dev/null 2>nofont.txt
[ $? -eq 1 ] || fail "a missing --font-awesome-folder must be refused"
# (besides the note that the default glass is published thicker)
[ "$(grep -vc '^lumora: note: ' nofont.txt)" -eq 1 ] || fail "a refused font folder must say so in one line"
[ ! -e out2/index.html ] || fail "a refused publish must write no page"
"$lumora" publish missing.lumora out >/dev/null 2>&1; [ $? -eq 1 ] || fail "missing project"
# Read whole: grep -q would stop at the first line and the help would end
# on a closed pipe.
"$lumora" publish --help >help.txt
grep -q '^usage: lumora publish' help.txt || fail "help"
set -e
echo "publish end to end: ok"
