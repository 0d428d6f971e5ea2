#!/usr/bin/env bash
# Modem cases on the simulated phone, driven by a simulated LTE modem with two
# SIMs: the SIM card test (passes by itself), the emergency call test (PASS by
# touch; the "call" goes to the simulator), then the calibration pages, the
# version screen and the phone information screen over a fixture phase-check
# record. Leaves the frames, the program's log, the modem's command log, the
# result files and the MAC files the info screen made in $OUT/linecheck-modem/.
set -euo pipefail
: "${OUT:?OUT must name the output folder}" "${BUILD:?BUILD must name the build folder}"
source "$(dirname "${BASH_SOURCE[0]}")/linecheck-demo.sh"

dir="$OUT/linecheck-modem"
mkdir -p "$dir"
rm -f "$dir"/PCBAtest.txt "$dir"/wholephonetest.txt "$dir"/btmac.txt "$dir"/wifimac.txt \
  "$dir"/modem-commands.log

runner=$(lc_demo_runner demo-linecheck-modem)

# A working LTE modem: every channel answers; the version, calibration texts
# and IMEIs are made up. Registered at the first "AT+CREG?".
cat >"$dir/modem.script" <<'SCRIPT'
channel /dev/stty_lte0
channel /dev/stty_lte3
channel /dev/stty_lte1
reply AT+CGSN | 860000000000017 | OK
channel /dev/stty_lte4
reply AT+CGSN | 860000000000025 | OK
channel /dev/stty_lte2
any
reply AT | OK
reply AT+SMMSWAP=0 | OK
reply AT+CGMR | LCM-DEMO-MODEM-1.0.3 build 20261231 | OK
reply AT+SGMR=1,0,3,0 | BIT0:GSM850 calibrated PassBIT1:EGSM900 calibrated PassBIT2:DCS1800 Not calibratedBIT3:MMI Test | OK
reply AT+SGMR=1,0,3,1 | BIT0:BAND1 calibrated PassBIT1:BAND8 Not calibrated | OK
reply AT+SGMR=1,0,3,3 | BIT0:BAND3 PassBIT1:BAND7 PassBIT2:BAND40 Not calibrated | OK
reply AT+EUICC? | +EUICC: 0,1 | OK
reply AT+SFUN=2 | OK
reply AT+SFUN=4 | OK
reply AT+CREG? | +CREG: 2,1,"00C3","0010" | OK
reply ATD112@1,#; | OK
reply AT+SSAM=1 | OK
reply ATH | OK
SCRIPT

# The phase-check record (VM15 layout, 492 bytes, little-endian): three
# stations, the first passed, the second failed, the third not tested.
record="$dir/miscdata.bin"
head -c 492 /dev/zero >"$record"
put() { printf "$2" | dd of="$record" bs=1 seek="$1" conv=notrunc status=none; }
put 0 '51MV'
put 4 'LC20261231A001'
put 68 'LC20261231B001'
put 132 '\003\000\000\000'
put 136 'CALIBRATION'
put 151 'FINALTEST'
put 166 'AUDIO'
put 484 '\004\000\000\000'
put 488 '\002\000\000\000'

printf 'uid: 8A3F22C01D77\n' >"$dir/uid.txt"
printf 'Linux version 4.4.83-lc-demo (build@lc-demo) #1 SMP PREEMPT Thu Dec 31 2026\n' \
  >"$dir/version.txt"

# Screen 720x1280: menu row k is centred at y = 105 + 70 * (k - 1); the pass
# button is the green square in the lower left corner, centred at (80, 1200).
cat >"$dir/modem.steps" <<'SCRIPT'
# Root menu, fourth row: "> Phone Single Test Item", then on the second page, fourth
# row: "> Test SIM Card". It ends by itself: wait for the menu to log its end.
touch 360 315
key page
touch 360 315
log <> Test SIM Card> consume time
key power
# Root menu, fifth row: "> Proposed Items", then its first row: "> Test Tel".
touch 360 385
touch 360 105
touch 80 1200
key power
# Root menu, sixth row: "> Phone Information".
touch 360 455
# "> Cali Info": GSM, WCDMA and LTE pages (volume down turns the page).
touch 360 105
key down
key down
key down
key power
# "> Version", left with Power.
touch 360 175
key power
# "> Phone Info Test".
touch 360 245
key power
key power
SCRIPT

lc_demo_run demo-linecheck-modem "$runner" "$dir" --modem-sim "$dir/modem.script" \
  --prop ro.modem.l.count=2 --prop ro.product.model=LC-DEMO --prop ro.build.version.release=7.1.2 \
  --put "/dev/block/platform/sdio_emmc/by-name/miscdata=$record" \
  --put "/proc/version=$dir/version.txt" \
  --put "/sys/class/misc/vlmr_efuse_otp/uid=$dir/uid.txt" \
  --script "$dir/modem.steps"
root=$lc_demo_root
lc_demo_copy "$root" "$dir" productinfo/PCBAtest.txt productinfo/wholephonetest.txt
macs=ok
for mac in "$root/data/misc/bluedroid/btmac.txt" "$root/data/misc/wifi/wifimac.txt"; do
  if [ -f "$mac" ]; then cp "$mac" "$dir/"; else macs=missing; fi
done
lc_demo_remove_root "$root"

lc_demo_file_case "Test SIM Card" "$dir/wholephonetest.txt" 15
lc_demo_file_case "Test Tel" "$dir/wholephonetest.txt" 26
lc_demo_file_case "Test Tel (kept in the board file too)" "$dir/PCBAtest.txt" 26
# The call is dialled once and always hung up; nothing but the simulator saw it.
call=FAIL
if grep -q '^/dev/stty_lte2 ATD112@1,#;$' "$dir/modem-commands.log" &&
  sed -n '/ATD112/,$p' "$dir/modem-commands.log" | grep -q '^/dev/stty_lte2 ATH$'; then
  call=PASS
fi
demo_case "Emergency call dialled and hung up on the simulator" "$call" PASS
info=PASS
[ "$macs" = ok ] || info=FAIL
demo_case "Phone Info Test made the Bluetooth and WiFi MAC files" "$info" PASS
exit "$demo_differs"
