#!/usr/bin/env bash
# End to end: `lumora publish` as a user runs it on a site of their own.
#   publish_site_e2e_test.sh GROUP LUMORA
# GROUP is one of: paths template template_html template_encodings unchanged dryrun clean.
set -uo pipefail
group=$1
lumora=$2
here=$(cd "$(dirname "$0")" && pwd)
lumora_cmd=("$lumora")
# shellcheck source=host/e2e_lib.sh
source "$here/e2e_lib.sh"

# A project of local files next to it, referred to by relative paths.
mkdir -p proj/music
printf 'one' >proj/music/a.ogg
printf 'two' >proj/music/b.ogg
printf 'png' >proj/music/c.png
"$lumora" new proj/p.lmp >/dev/null
"$lumora" track proj/p.lmp remove --all >/dev/null
"$lumora" track proj/p.lmp add --media music/a.ogg --cover music/c.png >/dev/null 2>&1
"$lumora" track proj/p.lmp add --media music/b.ogg --cover music/c.png >/dev/null 2>&1

case "$group" in
paths)
  # From another folder, the paths still mean the project's folder.
  mkdir elsewhere
  cd elsewhere || exit 1
  run 0 publish ../proj/p.lmp site
  has out "published 1 player and 3 local files to $work/elsewhere/site/index.html"
  cmp -s ../proj/music/a.ogg site/media/a.ogg || fail "relative media did not arrive"
  cmp -s ../proj/music/c.png site/images/c.png || fail "relative cover did not arrive"
  # Missing files: all else is written, each missing one named, status 1.
  "$lumora" track ../proj/p.lmp add --media music/gone.ogg >/dev/null 2>&1
  "$lumora" track ../proj/p.lmp add --media /nowhere/lost.ogg >/dev/null 2>&1
  rm -rf site
  "$lumora" publish ../proj/p.lmp site >out 2>err
  [ $? -eq 1 ] || fail "publish with missing files must exit 1"
  expected="lumora: media of track 3 of lumora1 did not arrive: its file $work/proj/music/gone.ogg does not exist
lumora: media of track 4 of lumora1 did not arrive: its file /nowhere/lost.ogg does not exist"
  [ "$(grep -v '^lumora: note: ' err)" = "$expected" ] || fail "missing files reported as: $(cat err)"
  has out "published 1 player and 3 local files to $work/elsewhere/site/index.html (incomplete)"
  [ -f site/index.html ] && [ -f site/media/b.ogg ] || fail "publish stopped at a missing file"
  run 0 publish ../proj/p.lmp site --allow-missing --quiet
  [ "$(grep -c '^lumora: warning: media of track [34] of lumora1 did not arrive' err)" -eq 2 ] ||
    fail "--allow-missing must still warn: $(cat err)"
  # An OUTDIR that cannot be a folder is refused with the reason.
  : >taken
  run 1 publish ../proj/p.lmp taken
  has err "cannot create folder taken: a file of that name is in the way"
  ;;
template)
  cat >t.html <<'HTML'
