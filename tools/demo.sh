#!/usr/bin/env bash
# The demo: what a person sees first. $1 is the folder of the built programs.
# It writes its project into demo-project/ at the top of the tree.
set -euo pipefail
bin=$1
shift
root=$(cd "$(dirname "$0")/.." && pwd)
project_dir=$root/demo-project
project=$project_dir/demo.lumora
mkdir -p "$project_dir"

step() { printf '\n== %s\n' "$*"; }

step "lumora info"
"$bin/lumora" info
step "lumora new demo-project/demo.lumora --force"
"$bin/lumora" new "$project" --force
step "lumora show demo-project/demo.lumora"
"$bin/lumora" show "$project"
step "lumora preview demo-project/demo.lumora demo-project/preview.png"
"$bin/lumora" preview "$project" "$project_dir/preview.png"
"$bin/lumora" preview "$project" "$project_dir/preview-compact.png" --size 280x120
echo "wrote demo-project/preview.png (800x120) and demo-project/preview-compact.png (280x120)"
