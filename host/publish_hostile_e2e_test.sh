#!/usr/bin/env bash
# End to end: `lumora publish` on crafted projects and sites, as a shared or
# hostile project would make them.
#   publish_hostile_e2e_test.sh GROUP LUMORA
# GROUP is one of: rules links names failures.
set -uo pipefail
group=$1
lumora=$2
here=$(cd "$(dirname "$0")" && pwd)
lumora_cmd=("$lumora")
# shellcheck source=host/e2e_lib.sh
source "$here/e2e_lib.sh"

craft() { python3 "$here/e2e_project.py" "$@" || fail "cannot craft $1"; }

# A project without tracks; the default rules (js, media, images).
"$lumora" new p.lmp >/dev/null
"$lumora" track p.lmp remove --all >/dev/null

# Every page reference of the players' data rows, in track order.
urls() { grep -o 'data-url="[^"]*"' "$1" | sed 's/^data-url="//; s/"$//'; }
covers() { grep -o 'data-cover="[^"]*"' "$1" | sed 's/^data-cover="//; s/"$//' | grep -v '^$'; }

case "$group" in
rules)
  # A folder must be plain relative segments, whatever way the rule enters.
  inject='a"></script><script>alert(document.domain)</script><x y="'
  for folder in "$inject" '../x' 'a/../../x' './a' 'a/.' '/abs' '\abs' 'C:/x' 'c:x' 'a//b' \
    'a\\b' $'a\tb' $'a\x7fb' "a'b" 'a<b' 'a>b' 'a#b' 'a?b' 'a%41' 'a`b'; do
    run 2 publish p.lmp site --rule "js=$folder"
    [ -e site/index.html ] && fail "--rule js=$folder published a page"
    grep -qF "rule folder" err || fail "--rule js=$folder: $(cat err)"
  done
  run 2 publish p.lmp site --rule "$(printf 'js=\xff')"
  grep -qF "not valid UTF-8" err || fail "invalid UTF-8 in --rule: $(cat err)"
  for folder in 'Audio\Lossy' 'my music/a&b' 'scripts/' ''; do
    run 0 publish p.lmp "ok" --rule "js=$folder" --quiet
  done
  grep -qF '<script type="text/javascript" src="my music/a&amp;b/lumora.min.js"></script>' \
    <("$lumora" publish p.lmp ok2 --rule 'js=my music/a&b' >/dev/null && cat ok2/index.html) ||
    fail "the head script's address is not escaped"

  # The same rules stored in a shared project file are refused and named.
  echo tone >song.mp3
  craft p.lmp tracks 'song.mp3|Song|||'
  for rule in "js|$inject" 'js|../../escaped_js' 'mp3|../../escaped_media' $'mp3|a\x01b'; do
    craft p.lmp rules 'jpg|images' "$rule"
    mkdir -p deep/er
    run 1 publish p.lmp deep/er/out
    grep -qF "publish rule '${rule:0:5}" err || fail "stored rule $rule not named: $(cat err)"
    [ -e deep/er/out/index.html ] && fail "stored rule $rule published a page"
    [ -n "$(find . -name 'escaped*')" ] && fail "stored rule $rule wrote outside OUTDIR"
  done
  ;;
links)
  echo tone >a.mp3
  printf 'png' >c.png
  craft p.lmp tracks 'a.mp3|A||c.png|'
  mkdir -p site/js site/media outside
  for v in victim.js victim.html victim.mp3 victim.png; do echo "keep me" >"$v"; done
  ln -s ../../victim.js site/js/lumora.min.js
  ln -s ../victim.html site/index.html.tmp
  ln -s ../../victim.mp3 site/media/a.mp3
  mkdir site/images && ln victim.png site/images/c.png
  run 0 publish p.lmp site --quiet
  for v in victim.js victim.html victim.mp3 victim.png; do
    [ "$(cat "$v")" = "keep me" ] || fail "publish wrote through a link into $v"
  done
  [ -f site/js/lumora.min.js ] && [ ! -L site/js/lumora.min.js ] || fail "script still a link"
  [ ! -L site/media/a.mp3 ] && cmp -s a.mp3 site/media/a.mp3 || fail "media still a link"
  # A folder that is a link: inside OUTDIR it is followed, leading out refused.
  rm -rf site/media && mkdir site/real && ln -s real site/media
  run 0 publish p.lmp site --quiet
  cmp -s a.mp3 site/real/a.mp3 || fail "a link inside OUTDIR was not followed"
  rm -rf site/images && ln -s ../outside site/images
  run 1 publish p.lmp site
  grep -qF "images" err || fail "the refused link is not named: $(cat err)"
  [ -z "$(ls -A outside)" ] || fail "publish wrote through a link leading outside OUTDIR"
  ;;