<!doctype html>
<html><HEAD><title>Mine</title></HEAD>
<body><h1>Mine</h1>
<!-- lumora:lumora1 -->
<footer>end</footer>
</BODY></html>
HTML
  run 0 publish proj/p.lmp site --page-template t.html --quiet
  page=site/index.html
  lines() { grep -n -F -- "$1" "$page" | head -1 | cut -d: -f1; }
  # The players' rules stand in the page's head, so that the page's own
  # content waits for no stylesheet of theirs; style.css is still written.
  grep -qF '<link rel="stylesheet"' "$page" && fail "the template page links a stylesheet"
  [ -n "$(lines '<style>')" ] && [ "$(lines '<style>')" -lt "$(lines '</HEAD>')" ] ||
    fail "the players' rules are not in the head"
  cmp -s <(sed -n '/<style>$/,/^<\/style>$/p' "$page" | sed '1d;$d') site/style.css ||
    fail "the page's rules are not the stylesheet's"
  [ "$(lines "lumora('#lumora1');")" -lt "$(lines '</HEAD>')" ] || fail "the start-up is not in the head"
  [ "$(lines '<h1>Mine</h1>')" -lt "$(lines '<div id="lumora1">')" ] &&
    [ "$(lines '<div id="lumora1">')" -lt "$(lines '<footer>end</footer>')" ] ||
    fail "the player is not where its comment stood"
  grep -qF '<!-- lumora:' "$page" && fail "the comment was left in the page"
  grep -qF '<title>Mine</title>' "$page" || fail "the template's own head was lost"
  # A style.css of the user's site is theirs: a page of their own needs
  # none of the players', so it is left, and said so, where lumora did not
  # write it; one it wrote is written again.
  mkdir mine && echo 'body { color: green; }' >mine/style.css && cp mine/style.css own.css
  run 0 publish proj/p.lmp mine --page-template t.html --dry-run
  grep -qF 'style.css' out && fail "a dry run would write the user's style.css: $(cat out)"
  for pass in first again; do
    run 0 publish proj/p.lmp mine --page-template t.html --quiet
    cmp -s own.css mine/style.css || fail "the user's style.css was replaced ($pass publish)"
    has err "lumora: warning: left $work/mine/style.css as it is: lumora did not write it"
  done
  grep -qF '#lumora1' mine/index.html || fail "the page lost the players' rules"
  run 0 publish proj/p.lmp site --page-template t.html --quiet
  [ ! -s err ] && grep -qF '#lumora1' site/style.css ||
    fail "the style.css an earlier publish wrote was not written again: $(cat err)"
  # Without a comment the player goes before </body>; without </head> or
  # </body> the template is refused before anything is written.
  sed '/lumora:lumora1/d' t.html >plain.html
  run 0 publish proj/p.lmp site2 --page-template plain.html --quiet
  [ "$(grep -n '<div id="lumora1">' site2/index.html | cut -d: -f1)" -gt \
    "$(grep -n '<footer>end</footer>' site2/index.html | cut -d: -f1)" ] ||
    fail "a player without a comment is not at the end of the body"
  # Without </head> the head ends where the body starts; without </body>
  # the body ends before </html>.
  sed 's|</HEAD>||' t.html >nohead.html
  sed 's|</BODY>||' plain.html >nobody.html
  run 0 publish proj/p.lmp site3 --page-template nohead.html --quiet
  page=site3/index.html
  [ "$(lines "lumora('#lumora1');")" -lt "$(lines '<body><h1>Mine</h1>')" ] ||
    fail "without </head> the scripts are not before the body"
  run 0 publish proj/p.lmp site4 --page-template nobody.html --quiet
  page=site4/index.html
  [ "$(lines '<footer>end</footer>')" -lt "$(lines '<div id="lumora1">')" ] &&
    [ "$(lines '<div id="lumora1">')" -lt "$(lines '</html>')" ] ||
    fail "without </body> the player is not before </html>"
  # A template without a body, or none at all, is refused before anything
  # is written.
  printf '<html><head></head><frameset></frameset></html>\n' >frames.html
  for bad in frames.html:'page template frames.html has no body' missing.html:'does not exist'; do
    run 1 publish proj/p.lmp site5 --page-template "${bad%%:*}"
    has err "${bad#*:}"
    [ -e site5 ] && fail "a refused template still published into site5"
  done
  ;;
template_html)
  # The template is read as a browser reads it: a marker or a tag in a
  # comment, an attribute value or a script is text, not a place.
  python3 "$here/e2e_project.py" proj/p.lmp proj/two.lmp objects=2 || fail "cannot craft two.lmp"
  page=site/index.html
  lines() { grep -n -F -- "$1" "$page" | head -1 | cut -d: -f1; }
  times() { grep -o -F -- "$1" "$page" | wc -l; }
  cat >t.html <<'HTML'
