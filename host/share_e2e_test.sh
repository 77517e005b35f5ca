#!/usr/bin/env bash
# End to end: what a published site tells other programs, once the project
# has the site's address: sharing cards, the feed and the playlist file.
#   share_e2e_test.sh GROUP LUMORA
# GROUP is one of: cards template feed playlist clean.
set -uo pipefail
group=$1
lumora=$2
here=$(cd "$(dirname "$0")" && pwd)
lumora_cmd=("$lumora")
# shellcheck source=host/e2e_lib.sh
source "$here/e2e_lib.sh"

# Debian's feed parser is the system Python's.
python=/usr/bin/python3

# Two local tracks (one lossless, published as its web version), a cover,
# and a track that is an address.
mkdir -p proj/music
sox -n -r 22050 proj/music/one.wav synth 3 sine 440
ffmpeg -v error -f lavfi -i sine=f=330:d=5 -b:a 128k "proj/music/Léa two.mp3"
ffmpeg -v error -f lavfi -i color=c=blue:s=64x64 -frames:v 1 proj/music/cover.png
"$lumora" new proj/p.lumora >/dev/null
"$lumora" track proj/p.lumora remove --all >/dev/null
"$lumora" track proj/p.lumora add --media music/one.wav --title One --artist "Léa & co" \
  --cover music/cover.png >/dev/null
"$lumora" track proj/p.lumora add --media "music/Léa two.mp3" --title Two >/dev/null
"$lumora" track proj/p.lumora add --media https://radio.example.org/live.mp3 --title Live \
  --artist Radio >/dev/null

# meta KEY FILE: the content of the page's tag of that property or name.
meta() {
  $python - "$1" "$2" <<'PY'
import html.parser, sys
key, page = sys.argv[1], sys.argv[2]
found = []
class Tags(html.parser.HTMLParser):
    def handle_starttag(self, tag, attrs):
        a = dict(attrs)
        if tag == "meta" and key in (a.get("property"), a.get("name")):
            found.append(a.get("content"))
Tags().feed(open(page, encoding="utf-8").read())
print("\n".join(found))
PY
}

