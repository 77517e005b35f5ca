#!/bin/bash
# The host's parts include one another one way only (host/CMakeLists.txt
# draws the order); an include that runs back up fails this test.
# usage: layers_test.sh HOST_FOLDER
set -u
host=$1
declare -A may=(
  [cli]="plugin library media publish project text"
  [plugin]="project text"
  [library]="media publish project text"
  [media]="publish project text"
  [publish]="project text"
  [project]=""
  [text]=""
)
status=0
for part in "${!may[@]}"; do
  while IFS=: read -r file _ line; do
    used=${line#*\"host/}
    used=${used%%/*}
    [[ $used == "$part" || " ${may[$part]} " == *" $used "* ]] && continue
    echo "$file: $part/ must not include host/$used/: ${line#\#include }"
    status=1
  done < <(grep -Hn '^#include "host/' "$host/$part"/*.cpp "$host/$part"/*.h 2>/dev/null)
done
for file in "$host"/e2e/*.cpp; do
  grep -q '^#include "host/' "$file" && { echo "$file: a test program includes the host's parts"; status=1; }
done
[[ $status == 0 ]] && echo "host parts include one way: see host/CMakeLists.txt"
exit $status
