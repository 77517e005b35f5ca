#!/usr/bin/env bash
# The built manual and man page, read back as a reader's tools see them, and
# the builder run on small sources of its own.
#   output_test.sh MANUAL_MD LUMORA_PDF LUMORA_1 PLUGIN HOST DOCS_TOOL
set -euo pipefail
source=$1 pdf=$2 man=$3 plugin=$4 host=$5 tool=$6 figures=$7
fail() { echo "FAIL: $*" >&2; exit 1; }
for t in pdfinfo pdftotext pdfimages groff; do
  command -v "$t" >/dev/null || fail "$t is missing (./run setup installs poppler-utils and groff-base)"
done
work=$(mktemp -d "${TMPDIR:-/tmp}/lumora-docs-test.XXXXXX")
trap 'status=$?; if [ $status -eq 0 ]; then rm -rf "$work"; else echo "kept $work" >&2; fi' EXIT

# The Help button looks for the manual beside the plug-in file.
[ "$(dirname "$pdf")" = "$(dirname "$plugin")" ] || fail "$pdf is not next to $plugin"
[ "$(basename "$pdf")" = "$(basename "${plugin%.cvx64}").pdf" ] || fail "$pdf is not named after $plugin"

# A real, multi-page PDF: a title page, the contents and every chapter on a
# page of its own.
# (Output is read from files: with pipefail, grep -q closing a pipe early
# would fail the writer.)
pdfinfo "$pdf" >"$work/info"
pages=$(awk '/^Pages:/ { print $2 }' "$work/info")
chapters=$(grep -c '^# ' "$source")
[ "$pages" -ge $((chapters + 2)) ] || fail "$pages pages for $chapters chapters"
grep -q '^Page size:.*(A4)' "$work/info" || fail "pages are not A4"

# Every chapter and section heading appears twice, in the contents and in the
# text, in the order of the source.
pdftotext -layout "$pdf" - | sed 's/\f//g' >"$work/manual.txt"
# Searching and copying find plain letters, not ligature characters.
! grep -qF -e $'\xEF\xAC\x81' -e $'\xEF\xAC\x82' "$work/manual.txt" || fail "the PDF's text holds ligatures"
grep -E '^#{1,2} ' "$source" | sed -E 's/^#+ //; s/[`*]//g' >"$work/headings"
[ -s "$work/headings" ] || fail "no headings in $source"
while IFS= read -r h; do
  n=$(grep -cF -- "$h" "$work/manual.txt" || true)
  [ "$n" -ge 2 ] || fail "heading '$h' appears $n times in the PDF"
done <"$work/headings"
# The contents list every heading with its page, in the source's order and
# with pages that never go back; the numbered headings of the text follow the
# same order. (Lines that end in a page number are the contents' and the
# footers'; the contents come before the first chapter.)
awk -v contents="$work/contents" -v text="$work/order" '
  { line = $0; gsub(/  +/, " ", line); sub(/^ /, "", line) }
  line ~ /^[0-9]+(\.[0-9]+)? .*[^0-9 ] [0-9]+$/ {
    if (!body) { page = line; sub(/.* /, "", page); sub(/^[0-9.]+ /, "", line); sub(/ [0-9]+$/, "", line)
                 if (page + 0 < last) { print "page " page " after " last; exit 1 }
                 last = page + 0; print line > contents }
    next
  }
  line ~ /^[0-9]+(\.[0-9]+)? [^ ]/ { body = 1; sub(/^[0-9.]+ /, "", line); print line > text }
' "$work/manual.txt" || fail "the contents go back a page"
diff "$work/headings" "$work/contents" >&2 || fail "the contents differ from the source's headings"
grep -xF -f "$work/headings" "$work/order" | diff "$work/headings" - >&2 ||
  fail "the headings of the text differ from the source's"
# No page ends in a heading: each stays with the start of what follows it.
# (Pages are split at form feeds; a page's last line is its footer.)
pdftotext -layout "$pdf" - | awk -v list="$work/headings" '
  BEGIN { while ((getline h < list) > 0) heading[h] = 1; RS = "\f" }
  {
    n = split($0, lines, "\n"); last = 0; footer = 0
    for (i = n; i > 0; i--) if (lines[i] ~ /[^ ]/) { if (!footer) footer = i; else { last = i; break } }
    if (!last) next
    line = lines[last]; gsub(/  +/, " ", line); sub(/^ /, "", line); sub(/^[0-9]+(\.[0-9]+)? /, "", line)
    if (line in heading) { print "page " NR " ends in the heading " line; bad = 1 }
  }
  END { exit bad }