names)
  mkdir -p s1 s2 s3 c r
  echo one >s1/song.mp3
  echo two >s2/song.mp3
  echo three >s3/song-2.mp3
  printf 'png' >c/cover.png
  for n in 'hash#1.wav' 'q?x.wav' 'pct%41.wav' 'a&b.wav' 'Tone One.ogg'; do echo "$n" >"r/$n"; done
  echo '<p>mine</p>' >r/index.html
  echo 'p {}' >r/style.css
  echo 'mine' >r/lumora.min.js
  craft p.lmp tracks "$work/s1/song.mp3|1||c/cover.png|" "s2/song.mp3|2||c/../c/cover.png|" \
    "s3/song-2.mp3|3||$work/c/cover.png|" 'r/hash#1.wav|4|||' 'r/q?x.wav|5|||' \
    'r/pct%41.wav|6|||' 'r/a&b.wav|7|||' 'r/Tone One.ogg|8||r/index.html|' \
    'r/style.css|9||r/lumora.min.js|' 'https://x.example/a%20b.mp3?q=1#t=1|10|||'
  run 0 publish p.lmp site
  has_summary() { grep -qF "published 1 player and $1 local files" out || fail "summary: $(cat out)"; }
  has_summary 12
  expected='media/song.mp3
media/song-3.mp3
media/song-2.mp3
media/hash%231.wav
media/q%3Fx.wav
media/pct%2541.wav
media/a&amp;b.wav
media/Tone One.ogg
style-2.css
https://x.example/a%20b.mp3?q=1#t=1'
  [ "$(urls site/index.html)" = "$expected" ] || fail "media references: $(urls site/index.html)"
  expected='images/cover.png
images/cover.png
images/cover.png
index-2.html
js/lumora.min-2.js'
  [ "$(covers site/index.html)" = "$expected" ] || fail "cover references: $(covers site/index.html)"
  while read -r source published; do
    cmp -s "$source" "site/$published" || fail "$published is not a copy of $source"
  done <<'LIST'
s1/song.mp3 media/song.mp3
s2/song.mp3 media/song-3.mp3
s3/song-2.mp3 media/song-2.mp3
c/cover.png images/cover.png
r/hash#1.wav media/hash#1.wav
r/q?x.wav media/q?x.wav
r/pct%41.wav media/pct%41.wav
r/index.html index-2.html
r/style.css style-2.css
r/lumora.min.js js/lumora.min-2.js
LIST
  [ "$(ls site/images)" = "cover.png" ] || fail "one cover copied more than once: $(ls site/images)"
  grep -qF '<p>mine</p>' site/index.html && fail "the page is the local index.html"
  grep -qF "window.lumora" site/js/lumora.min.js || fail "the player script was replaced"
  ;;
failures)
  head -c 4096 /dev/urandom >big.mp3
  craft p.lmp tracks 'big.mp3|Big|||'
  leftovers() { find site -name '*tmp*' -o -name '.*' | grep -v '^site$'; }
  # A write that fails half-way (a file size limit) leaves no temporary file.
  (
    trap '' XFSZ
    ulimit -f 2
    "$lumora" publish p.lmp site --quiet >/dev/null 2>err
  ) && fail "publish under a file size limit succeeded"
  [ -z "$(leftovers)" ] || fail "a failed publish left $(leftovers)"
  rm -rf site
  mkdir -p site/index.html
  run 1 publish p.lmp site --quiet
  [ -z "$(leftovers)" ] || fail "a failed publish left $(leftovers)"
  ;;
*)
  echo "publish_hostile_e2e_test.sh: unknown group $group" >&2
  exit 2
  ;;
esac

finish "publish group $group"
