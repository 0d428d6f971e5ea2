#!/usr/bin/env bash
# Panel tests on the simulated phone: the LED test from the board test menu
# and the LCD test from the phone test menu, each answered PASS with a touch
# on the on-screen pass button. Leaves the frames, the program's log and the
# two result files in $OUT/linecheck-panels/.
set -euo pipefail
: "${OUT:?OUT must name the output folder}" "${BUILD:?BUILD must name the build folder}"
source "$(dirname "${BASH_SOURCE[0]}")/linecheck-demo.sh"

dir="$OUT/linecheck-panels"
mkdir -p "$dir"
rm -f "$dir/PCBAtest.txt" "$dir/wholephonetest.txt"

runner=$(lc_demo_runner demo-linecheck-panels)

# Screen 720x1280: menu row k is centred at y = 105 + 70 * (k - 1); the pass
# button is the green square in the lower left corner, centred at (80, 1200).
cat >"$dir/panels.script" <<'SCRIPT'
# Root menu, third row: "> Board Single Test Item".
touch 360 245
# Board menu, fourth row: "> Test LED". Let the LEDs go round once.
touch 360 315
log loop = 3!
touch 80 1200
# Back to the root menu, fourth row: "> Phone Single Test Item".
key power
touch 360 315
# Phone menu, first row: "> Test Lcd". The five colours take 2.5 s; the
# step ends when the verdict buttons wait.
touch 360 105
touch 80 1200
key power
SCRIPT

lc_demo_run demo-linecheck-panels "$runner" "$dir" --script "$dir/panels.script"
root=$lc_demo_root
lc_demo_copy "$root" "$dir" productinfo/PCBAtest.txt productinfo/wholephonetest.txt
lc_demo_remove_root "$root"

lc_demo_file_case "Test LED (board)" "$dir/PCBAtest.txt" 44
lc_demo_file_case "Test Lcd (phone)" "$dir/wholephonetest.txt" 0
exit "$demo_differs"
