#!/usr/bin/env bash
# Power and storage tests on the simulated phone, from the board test menu:
# charge (a USB charger, readings around 400 mA; passes by itself), SD card
# (a card image), EMMC, RTC on the real clock, fingerprint (Start, Start, a
# finger detected) and OTG (a typeC port in host role with a USB disk, then
# PASS). Leaves the frames, the program's log, the stop_charge node, the SD
# test file as the card holds it (the folder /card of the phone's root that
# stands for the card's file system), the recorded mounts and PCBAtest.txt
# in $OUT/linecheck-power/.
set -euo pipefail
: "${OUT:?OUT must name the output folder}" "${BUILD:?BUILD must name the build folder}"
source "$(dirname "${BASH_SOURCE[0]}")/linecheck-demo.sh"

dir="$OUT/linecheck-power"
mkdir -p "$dir"
rm -f "$dir/PCBAtest.txt" "$dir/stop_charge" "$dir/test.txt" "$dir/mounts.txt"

runner=$(lc_demo_runner demo-linecheck-power)

# Screen 720x1280: menu row k is centred at y = 105 + 70 * (k - 1); the pass
# button is the square in the lower left corner, centred at (80, 1200), the
# middle button is centred at (360, 1200). With only these cases enabled the
# board menu lists Charge, Sdcard, EMMC, RTC, Fingersor and OTG.
cat >"$dir/power.script" <<'SCRIPT'
# Root menu, third row: "> Board Single Test Item".
touch 360 245
# Each case that ends by itself is followed until the menu logs its end.
touch 360 105
log select menu = <> Test Charge> consume time
touch 360 175
log select menu = <> Test Sdcard> consume time
touch 360 245
log select menu = <> Test EMMC> consume time
touch 360 315
log select menu = <> Test RTC> consume time
# Fingersor: Start to initialise, Start to recognise.
touch 360 385
touch 360 1200
touch 360 1200
log select menu = <> Test Fingersor> consume time
# OTG: PASS once the disk's size is shown.
touch 360 455
log /sys/block/sda/size value = 15633408
touch 80 1200
log select menu = <> Test OTG> consume time
key power
SCRIPT

lc_demo_run demo-linecheck-power "$runner" "$dir" --cases 16,14,45,24,41,25 \
  --script "$dir/power.script"
root=$lc_demo_root
lc_demo_copy "$root" "$dir" productinfo/PCBAtest.txt \
  sys/class/power_supply/battery/stop_charge card/test.txt
# The mount point beside the card holds nothing: the file went to the card.
beside_card=no
[ -e "$root/storage/sdcard0/test.txt" ] && beside_card=yes
lc_demo_remove_root "$root"

for entry in "Test Charge:16" "Test Sdcard:14" "Test EMMC:45" "Test RTC:24" \
  "Test Fingersor:41" "Test OTG:25"; do
  lc_demo_file_case "${entry%%:*}" "$dir/PCBAtest.txt" "${entry##*:}"
done
test_bytes() { for i in $(seq 0 511); do printf "\\$(printf '%03o' $((i % 256)))"; done; }
if cmp -s "$dir/test.txt" <(test_bytes) && [ "$beside_card" = no ]; then
  echo "  (test.txt on the card: bytes 0 to 255 twice)"
else
  echo "  test.txt is not on the card as written (expected bytes 0 to 255 twice on the card)"
  demo_differs=1
fi
echo "  (stop_charge holds$(od -An -c "$dir/stop_charge" | tr -s ' '); mounts recorded, not made:" \
  "$(wc -l <"$dir/mounts.txt" 2>/dev/null || echo 0))"
exit "$demo_differs"