case "$group" in
cards)
  run 0 publish proj/p.lumora site --quiet
  for key in og:title og:url twitter:card; do
    [ -z "$(meta "$key" site/index.html)" ] || fail "$key written without a site address"
  done
  [ ! -e site/feed.xml ] || fail "feed.xml written without a site address"
  run 2 page proj/p.lumora --site-url example.org/music
  has err "must start with https:// or http://"
  run 2 page proj/p.lumora --site-url https://me:secret@example.org/
  run 0 page proj/p.lumora --site-url HTTPS://Example.org/music --description "Songs I love"
  has out "site         https://example.org/music/"
  run 0 publish proj/p.lumora site --quiet
  [ "$(meta og:url site/index.html)" = https://example.org/music/ ] ||
    fail "og:url: $(meta og:url site/index.html)"
  [ "$(meta og:title site/index.html)" = "Lumora demo" ] || fail "og:title"
  [ "$(meta og:description site/index.html)" = "Songs I love" ] || fail "og:description"
  [ "$(meta og:audio site/index.html)" = https://example.org/music/media/one.m4a ] ||
    fail "og:audio: $(meta og:audio site/index.html)"
  image=$(meta og:image site/index.html)
  [[ $image == https://example.org/music/images/cover.* ]] || fail "og:image: $image"
  [ -f "site/${image#https://example.org/music/}" ] || fail "og:image names no published file"
  [ "$(meta twitter:card site/index.html)" = summary_large_image ] || fail "twitter:card"
  grep -q '<link rel="alternate" type="application/rss+xml" title="Lumora demo" href="feed.xml">' \
    site/index.html || fail "no feed link"
  # A picture of its own for the cards.
  cp proj/music/cover.png proj/card.png
  run 0 page proj/p.lumora --image card.png
  run 0 publish proj/p.lumora site --quiet
  image=$(meta og:image site/index.html)
  [[ $image == https://example.org/music/images/card.* ]] || fail "--image: $image"
  [ -f "site/${image#https://example.org/music/}" ] || fail "the sharing picture did not arrive"
  ;;
template)
  "$lumora" page proj/p.lumora --site-url https://example.org/m/ >/dev/null
  cat >t.html <<'HTML'
<!doctype html>
<html><head><title>Mine</title>
<meta property="og:title" content="My own title">
<META NAME="twitter:card" content="summary">
</head>
<body><h1>Mine</h1></body></html>
HTML
  run 0 publish proj/p.lumora site --page-template t.html --quiet
  [ "$(meta og:title site/index.html)" = "My own title" ] ||
    fail "the template's og:title: $(meta og:title site/index.html)"
  [ "$(meta twitter:card site/index.html)" = summary ] || fail "the template's twitter:card"
  [ "$(meta og:url site/index.html)" = https://example.org/m/ ] || fail "og:url added"
  [ "$(meta twitter:title site/index.html)" = "Lumora demo" ] || fail "twitter:title added"
  # Published again into its own output, nothing comes twice.
  run 0 publish proj/p.lumora site --page-template t.html --quiet
  [ "$(grep -c 'property="og:url"' site/index.html)" -eq 1 ] || fail "og:url twice"
  ;;
feed)
  "$lumora" page proj/p.lumora --site-url https://example.org/m/ >/dev/null
  run 0 publish proj/p.lumora site --quiet
  cp site/feed.xml first.xml
  sleep 1.1
  run 0 publish proj/p.lumora site --quiet
  cmp -s first.xml site/feed.xml || fail "an unchanged publish changed the feed"
  $python - site <<'PY' || fail "the feed does not read as it should"
import email.utils, feedparser, os, sys, urllib.parse
site = sys.argv[1]
feed = feedparser.parse(os.path.join(site, "feed.xml"))
assert not feed.bozo, feed.bozo_exception
assert feed.version == "rss20", feed.version
assert feed.feed.title == "Lumora demo" and feed.feed.link == "https://example.org/m/"
titles = [e.title for e in feed.entries]
assert titles == ["One", "Two"], titles  # the address track has no file to enclose
one, two = feed.entries
assert one.author == "Léa & co", one.get("author")
assert one.itunes_duration == "0:00:03" and two.itunes_duration == "0:00:05", (
    one.itunes_duration, two.itunes_duration)
for entry in feed.entries:
    enclosure = entry.enclosures[0]
    path = urllib.parse.unquote(urllib.parse.urlparse(enclosure.href).path)[len("/m/"):]
    local = os.path.join(site, path)
    assert os.path.isfile(local), enclosure.href
    assert int(enclosure.length) == os.path.getsize(local), (enclosure.length, local)
    assert enclosure.type == {"m4a": "audio/mp4", "mp3": "audio/mpeg"}[path.rsplit(".", 1)[1]]
    assert entry.id == enclosure.href
    assert email.utils.parsedate_to_datetime(entry.published)
assert two.enclosures[0].href == "https://example.org/m/media/L%C3%A9a%20two.mp3"
PY
  # A new track gets a date of its own; the others keep theirs.
  sox -n -r 22050 proj/music/three.wav synth 2 sine 550
  "$lumora" track proj/p.lumora add --media music/three.wav --title Three >/dev/null
  sleep 1.1
  run 0 publish proj/p.lumora site --quiet
  $python - first.xml site/feed.xml <<'PY' || fail "dates changed on a later publish"
import feedparser, sys
before = {e.id: e.published for e in feedparser.parse(sys.argv[1]).entries}
after = {e.id: e.published for e in feedparser.parse(sys.argv[2]).entries}
assert len(after) == 3, after
for guid, date in before.items():
    assert after[guid] == date, (guid, date, after[guid])
PY
  ;;
playlist)
  run 0 publish proj/p.lumora site --quiet
  expected='#EXTM3U
#EXTINF:3,Léa & co - One
media/one.m4a
#EXTINF:5,Two
media/L%C3%A9a%20two.mp3
#EXTINF:-1,Radio - Live
https://radio.example.org/live.mp3'
  [ "$(cat site/playlist.m3u8)" = "$expected" ] || fail "playlist: $(cat site/playlist.m3u8)"
  # Every relative entry is a published file.
  grep -v '^#' site/playlist.m3u8 | grep -v '^https:' | $python -c '
import os, sys, urllib.parse
for line in sys.stdin:
    assert os.path.isfile(os.path.join("site", urllib.parse.unquote(line.strip()))), line' ||
    fail "an entry names no published file"
  ;;
clean)
  "$lumora" page proj/p.lumora --site-url https://example.org/m/ >/dev/null
  run 0 publish proj/p.lumora site --dry-run
  has out "would write     playlist.m3u8"
  has out "would write     feed.xml"
  [ ! -e site/feed.xml ] || fail "the dry run wrote the feed"
  run 0 publish proj/p.lumora site --quiet
  grep -q ' feed.xml$' site/.lumora.manifest || fail "the manifest does not know feed.xml"
  grep -q ' playlist.m3u8$' site/.lumora.manifest || fail "the manifest does not know the playlist"
  "$lumora" page proj/p.lumora --site-url '' >/dev/null
  run 0 publish proj/p.lumora site --clean
  has out "removed feed.xml"
  [ -f site/playlist.m3u8 ] || fail "--clean removed the playlist still written"
  # The user's own files of those names are left as they are.
  rm -rf site2 && mkdir site2
  printf 'mine\n' >site2/playlist.m3u8
  printf '<rss>mine</rss>\n' >site2/feed.xml
  printf 'body { color: red }\n' >site2/style.css
  printf '<!doctype html><html><head><title>t</title></head><body></body></html>\n' >t.html
  "$lumora" page proj/p.lumora --site-url https://example.org/m/ >/dev/null
  # With a web version to make, which plans the files again.
  run 0 publish proj/p.lumora site2 --quiet --page-template t.html
  has err "left $work/site2/playlist.m3u8 as it is: lumora did not write it"
  [ "$(cat site2/playlist.m3u8)" = mine ] || fail "the user's playlist.m3u8 was replaced"
  [ "$(cat site2/feed.xml)" = "<rss>mine</rss>" ] || fail "the user's feed.xml was replaced"
  [ "$(cat site2/style.css)" = "body { color: red }" ] || fail "the user's style.css was replaced"
  ! grep -q 'application/rss+xml' site2/index.html || fail "the page links a feed it did not write"
  ;;
*)
  echo "unknown group $group" >&2
  exit 2
  ;;
esac
finish "share_e2e.$group"
