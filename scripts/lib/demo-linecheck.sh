#!/usr/bin/env bash
# linecheck on a simulated phone: start-up, then the root menu driven by
# scripted keys (down, down, up, page). Every frame shown is written as a PNG
# file to $OUT/linecheck/frame-NNNN.png, the program's log to
# $OUT/linecheck/linecheck.log. Called by scripts/demo with $OUT and $BUILD.
set -euo pipefail
: "${OUT:?}" "${BUILD:?}"
runner="$BUILD/tools/lc_host/linecheck_host"
if [ ! -x "$runner" ]; then
  echo "demo-linecheck: $runner was not built (libpng missing?)" >&2
  exit 1
fi
"$runner" --out "$OUT/linecheck" -e "key down; key down; key up; key page" >/dev/null
echo "linecheck: $(ls "$OUT/linecheck"/frame-*.png | wc -l) frames in $OUT/linecheck (open the PNG files in any image viewer)"
