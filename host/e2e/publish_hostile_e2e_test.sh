#!/usr/bin/env bash
# End to end: `lumora publish` on crafted projects and sites, as a shared or
# hostile project would make them.
#   publish_hostile_e2e_test.sh GROUP LUMORA
# GROUP is one of: rules links names failures strays swap templates disk (disk exits 77,
# skipped, where no small file system can be mounted).
set -uo pipefail
group=$1
lumora=$2
here=$(cd "$(dirname "$0")" && pwd)
lumora_cmd=("$lumora")
# shellcheck source=host/e2e/e2e_lib.sh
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
  grep -qF '<script type="text/javascript" defer src="my music/a&amp;b/lumora.min.js"></script>' \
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
  # Bytes with no frame sync: random ones at times read as a high-rate
  # MP3, which then adds a line about its web version.
  head -c 4096 /dev/zero | tr '\0' x >big.mp3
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
strays)
  echo tone >a.mp3
  craft p.lmp tracks 'a.mp3|A|||'
  run 0 publish p.lmp site --quiet
  temporaries() { find site -name '.lumora-*' | sort; }
  # A publish ended by SIGKILL (through the test hook) while it replaces a
  # file leaves its temporary file in the site.
  bash -c 'LUMORA_TEST_HOOK=kill:site-file-written "$0" publish p.lmp site --quiet; :' \
    "$lumora" >/dev/null 2>&1
  killed=$(temporaries)
  [ -n "$killed" ] || fail "the killed publish left no temporary file"
  # Planted: what other killed publishes leave (a file in a rule folder, a
  # scratch folder), and names, kinds and owners that are not provably a
  # publish's, which stay.
  echo part >site/media/.lumora-Media1
  mkdir -m 700 site/.lumora-Scr123 && mkdir site/.lumora-Scr123/js
  echo script >site/.lumora-Scr123/js/lumora.min.js
  echo keep >keep.txt
  for name in .lumora-abc .lumora-Abc1234 .lumora-ab.def lumora-Abc123 .lumora-Abc123.mp3; do
    echo mine >"site/$name"
  done
  ln -s ../keep.txt site/.lumora-Link01
  mkdir -m 755 site/.lumora-Mine12
  kept=(.lumora-abc .lumora-Abc1234 .lumora-ab.def lumora-Abc123 .lumora-Abc123.mp3
    .lumora-Link01 .lumora-Mine12)
  if [ "$(id -u)" -eq 0 ] && id nobody >/dev/null 2>&1; then
    echo theirs >site/.lumora-Nobod1 && chown nobody site/.lumora-Nobod1
    kept+=(.lumora-Nobod1)
  fi
  # While another publish into the site is running (stopped with its own
  # temporary file in place), nothing is provably abandoned: nothing goes.
  LUMORA_TEST_HOOK=stop:site-file-written "$lumora" publish p.lmp site --quiet >/dev/null 2>&1 &
  paused=$!
  for _ in $(seq 1 200); do
    grep -q '^State:.*T' "/proc/$paused/status" 2>/dev/null && break
    sleep 0.05
  done
  grep -q '^State:.*T' "/proc/$paused/status" 2>/dev/null || fail "the publish did not stop"
  before=$(temporaries)
  run 0 publish p.lmp site --quiet
  [ "$(temporaries)" = "$before" ] || fail "a publish beside a running one removed: $(
    comm -23 <(echo "$before") <(temporaries))"
  kill -CONT "$paused"
  wait "$paused" || fail "the publish that was stopped failed after going on"
  # Alone, the next publish removes what is abandoned, and nothing else.
  run 0 publish p.lmp site --quiet
  for name in $killed site/media/.lumora-Media1 site/.lumora-Scr123; do
    [ -e "$name" ] && fail "the next publish left $name"
  done
  for name in "${kept[@]}"; do
    [ -e "site/$name" ] || [ -L "site/$name" ] || fail "the publish removed $name, not its own"
  done
  has keep.txt keep
  ;;
