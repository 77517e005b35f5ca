#!/usr/bin/env bash
# Publishes a page with the default object plus local tracks and checks it
# with the Nu HTML Checker.
#   page_check_test.sh BIN_FOLDER WORK_FOLDER SOURCE_ROOT html|css
set -euo pipefail
bin=$1
work=$2
source_root=$3
mode=$4
vnu=$source_root/node_modules/vnu-jar/build/dist/vnu.jar
if ! command -v java >/dev/null || [ ! -f "$vnu" ]; then
  echo "SKIP: needs java and $vnu (run ./run setup)"
  exit 77
fi
mkdir -p "$work"
cd "$work"
# The folder goes when the test passes and stays, named, when it fails.
trap 'status=$?; if [ "$status" -eq 0 ]; then rm -rf "$work"; else echo "kept the test folder $work" >&2; fi' EXIT
out=$work/$mode
rm -rf "$out" src
mkdir -p src
sox -q -n -r 44100 -c 1 "src/Tone & Co.ogg" synth 1 sine 440
printf '<svg xmlns="http://www.w3.org/2000/svg"/>' > src/cover.svg
"$bin/lumora" new p.lumora --force >/dev/null
# The five sample tracks stay; two local ones join them.
"$bin/lumora" track p.lumora add --media "$work/src/Tone & Co.ogg" --title '"Quoted" <b>' \
  --cover "$work/src/cover.svg" --genre 'Rock & Roll' >/dev/null
"$bin/lumora" track p.lumora add --media "$work/src/Tone & Co.ogg" --genre '' >/dev/null
"$bin/lumora" publish p.lumora "$out" --quiet
if [ "$mode" = css ]; then
  # The checker's CSS grammar predates @property, which every engine the
  # player supports reads; the rules inside it are still checked.
  java -jar "$vnu" --errors-only --filterpattern '.*Unrecognized at-rule .@property.*' \
    --css "$out/style.css"
else
  # The page carries the players' rules in a style element, checked by the
  # same grammar.
  java -jar "$vnu" --errors-only --filterpattern '.*Unrecognized at-rule .@property.*' \
    "$out/index.html"
fi
echo "page check ($mode): no errors"