<!doctype html>
<html><head><title>Mine</title>
<script>var marker = "<!-- lumora:lumora1 -->", end = "</head>";</script>
</head >
<body>
<!-- the old place: <!-- lumora:lumora2 --> -->
<p title="<!-- lumora:lumora1 -->">text</p>
<!-- lumora:lumora2 -->
<footer>end</footer>
</body>
</html>
HTML
  run 0 publish proj/two.lmp site --page-template t.html --quiet
  [ -s err ] && fail "publishing into t.html said: $(cat err)"
  for kept in '<script>var marker = "<!-- lumora:lumora1 -->", end = "</head>";</script>' \
    '<!-- the old place: <!-- lumora:lumora2 --> -->' '<p title="<!-- lumora:lumora1 -->">text</p>'; do
    grep -qxF -- "$kept" "$page" || fail "the template's line was changed: $kept"
  done
  for id in lumora1 lumora2; do
    [ "$(times "<div id=\"$id\">")" -eq 1 ] || fail "$id is not in the page once"
    [ "$(times "lumora('#$id');")" -eq 1 ] || fail "$id is not started once"
  done
  [ "$(lines 'var marker')" -lt "$(lines '<style>')" ] &&
    [ "$(lines "lumora('#lumora2');")" -lt "$(lines '</head >')" ] ||
    fail "the stylesheet and the scripts are not before </head >"
  [ "$(lines 'the old place')" -lt "$(lines '<div id="lumora2">')" ] &&
    [ "$(lines '<div id="lumora2">')" -lt "$(lines '<footer>end</footer>')" ] ||
    fail "lumora2 is not where its marker stood"
  [ "$(lines '<footer>end</footer>')" -lt "$(lines '<div id="lumora1">')" ] &&
    [ "$(lines '<div id="lumora1">')" -lt "$(lines '</body>')" ] ||
    fail "lumora1, without a marker, is not at the end of the body"
  # A page this project published, fed back, would get every player twice.
  cp "$page" published.html
  run 1 publish proj/two.lmp site --page-template site/index.html
  has err "lumora: page template site/index.html already has an element with the id lumora1 of a player"
  cmp -s "$page" published.html || fail "a refused template changed the page"
  run 0 publish proj/two.lmp own --quiet
  run 1 publish proj/two.lmp own --page-template own/index.html
  has err "lumora: page template own/index.html already has an element with the id lumora1 of a player"
  # A marker twice is refused before anything is written; one for no player
  # is left as it is, with a warning.
  printf '<head></head><body><!-- lumora:lumora1 -->\n<!-- lumora:lumora1 --></body>\n' >twice.html
  run 1 publish proj/two.lmp site2 --page-template twice.html
  has err "lumora: page template twice.html has <!-- lumora:lumora1 --> twice"
  [ -e site2 ] && fail "a template with a marker twice still published into site2"
  printf '<head></head><body><!-- lumora:lumora3 --></body>\n' >other.html
  run 0 publish proj/two.lmp site3 --page-template other.html --quiet
  has err "lumora: warning: page template other.html has <!-- lumora:lumora3 --> but the project has no player lumora3"
  grep -qF '<!-- lumora:lumora3 -->' site3/index.html || fail "the marker of no player was removed"
  # CR LF templates get CR LF lines.
  printf '<!doctype html>\r\n<html><head>\r\n<title>Mine</title>\r\n</head>\r\n<body>\r\n<!-- lumora:lumora2 -->\r\n</body>\r\n</html>\r\n' >crlf.html
  run 0 publish proj/two.lmp site4 --page-template crlf.html --quiet
  [ "$(grep -c $'\r$' site4/index.html)" -eq "$(wc -l <site4/index.html)" ] ||
    fail "a CR LF template got lines without CR: $(grep -n -v $'\r$' site4/index.html | head -3)"
  ;;
template_encodings)
  # A template in another encoding is read as a browser reads it (a byte
  # order mark, else its <meta charset>, else UTF-8 or windows-1252) and
  # published in UTF-8 that says so, its text and the players' intact.
  "$lumora" track proj/p.lmp add --media music/a.ogg --title 'Nachtfahrt über 日本' >/dev/null 2>&1
  python3 - <<'PY'
