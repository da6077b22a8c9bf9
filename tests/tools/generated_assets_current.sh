#!/usr/bin/env bash
# The committed assets are what the generators write: every generator is run on a copy of tools/ and
# assets/, and the copy must come out unchanged. A hand edit of a generated file (which the next run of
# its generator would silently undo) fails here.
set -euo pipefail
source_dir=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$source_dir/tools" "$source_dir/assets" "$work/"
cp -r "$work/assets" "$work/assets.committed"
for generator in "$work"/tools/gen_*.py; do
  if ! python3 "$generator" > "$work/generator.log" 2>&1; then
    echo "$(basename "$generator") failed:"
    cat "$work/generator.log"
    exit 1
  fi
done
if ! diff -r -q "$work/assets.committed" "$work/assets"; then
  echo "the files above differ from what their generators write: edit the generator (or its source, such"
  echo "as tools/sample_texts.json) and run it, instead of editing the generated file"
  exit 1
fi