' >&2 || fail "a heading was left at the foot of a page"
# Page numbers in the footers and a command reference taken from the host.
grep -qE '^ *[A-Za-z0-9 ]+ +[0-9]+$' "$work/manual.txt" || fail "no page numbers in the footers"
"$host" --help | awk '/^commands:/ { on = 1; next } on && /^  [a-z]/ { print $1 }' >"$work/commands"
[ -s "$work/commands" ] || fail "lumora --help lists no commands"
while IFS= read -r c; do
  grep -q "^ *lumora $c\b" "$work/manual.txt" || fail "the PDF has no reference for lumora $c"
done <"$work/commands"

# Every picture that exists is embedded; a missing one leaves a placeholder
# that names it. Those under figures/ the build draws: every one is there.
dir=$(dirname "$source")
present=0 absent=0
while IFS= read -r p; do
  if [[ $p == figures/* ]]; then
    [ -s "$figures/${p#figures/}" ] || fail "the build drew no $p"
    present=$((present + 1))
  elif [ -f "$dir/$p" ]; then
    present=$((present + 1))
  else
    absent=$((absent + 1))
    grep -qF "$p" "$work/manual.txt" || fail "no placeholder names $p"
  fi
done < <(sed -nE 's/^!\[[^]]*\]\(([^)]+)\)$/\1/p' "$source")
images=$(pdfimages -list "$pdf" | awk 'NR > 2 && $3 == "image"' | wc -l)
[ "$images" -ge "$present" ] || fail "$images pictures embedded, $present in the source"
if [ "$absent" -gt 0 ]; then
  grep -q "Picture not yet available" "$work/manual.txt" || fail "no placeholder text"
fi

# The man page renders without a single warning and names every command.
groff -man -ww -z "$man" 2>"$work/groff.err"
[ ! -s "$work/groff.err" ] || fail "groff warns: $(cat "$work/groff.err")"
if command -v man >/dev/null && command -v col >/dev/null; then
  LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$man" 2>"$work/man.err" | col -b >"$work/man.txt"
  [ ! -s "$work/man.err" ] || fail "man warns: $(cat "$work/man.err")"
  for section in NAME SYNOPSIS DESCRIPTION COMMANDS "EXIT STATUS"; do
    grep -q "^$section" "$work/man.txt" || fail "the man page has no $section section"
  done
  while IFS= read -r c; do
    grep -q "^   lumora $c\$" "$work/man.txt" || fail "the man page has no section for lumora $c"
  done <"$work/commands"
fi

# The builder on small sources: a missing picture is no error, a broken
# source is one that names its line and writes nothing, and a command whose
# help fails is listed by its summary.
mkdir -p "$work/src"
cat >"$work/host" <<'SH'
#!/bin/sh
case "$*" in
  --help) printf 'usage: lumora COMMAND\n\ncommands:\n  good   works\n  bad    breaks\n' ;;
  "good --help") printf 'usage: lumora good [--all]\n\nDoes good.\n' ;;
  *) exit 2 ;;
esac
SH
chmod +x "$work/host"
cat >"$work/src/ok.md" <<'MD'
# Only chapter

![Not made yet](images/none.png)

# The lumora command

@man lumora 1 "a test"

## Commands

@commands
MD
"$tool" --source "$work/src/ok.md" --host "$work/host" --pdf "$work/ok.pdf" --man "$work/ok.1" \
  >"$work/ok.out" 2>&1 || fail "the builder failed on a missing picture: $(cat "$work/ok.out")"
grep -q "images/none.png" "$work/ok.out" || fail "the builder did not list the missing picture"
pdftotext "$work/ok.pdf" "$work/ok.txt"
grep -q "images/none.png" "$work/ok.txt" || fail "no placeholder in the small PDF"
grep -q "bad --help' failed" "$work/ok.out" || fail "the failing help went unreported"
for want in "lumora bad" "breaks" "Does good."; do
  grep -qF "$want" "$work/ok.txt" || fail "the small PDF lacks '$want'"
done
grep -q '^\.SS "lumora bad"$' "$work/ok.1" || fail "the small man page lacks lumora bad"
printf '# Broken\n\n| a | b |\n|---|---|\n| 1 |\n' >"$work/src/bad.md"
if "$tool" --source "$work/src/bad.md" --host "$work/host" --pdf "$work/bad.pdf" 2>"$work/bad.err"; then
  fail "the builder accepted a ragged table"
fi
grep -q "bad.md:5: table row has 1 cells" "$work/bad.err" || fail "unexpected error: $(cat "$work/bad.err")"
[ ! -e "$work/bad.pdf" ] || fail "a broken source still wrote a PDF"
echo "docs output: $pages pages, $images pictures, $absent placeholders"