page = ('<!doctype html>\n<html><head>{meta}<title>Café, señor</title></head>\n'
        '<body><h1>Grüße — {more}</h1>\n<!-- lumora:lumora1 -->\n</body></html>\n')
def write(name, data):
    open(name, 'wb').write(data)
write('le.html', b'\xff\xfe' + page.format(meta='', more='日本').encode('utf-16-le'))
write('be.html', b'\xfe\xff' + page.format(meta='<meta charset="utf-16">',
                                          more='日本').encode('utf-16-be'))
write('w1252.html', page.format(meta='<meta charset="windows-1252">', more='€').encode('cp1252'))
write('sniffed.html', page.format(meta='', more='€').encode('cp1252'))
write('latin1.html', page.format(more='à',
      meta='<meta http-equiv="Content-Type" content="text/html; charset=ISO-8859-1">').encode('cp1252'))
write('w1251.html', page.format(meta="<meta charset='windows-1251'>",
                                more='Привет').replace('é', 'e').replace('ñ', 'n')
      .replace('ü', 'u').replace('ß', 'ss').encode('cp1251'))
write('kr.html', b'<meta charset="iso-2022-kr"><body>x</body>')
PY
  # The page as a browser reads it: no byte order mark, one declaration in
  # its first 1024 bytes that says utf-8, and UTF-8 throughout.
  check() {
    python3 - "$1" "$2" <<'PY' || fail "$1: $(cat check.err)"
import re, sys
data = open(sys.argv[1], 'rb').read()
def fail(why):
    open('check.err', 'w').write(why)
    sys.exit(1)
if data[:3] == b'\xef\xbb\xbf' or data[:2] in (b'\xff\xfe', b'\xfe\xff'):
    fail('starts with a byte order mark')
declared = re.findall(rb'charset=["\']?([-\w]+)', data[:1024], re.I)
if [d.lower() for d in declared] != [b'utf-8']:
    fail('declares %r in its first 1024 bytes' % declared)
if len(re.findall(rb'charset=', data, re.I)) != 1:
    fail('declares its encoding more than once')
try:
    text = data.decode('utf-8')
except UnicodeDecodeError as e:
    fail('is not UTF-8: %s' % e)
for kept in sys.argv[2].split('|') + ['Nachtfahrt über 日本']:
    if kept not in text:
        fail('lost the text %s' % kept)
if '\ufeff' in text or '\ufffd' in text:
    fail('holds a stray mark or a replacement character')
if text.index('<div id="lumora1"') < text.index('— '):
    fail('the player is not where its marker stood')
PY
  }
  for row in 'le|Café, señor|Grüße — 日本' 'be|Café, señor|Grüße — 日本' 'w1252|Café, señor|Grüße — €' \
    'sniffed|Café, señor|Grüße — €' 'latin1|Café, señor|Grüße — à' 'w1251|Cafe, senor|Grusse — Привет'; do
    name=${row%%|*}
    run 0 publish proj/p.lmp "site-$name" --page-template "$name.html" --quiet
    check "site-$name/index.html" "${row#*|}"
  done
  grep -qF '<meta charset="utf-8"><title>' site-le/index.html ||
    fail "the UTF-8 declaration is not first in the head: $(head -c 200 site-le/index.html)"
  grep -qF 'content="text/html; charset=utf-8"' site-latin1/index.html ||
    fail "the Content-Type declaration was not changed to utf-8"
  # An encoding that browsers show as one replacement character is refused.
  run 1 publish proj/p.lmp site-kr --page-template kr.html
  has err "lumora: page template kr.html declares the encoding iso-2022-kr, which browsers do not show"
  [ -e site-kr ] && fail "a template in iso-2022-kr still published"
  ;;
