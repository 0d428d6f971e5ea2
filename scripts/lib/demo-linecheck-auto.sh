#!/usr/bin/env bash
# The board auto test on the simulated phone, from the root menu: every case
# of the board run whose stand-in the simulated phone has, each passed as its
# screen asks. The SIM card is scripted to fail at first (the simulated modem
# reports the first SIM missing once): the Multi Test Report shows its red
# line, "Retest Fail" re-runs just the SIM card test, which then passes, and
# PCBAtest.txt holds PASS for every case of the run. Then the board, phone
# and proposed reports. Leaves the frames of every screen, the program's log,
# the modem's command log and PCBAtest.txt in $OUT/linecheck-auto/.
set -euo pipefail
: "${OUT:?OUT must name the output folder}" "${BUILD:?BUILD must name the build folder}"

dir="$OUT/linecheck-auto"
mkdir -p "$dir"
rm -f "$dir/PCBAtest.txt" "$dir/wholephonetest.txt" "$dir/modem-commands.log"

runner="$BUILD/tools/lc_host/linecheck_host"
if [ ! -x "$runner" ]; then
  echo "demo-linecheck-auto: $runner was not built (libpng missing?)" >&2
  exit 1
fi

# The board run's cases that have a stand-in on the simulated phone, in the
# order the auto test runs them (14 SD card and 15 SIM card are judged in the
# summary). Each case id with its name, for the check at the end.
cases="5:vibrator-backlight 44:led 3:key 16:charge 20:mtv 14:sdcard 15:sim 41:fingersor
26:tel 25:otg"
ids=$(for c in $cases; do printf '%s,' "${c%%:*}"; done)
ids=${ids%,}

# Two SIMs on an LTE modem, registered at once. The first SIM check finds
# SIM 1 missing (state 1); every later one finds both SIMs.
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
reply AT+SGMR=1,0,3,0 | BIT0:GSM850 calibrated Pass | OK
reply AT+SGMR=1,0,3,1 | BIT0:BAND1 calibrated Pass | OK
reply AT+SGMR=1,0,3,3 | BIT0:BAND3 Pass | OK
reply AT+EUICC? | +EUICC: 1,1 | OK
reply AT+EUICC? | +EUICC: 0,1 | OK
reply AT+SFUN=2 | OK
reply AT+SFUN=4 | OK
reply AT+CREG? | +CREG: 2,1,"00C3","0010" | OK
reply ATD112@1,#; | OK
reply AT+SSAM=1 | OK
reply ATH | OK
SCRIPT

# Screen 720x1280: menu row k is centred at y = 105 + 70 * (k - 1); the pass
# button is the square in the lower left corner, centred at (80, 1200), the
# middle button ("Retest Fail", Start) is centred at (360, 1200). Cases that
# end by themselves or count down are followed through the auto test's log
# line at their end before the next answer.
cat >"$dir/auto.steps" <<'SCRIPT'
# Root menu, first row: "> Board Auto Test".
touch 360 105
# Vibrator & Backlight: PASS once it waits.
touch 80 1200
log select menu = <> Test Vibrator & Backlight> consume time
# LED: let the LEDs go round once, then PASS.
log loop = 3!
touch 80 1200
log select menu = <> Test LED> consume time
# Key: the three keys of the phone; it passes by itself.
key power
key up
key down
log select menu = <> Test Key> consume time
# Charge passes by itself; "test mtv" has nothing to test.
log select menu = <> Test Charge> consume time
log select menu = <> test mtv> consume time
# Fingersor: Start to initialise, Start to recognise.
touch 360 1200
touch 360 1200
log select menu = <> Test Fingersor> consume time
# Tel: the call goes to the simulated modem; PASS.
log ATD112
touch 80 1200
log select menu = <> Test Tel> consume time
# OTG: PASS once the disk's size is shown.
log /sys/block/sda/size value = 15633408
touch 80 1200
log select menu = <> Test OTG> consume time
# The Multi Test Report: the SIM card fails. Then "Retest Fail".
log show_multi_test_result: mmitest pmenu[1].title=> Test SIM Card
log mmitest get sim2, state=
touch 360 1200
# The SIM card test again: both SIMs now; it passes by itself and the board
# file is saved.
log sim_check_thread: get sim2, state=0
log write_bin: /productinfo/PCBAtest.txt
# Root menu, seventh to ninth rows: the board, phone and proposed reports.
touch 360 525
key power
touch 360 595
key power
touch 360 665
key power
SCRIPT

log="$dir/lc_host.out"
"$runner" --out "$dir" --keep-root --cases "$ids" --modem-sim "$dir/modem.script" \
  --prop ro.modem.l.count=2 --script "$dir/auto.steps" | tee "$log"
root=$(sed -n 's/^lc_host: fixture root kept at //p' "$log" | tail -n 1)
if [ -z "$root" ] || [ ! -d "$root/productinfo" ]; then
  echo "demo-linecheck-auto: the runner did not keep its fixture root" >&2
  exit 1
fi
cp "$root/productinfo/PCBAtest.txt" "$root/productinfo/wholephonetest.txt" "$dir/"
case "$root" in
  */lcroot.*) rm -rf -- "$root" ;;
esac

# Result byte of record n: file offset 4 * n + 3 (1 pass, 2 fail).
result_of() { od -An -tu1 -j $((4 * $2 + 3)) -N1 "$1" | tr -d ' '; }
failed=0
for c in $cases; do
  id=${c%%:*}
  name=${c#*:}
  result=$(result_of "$dir/PCBAtest.txt" "$id")
  # "test mtv" has nothing to test and records nothing.
  want=1
  [ "$id" = 20 ] && want=0
  echo "demo-linecheck-auto: $name result $result (want $want; 1 = pass)"
  [ "$result" = "$want" ] || failed=1
done
if ! grep -q "mmitest retest fail cases!" "$dir/linecheck.log"; then
  echo "demo-linecheck-auto: the failed case was not retested" >&2
  failed=1
fi
echo "demo-linecheck-auto: board verdict $(result_of "$dir/PCBAtest.txt" 63) (1 = pass)"
echo "demo-linecheck-auto: frames, log and result files in $dir"
if [ "$failed" != 0 ]; then
  echo "demo-linecheck-auto: a case of the run did not record its pass" >&2
  exit 1
fi
