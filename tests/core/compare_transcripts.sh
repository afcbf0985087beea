#!/bin/sh
# Runs two builds of the core's transcript (the first a program of this
# machine, the rest the command that runs the other) and compares them.
set -eu
reference=$1
shift
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
"$reference" > "$dir/x87"
"$@" > "$dir/other"
if ! cmp -s "$dir/x87" "$dir/other"; then
    echo "the transcripts differ (x87 first):"
    diff "$dir/x87" "$dir/other" | head -20
    exit 1
fi
echo "$(wc -l < "$dir/x87") results the same, $(wc -c < "$dir/x87") bytes"