unchanged)
  run 0 publish proj/p.lmp site
  lacks_unchanged() { grep -qF unchanged out && fail "first publish counts unchanged files: $(cat out)"; }
  lacks_unchanged
  run 0 publish proj/p.lmp site
  has out "published 1 player and 3 local files (3 unchanged) to"
  # A newer time with the same bytes: unchanged, and its time is taken over.
  touch -d '2030-01-01' proj/music/a.ogg
  run 0 publish proj/p.lmp site
  has out "(3 unchanged)"
  [ "$(stat -c %Y site/media/a.ogg)" = "$(stat -c %Y proj/music/a.ogg)" ] ||
    fail "the copy did not take over the source's time"
  # Other bytes of the same size, and a damaged copy, are copied again.
  printf 'TWO' >proj/music/b.ogg
  printf 'x' >site/images/c.png
  run 0 publish proj/p.lmp site
  has out "published 1 player and 3 local files (2 copied, 1 unchanged) to"
  cmp -s proj/music/b.ogg site/media/b.ogg || fail "a changed source was not copied again"
  cmp -s proj/music/c.png site/images/c.png || fail "a damaged copy was not replaced"
  # A copy cut short keeps the source's time: its size alone tells.
  printf 'o' >site/media/a.ogg
  touch -r proj/music/a.ogg site/media/a.ogg
  run 0 publish proj/p.lmp site --dry-run
  has out "would copy      media/a.ogg (from $work/proj/music/a.ogg)"
  run 0 publish proj/p.lmp site
  has out "published 1 player and 3 local files (1 copied, 2 unchanged) to"
  cmp -s proj/music/a.ogg site/media/a.ogg || fail "a copy cut short was not replaced"
  # The user's locale changes no byte of what is written, where one with a
  # decimal comma can be made here.
  mkdir -p "$work/locales"
  if localedef -i de_DE -f UTF-8 "$work/locales/de_DE.UTF-8" >/dev/null 2>&1; then
    run 0 publish proj/p.lmp site-c --quiet
    LOCPATH=$work/locales LC_ALL=de_DE.UTF-8 "$lumora" publish proj/p.lmp site-de --quiet ||
      fail "publish under de_DE.UTF-8 failed"
    for f in index.html style.css; do
      cmp -s "site-c/$f" "site-de/$f" || fail "$f differs under de_DE.UTF-8"
    done
  fi
  ;;
dryrun)
  # A dry run changes nothing on disk: no OUTDIR, no cache, no manifest.
  export XDG_CACHE_HOME=$work/cache
  # Every path, and each file's size and time, but the test's own files.
  snapshot() {
    find "$work" ! -name out ! -name err ! -name 'snap-*' \
      \( -type d -printf '%p\n' -o -printf '%p %s %T@\n' \) | sort
  }
  snapshot >snap-before
  run 0 publish proj/p.lmp site --dry-run
  snapshot >snap-after
  cmp -s snap-before snap-after || fail "a dry run changed the disk: $(diff snap-before snap-after)"
  [ ! -e site ] || fail "a dry run made OUTDIR"
  [ ! -e cache ] || fail "a dry run made the cache"
  has out "would write     index.html"
  has out "would copy      media/a.ogg (from $work/proj/music/a.ogg)"
  has out "dry run: would publish 1 player and 3 local files to $work/site/index.html; nothing was written"
  # Renamed and unchanged files, and missing ones, after a real publish.
  mkdir proj/more
  printf 'other' >proj/more/a.ogg
  "$lumora" track proj/p.lmp add --media more/a.ogg >/dev/null 2>&1
  "$lumora" publish proj/p.lmp site >/dev/null 2>&1 || fail "the publish failed"
  "$lumora" track proj/p.lmp add --media music/gone.ogg >/dev/null 2>&1
  snapshot >snap-before
  "$lumora" publish proj/p.lmp site --dry-run >out 2>err
  [ $? -eq 1 ] || fail "a dry run with a missing file did not exit 1 as the publish would"
  snapshot >snap-after
  cmp -s snap-before snap-after || fail "a dry run changed the site: $(diff snap-before snap-after)"
  has out "unchanged       media/a.ogg"
  has out "unchanged       media/a-2.ogg"
  has out "would skip      media/gone.ogg: its file $work/proj/music/gone.ogg does not exist"
  has out "dry run: would publish 1 player and 4 local files (4 unchanged) to $work/site/index.html (incomplete); nothing was written"
  printf 'changed' >proj/more/a.ogg
  run 0 publish proj/p.lmp site --dry-run --allow-missing
  has out "would copy      media/a-2.ogg (renamed from $work/proj/more/a.ogg)"
  ;;