swap)
  # --clean removes through the folders it checked: OUTDIR's media/ swapped
  # for a link (to a folder holding a file of the same name, size and time)
  # between the check and the removal leads no removal out of OUTDIR.
  printf 'one' >a.mp3
  printf 'two' >b.wav
  craft p.lmp tracks 'a.mp3|A|||' 'b.wav|B|||'
  run 0 publish p.lmp site --quiet --media-quality original
  craft p.lmp tracks 'a.mp3|A|||'
  mkdir outside
  cp -p site/media/b.wav outside/b.wav
  LUMORA_TEST_HOOK=stop:clean-checked "$lumora" publish p.lmp site --clean --media-quality original \
    >paused.out 2>paused.err &
  paused=$!
  for _ in $(seq 1 200); do
    grep -q '^State:.*T' "/proc/$paused/status" 2>/dev/null && break
    sleep 0.05
  done
  grep -q '^State:.*T' "/proc/$paused/status" 2>/dev/null || fail "the publish did not stop"
  mv site/media site/media.checked
  ln -s ../outside site/media
  kill -CONT "$paused"
  wait "$paused" || fail "the publish --clean failed: $(cat paused.err)"
  [ -f outside/b.wav ] || fail "--clean removed outside/b.wav through a link"
  [ ! -e site/media.checked/b.wav ] || fail "--clean did not remove the file it checked"
  [ -f site/media.checked/a.mp3 ] || fail "--clean removed a file still written"
  ;;
disk)
  # A full disk is named. A small file system of its own (tmpfs in a mount
  # namespace) holds the site.
  if ! unshare -rm sh -c 'mkdir -p probe && mount -t tmpfs -o size=64k tmpfs probe' 2>/dev/null; then
    echo "skipped: cannot mount a small file system here (unshare -rm; mount -t tmpfs)"
    exit 77
  fi
  head -c 300000 /dev/zero | tr '\0' x >big.mp3
  craft p.lmp tracks 'big.mp3|Big|||'
  "$lumora" new small.lmp >/dev/null
  "$lumora" track small.lmp remove --all >/dev/null
  # The player script and its parts (written first) fit on a disk that then
  # has a page left, which the page cannot fit into, whatever size they have.
  "$lumora" publish small.lmp measured --quiet || fail "cannot publish small.lmp"
  script_pages=0
  for script in measured/js/*.js; do
    script_pages=$((script_pages + ($(stat -c %s "$script") + 4095) / 4096))
  done
  # Each row: the project, the bytes already taken on a disk of 128 KB
  # (script: all but the script's pages and one more), and how the line
  # that names the full disk starts.
  while IFS='|' read -r project taken said; do
    [ "$taken" = script ] && taken=$((131072 - (script_pages + 1) * 4096))
    unshare -rm bash -c '
      mkdir -p site && mount -t tmpfs -o size=128k tmpfs site || exit 99
      head -c "$2" /dev/zero >site/filler
      exec "$0" publish "$1" site --quiet' "$lumora" "$project" "$taken" >out 2>err
    status=$?
    [ "$status" -eq 1 ] || fail "publish $project on a full disk exited $status: $(cat err)"
    grep -F -- "$said" err | grep -qF ": No space left on device" ||
      fail "publish $project on a full disk did not name it: $(cat err)"
  done <<'ROWS'
p.lmp|0|lumora: media of track 1 of lumora1 did not arrive: it could not be copied to
small.lmp|script|lumora: cannot write
ROWS
  ;;
templates)
  # Page templates that would crash or stall the HTML parser are refused
  # with the reason, in moments, and nothing is written. Every run has 20 s.
  lumora_cmd=(timeout 20 "$lumora")
  python3 - <<'PY'
body = "<!doctype html><title>x</title>\n<body>"
with open("tables.html", "w") as f:  # 1.5 MB: the parser's free overflowed the stack
    f.write(body + "<table><tr><td>" * 100000)
with open("bold.html", "w") as f:  # the parser's time grew with the square of the depth
    f.write(body + "".join("<b id=%d>x" % i for i in range(100000)))
with open("deep.html", "w") as f:  # as deep as browsers nest, and 8 MB long
    f.write(body + "<div>" * 500 + "<p>a <em>b</em> c</p>\n" * 400000 + "</div>" * 500)
PY
  for page in tables.html bold.html; do
    run 1 publish p.lmp "site-$page" --page-template "$page"
    has err "lumora: page template $page nests elements deeper than 512 levels (line 2), where browsers stop nesting"
    [ -e "site-$page" ] && fail "a refused template $page still published"
  done
  run 0 publish p.lmp site-deep --page-template deep.html --quiet
  grep -qF 'src="js/lumora.min.js"></script>' site-deep/index.html ||
    fail "the deep but usable template was not published"
  # A page on which the parser fails an assertion of its own.
  printf '<table><svg><select><desc><select><table>' >assert.html
  run 1 publish p.lmp site-assert --page-template assert.html
  has err "lumora: page template assert.html cannot be read: the HTML parser ended by signal 6 (Aborted)"
  [ -e site-assert ] && fail "a template the parser failed on still published"
  ;;
*)
  echo "publish_hostile_e2e_test.sh: unknown group $group" >&2
  exit 2
  ;;
esac

finish "publish group $group"
