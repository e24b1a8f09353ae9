#!/bin/sh
# Times "fixarium-cli depreciate" (open, book and tax runs to a date) against a plain SQLite
# pass over the same file that reads and writes the same columns, and prints the ratio.
#
#   bench/compare-depreciate.sh [ASSETS] [BIN_DIR]
#
# ASSETS defaults to 100000, BIN_DIR to build/bin. Each program runs three times on a fresh
# copy of one generated file; the best time of each counts.
set -eu
assets=${1:-100000}
bin=${2:-build/bin}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$bin/fixarium-bench" --generate "$work/original.dat" --assets "$assets"

best() { sort -n | head -n 1; }
seconds() { # command...: wall seconds of one run
    start=$(date +%s.%N)
    "$@" > /dev/null
    end=$(date +%s.%N)
    awk "BEGIN { printf \"%.3f\\n\", $end - $start }"
}

cli=$(for i in 1 2 3; do
    cp "$work/original.dat" "$work/run.dat"
    seconds "$bin/fixarium-cli" depreciate "$work/run.dat" --to 2016-06-30
done | best)
plain=$(for i in 1 2 3; do
    cp "$work/original.dat" "$work/run.dat"
    seconds "$bin/fixarium-bench" --plain "$work/run.dat" --to 2016-06-30
done | best)

echo "fixarium-cli depreciate: ${cli} s"
echo "plain SQLite pass:       ${plain} s"
echo "ratio:                   $(awk "BEGIN { printf \"%.2f\", $cli / $plain }")"
