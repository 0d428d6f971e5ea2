#!/usr/bin/env bash
# Radio tests on the simulated phone, from the board test menu: Bluetooth
# (two devices found before the discovery stops), WiFi (three access points)
# and GPS (reports growing to four satellites, one heard clearly, which
# passes by itself). Leaves the frames, the program's log, the board result
# file and the radios' request records in $OUT/linecheck-radio/.
set -euo pipefail
: "${OUT:?OUT must name the output folder}" "${BUILD:?BUILD must name the build folder}"

dir="$OUT/linecheck-radio"
mkdir -p "$dir"
rm -f "$dir/PCBAtest.txt" "$dir"/frame-*.png "$dir"/*.requests

runner="$BUILD/tools/lc_host/linecheck_host"
if [ ! -x "$runner" ]; then
  echo "demo-linecheck-radio: $runner was not built (libpng missing?)" >&2
  exit 1
fi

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

log="$dir/lc_host.out"
"$runner" --out "$dir" --keep-root --cases 21,22,23 --script "$dir/radio.script" | tee "$log"
root=$(sed -n 's/^lc_host: fixture root kept at //p' "$log" | tail -n 1)
if [ -z "$root" ] || [ ! -d "$root/productinfo" ]; then
  echo "demo-linecheck-radio: the runner did not keep its fixture root" >&2
  exit 1
fi
cp "$root/productinfo/PCBAtest.txt" "$dir/"
# What the radios were asked: the fake modules' and the supplicant's records.
cp "$root/system/lib/hw/bluetooth.requests" "$root/system/lib/hw/gps.requests" \
  "$root/data/misc/wifi/supplicant.requests" "$dir/"
case "$root" in
  */lcroot.*) rm -rf -- "$root" ;;
esac

# Result byte of record n: file offset 4 * n + 3 (1 pass, 2 fail).
result_of() { od -An -tu1 -j $((4 * $2 + 3)) -N1 "$1" | tr -d ' '; }
bt=$(result_of "$dir/PCBAtest.txt" 21)
wifi=$(result_of "$dir/PCBAtest.txt" 22)
gps=$(result_of "$dir/PCBAtest.txt" 23)
echo "demo-linecheck-radio: board Bluetooth $bt, WiFi $wifi, GPS $gps (1 = pass)"
echo "demo-linecheck-radio: frames and result file in $dir"
if [ "$bt" != 1 ] || [ "$wifi" != 1 ] || [ "$gps" != 1 ]; then
  echo "demo-linecheck-radio: a radio test did not record its pass" >&2
  exit 1
fi
