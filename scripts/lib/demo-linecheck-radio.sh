#!/usr/bin/env bash
# Radio tests on the simulated phone, from the board test menu: Bluetooth
# (two devices found before the discovery stops), WiFi (three access points)
# and GPS (reports growing to four satellites, one heard clearly, which
# passes by itself). Leaves the frames, the program's log, the board result
# file and the radios' request records in $OUT/linecheck-radio/.
set -euo pipefail
: "${OUT:?OUT must name the output folder}" "${BUILD:?BUILD must name the build folder}"
source "$(dirname "${BASH_SOURCE[0]}")/linecheck-demo.sh"

dir="$OUT/linecheck-radio"
mkdir -p "$dir"
rm -f "$dir/PCBAtest.txt" "$dir"/*.requests

runner=$(lc_demo_runner demo-linecheck-radio)

# Screen 720x1280: menu row k is centred at y = 105 + 70 * (k - 1). With
# only these cases enabled the board menu lists Bluetooth, WiFi and GPS.
cat >"$dir/radio.script" <<'SCRIPT'
# Root menu, third row: "> Board Single Test Item".
touch 360 245
# Each case ends by itself; it is followed until the menu logs its end.
touch 360 105
log select menu = <> Test Bluetooth> consume time
touch 360 175
log select menu = <> Test WiFi> consume time
# GPS passes once four satellites are in view, one of them clearly.
touch 360 245
log select menu = <> Test GPS> consume time
key power
SCRIPT

lc_demo_run demo-linecheck-radio "$runner" "$dir" --cases 21,22,23 --script "$dir/radio.script"
root=$lc_demo_root
# With the result file, what the radios were asked: the fake modules' and
# the supplicant's records.
lc_demo_copy "$root" "$dir" productinfo/PCBAtest.txt system/lib/hw/bluetooth.requests \
  system/lib/hw/gps.requests data/misc/wifi/supplicant.requests
lc_demo_remove_root "$root"

lc_demo_file_case "Test Bluetooth" "$dir/PCBAtest.txt" 21
lc_demo_file_case "Test WiFi" "$dir/PCBAtest.txt" 22
lc_demo_file_case "Test GPS" "$dir/PCBAtest.txt" 23
exit "$demo_differs"
