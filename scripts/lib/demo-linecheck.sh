#!/usr/bin/env bash
# linecheck on a simulated phone: start-up, then the root menu driven by
# scripted keys (down, down, up, page). Every frame shown is written as a PNG
# file to $OUT/linecheck/frame-NNNN.png, the program's log to
# $OUT/linecheck/linecheck.log. Called by scripts/demo with $OUT and $BUILD.
set -euo pipefail
: "${OUT:?}" "${BUILD:?}"
source "$(dirname "${BASH_SOURCE[0]}")/linecheck-demo.sh"
runner=$(lc_demo_runner demo-linecheck)
dir="$OUT/linecheck"
mkdir -p "$dir"
rm -f "$dir"/frame-*.png
"$runner" --out "$dir" -e "key down; key down; key up; key page" >"$dir/lc_host.out" 2>&1
opened=FAIL
grep -q 'mmitest select menu = <> Board Single Test Item>$' "$dir/linecheck.log" && opened=PASS
demo_case "Root menu: down, down, up opens Board Single Test Item, page its second page" \
  "$opened" PASS
exit "$demo_differs"
