#!/usr/bin/env bash
# Touch and sensor tests on the simulated phone: "> Test TP" from the phone
# test menu, passed by a one-finger trace over every cell of its frame, and
# "> Test Gyroscope", passed by the simulated phone's gyroscope turning about
# each axis in turn. Leaves the frames, the program's log and the two result
# files in $OUT/linecheck-sensors/.
set -euo pipefail
: "${OUT:?OUT must name the output folder}" "${BUILD:?BUILD must name the build folder}"
source "$(dirname "${BASH_SOURCE[0]}")/linecheck-demo.sh"

dir="$OUT/linecheck-sensors"
mkdir -p "$dir"
rm -f "$dir"/frame-*.png "$dir/PCBAtest.txt" "$dir/wholephonetest.txt"

runner=$(lc_demo_runner demo-linecheck-sensors)

# Screen 720x1280: menu row k is centred at y = 105 + 70 * (k - 1). The TP
# frame's cells are 144 x 116: the trace starts in the middle, runs down the
# left column, along the bottom band, up the right column and back along the
# top band through the centre of every cell not marked at the start.
trace="360 640"
for k in $(seq 0 10); do trace+=" 72 $((58 + 116 * k))"; done
for k in 1 2 3; do trace+=" $((144 * k + 72)) 1218"; done
for k in $(seq 10 -1 0); do trace+=" 648 $((58 + 116 * k))"; done
for k in 3 2 1; do trace+=" $((144 * k + 72)) 58"; done

cat >"$dir/sensors.script" <<SCRIPT
# Root menu, fourth row: "> Phone Single Test Item".
touch 360 315
# Phone menu, second row: "> Test TP". Once its worker holds the touch
# screen, the trace passes it on the last cell.
touch 360 175
log tp_width=720
trace $trace
# Second page of the phone menu, ninth row: "> Test Gyroscope". The
# gyroscope turns about X, Y and Z 0.6 s apart, and the test ends by itself.
key next
touch 360 665
key power
SCRIPT

lc_demo_run demo-linecheck-sensors "$runner" "$dir" --script "$dir/sensors.script"
root=$lc_demo_root
lc_demo_copy "$root" "$dir" productinfo/PCBAtest.txt productinfo/wholephonetest.txt
lc_demo_remove_root "$root"

tp=$(result_of "$dir/wholephonetest.txt" 1)
gyro=$(result_of "$dir/wholephonetest.txt" 34)
echo "demo-linecheck-sensors: TP result $tp, gyroscope result $gyro (1 = pass)"
echo "demo-linecheck-sensors: frames and result files in $dir"
if [ "$tp" != 1 ] || [ "$gyro" != 1 ]; then
  echo "demo-linecheck-sensors: a test did not record its pass" >&2
  exit 1
fi
