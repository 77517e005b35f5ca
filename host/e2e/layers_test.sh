#!/bin/bash
# The layers of the source use one another as cmake/layers.txt allows, and
# no other way: each quoted include of their files, and each link between
# their targets (as CMake wrote the graph at configure time). An include or
# a link that runs back up, or into a folder the table does not name for
# it, fails this test.
# usage: layers_test.sh SOURCE_ROOT LAYER_LINKS
set -u
root=$1
links=$2
table=$root/cmake/layers.txt
declare -A may=()
while read -r folder used; do
  [[ -z $folder || $folder == \#* ]] && continue
  [[ -d $root/$folder ]] || { echo "$table: no folder $folder"; exit 1; }
  may[$folder]=$used
done <"$table"
status=0
allowed() { [[ $2 == "$1" || " ${may[$1]} " == *" $2 "* ]]; }
for folder in "${!may[@]}"; do
  while IFS=: read -r file _ line; do
    path=${line#*\"}
    path=${path%%\"*}
    used=${path%%/*}
    rest=${path#*/}
    [[ $used == host && $rest == */* ]] && used=host/${rest%%/*}
    # A header of the system or of a library, not of this source.
    [[ $path == */* && -d $root/$used ]] || continue
    allowed "$folder" "$used" && continue
    echo "${file#"$root"/}: $folder/ must not include $used/: ${line#\#include }"
    status=1
  done < <(grep -Hn '^#include "' "$root/$folder"/*.cpp "$root/$folder"/*.h 2>/dev/null)
done
[[ -s $links ]] || { echo "$links: no link graph (configure the build again)"; exit 1; }
while read -r folder target used_folder used; do
  allowed "$folder" "$used_folder" && continue
  echo "$target of $folder/ must not link $used of $used_folder/"
  status=1
done <"$links"
[[ $status == 0 ]] && echo "the layers include and link one way: see cmake/layers.txt"
exit $status
