#!/usr/bin/env bash
# The font list on a machine where one family comes from two foundries: a
# font configuration of two copies of one TrueType font whose vendor ids
# (which the font configuration reads as the foundry) differ.
#   font_foundries_test.sh CONTROLS_TEST
# Exits 77 (skipped) when no TrueType font is installed to copy.
set -uo pipefail
controls_test=$1
host=$(cd "$(dirname "$0")/../host/e2e" && pwd)
# shellcheck source=host/e2e/e2e_lib.sh
source "$host/e2e_lib.sh"

font=$(fc-match -f '%{file}' 'sans:fontformat=TrueType')
case $font in
*.ttf) ;;
*)
  echo "SKIPPED: no TrueType font to copy (fc-match gave '$font')"
  exit 77
  ;;
esac
mkdir fonts cache
for vendor in UKWN 'URW '; do
  python3 - "$font" "fonts/${vendor% }.ttf" "$vendor" <<'PY' || fail "could not copy $font"
import struct, sys
data = bytearray(open(sys.argv[1], "rb").read())
# The table directory follows the 12-byte header; each entry is the tag,
# checksum, offset and length. The vendor id sits 58 bytes into "OS/2".
for i in range(struct.unpack(">H", data[4:6])[0]):
    tag, _, offset, _ = struct.unpack(">4sIII", data[12 + 16 * i:28 + 16 * i])
    if tag == b"OS/2":
        data[offset + 58:offset + 62] = sys.argv[3].encode("ascii")
        open(sys.argv[2], "wb").write(data)
        sys.exit(0)
sys.exit(1)
PY
done
cat >fonts.conf <<CONF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig><dir>$work/fonts</dir><cachedir>$work/cache</cachedir></fontconfig>
CONF
family=$(FONTCONFIG_FILE=$work/fonts.conf fc-list -f '%{family[0]}\n' | sort -u)
foundries=$(FONTCONFIG_FILE=$work/fonts.conf fc-list -f '%{foundry}\n' | sort -u | wc -l)
[ "$foundries" -eq 2 ] || fail "the copies of $font are not in two foundries: $foundries"

FONTCONFIG_FILE=$work/fonts.conf LUMORA_TWO_FOUNDRY_FAMILY=$family QT_QPA_PLATFORM=offscreen \
  "$controls_test" --gtest_filter='FontNameComboTest.ListsAFamilyOfTwoFoundries*' >out 2>&1 ||
  fail "the font list of two foundries: $(cat out)"
grep -q '\[  SKIPPED \]' out && fail "the test was skipped: $(cat out)"

finish font_foundries
