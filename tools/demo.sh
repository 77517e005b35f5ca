#!/usr/bin/env bash
# The demo: what a person sees first. $1 is the folder of the built programs.
set -euo pipefail
bin=$1
shift
"$bin/lumora" info