clean)
  # A track removed: --clean removes exactly its files, nothing planted by
  # hand, and only with a manifest that is whole.
  mkdir -p proj/extra
  printf 'three' >proj/extra/d.ogg
  printf 'gif' >proj/extra/d.gif
  "$lumora" track proj/p.lmp add --media extra/d.ogg --cover extra/d.gif >/dev/null 2>&1
  run 0 publish proj/p.lmp site
  has out "published 1 player and 5 local files to"
  [ -f site/.lumora.manifest ] || fail "no manifest in the site"
  head -1 site/.lumora.manifest | grep -qx "lumora publish manifest 1" || fail "manifest header"
  printf 'mine' >site/media/planted.ogg
  mkdir -p site/notes && printf 'x' >site/notes/readme.txt
  "$lumora" track proj/p.lmp remove 3 >/dev/null
  # Without --clean the old files stay, and stay known to a later --clean.
  run 0 publish proj/p.lmp site
  [ -f site/media/d.ogg ] || fail "a publish without --clean removed a file"
  # A damaged manifest removes nothing, and says so.
  cp site/.lumora.manifest good-manifest
  sed -i 's/d.ogg/e.ogg/' site/.lumora.manifest
  "$lumora" publish proj/p.lmp site --clean >out 2>err
  [ $? -eq 0 ] || fail "publish --clean with a damaged manifest failed: $(cat err)"
  has err "cannot be used: it is damaged"
  [ -f site/media/d.ogg ] && [ -f site/images/d.gif ] || fail "a damaged manifest removed files"
  # ... and a missing one too.
  rm site/.lumora.manifest
  run 0 publish proj/p.lmp site --clean
  [ -f site/media/d.ogg ] || fail "a missing manifest removed files"
  # With the manifest of the earlier publish: exactly the removed track's
  # files go; a file changed since it was written stays.
  cp good-manifest site/.lumora.manifest
  run 0 publish proj/p.lmp site --clean --dry-run
  has out "would remove    media/d.ogg (an earlier publish wrote it)"
  [ -f site/media/d.ogg ] || fail "a dry run removed a file"
  printf 'GIF' >site/images/d.gif
  touch -d '2001-01-01' site/images/d.gif
  run 0 publish proj/p.lmp site --clean
  has out "removed media/d.ogg"
  grep -qF d.gif out && fail "--clean named a file changed since it was written: $(cat out)"
  [ ! -e site/media/d.ogg ] || fail "--clean left the removed track's media"
  [ -f site/images/d.gif ] || fail "--clean removed a file changed since it was written"
  for kept in site/media/planted.ogg site/notes/readme.txt site/media/a.ogg site/media/b.ogg \
    site/images/c.png site/index.html site/style.css; do
    [ -f "$kept" ] || fail "--clean removed $kept"
  done
  # A link planted where a written file was is no file of ours.
  "$lumora" track proj/p.lmp remove 2 >/dev/null
  rm site/media/b.ogg && ln -s "$work/proj/music/b.ogg" site/media/b.ogg
  run 0 publish proj/p.lmp site --clean
  [ -L site/media/b.ogg ] || fail "--clean removed a link it did not write"
  # A folder whose every file went goes too; one that holds more stays.
  "$lumora" track proj/p.lmp remove 1 >/dev/null
  rm site/images/d.gif
  run 0 publish proj/p.lmp site --clean
  has out "removed images/c.png"
  [ ! -e site/images ] || fail "--clean left the folder it emptied: $(ls -A site/images)"
  [ -f site/media/planted.ogg ] || fail "--clean removed a folder that holds a file of the user's"
  ;;
*)
  echo "publish_site_e2e_test.sh: unknown group $group" >&2
  exit 2
  ;;
esac

finish "publish group $group"
