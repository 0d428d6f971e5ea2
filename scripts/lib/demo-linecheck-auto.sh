#!/usr/bin/env bash
# The board auto test on the simulated phone, from the root menu: every case
# of the board run whose stand-in the simulated phone has, each passed as its
# screen asks. The SIM card is scripted to fail at first (the simulated modem
# reports the first SIM missing once): the Multi Test Report shows its red
# line, "Retest Fail" re-runs just the SIM card test, which then passes, and
# PCBAtest.txt holds PASS for every case of the run, with the verdict the
# rules give (checked for both files). Then the board, phone and proposed
# reports. Leaves the frames of every screen, the program's log,
# the modem's command log and the result files in $OUT/linecheck-auto/.
set -euo pipefail
: "${OUT:?OUT must name the output folder}" "${BUILD:?BUILD must name the build folder}"
source "$(dirname "${BASH_SOURCE[0]}")/linecheck-demo.sh"

dir="$OUT/linecheck-auto"
mkdir -p "$dir"
rm -f "$dir"/frame-*.png "$dir/PCBAtest.txt" "$dir/wholephonetest.txt" "$dir/modem-commands.log"

runner=$(lc_demo_runner demo-linecheck-auto)
scripts="$(cd "$(dirname "${BASH_SOURCE[0]}")/../../tools/lc_host/scripts" && pwd)"

# The board run's cases that have a stand-in on the simulated phone, in the
# order the auto test runs them (the SD card, the SIM card and the radios
# are judged in the summary); the steps of auto-test-tp.steps, auto-test.steps
# and auto-test-otg.steps answer them, auto-test-retest.steps the end of the
# run. Each case id with its name, for the check at the end.
cases="1:tp 5:vibrator-backlight 44:led 3:key 6:front-camera 49:front-aux-camera 7:back-camera
50:back-aux-camera 9:main-loopback 10:assis-loopback 12:receiver 16:charge 20:mtv 14:sdcard
15:sim 13:headset 18:fm 34:gyroscope 41:fingersor 21:bluetooth 22:wifi 23:gps 26:tel 25:otg"
ids=$(for c in $cases; do printf '%s,' "${c%%:*}"; done)
ids=${ids%,}

# Screen 720x1280: menu row k is centred at y = 105 + 70 * (k - 1).
# Root menu, first row: "> Board Auto Test"; after the run, the seventh to
# ninth rows: the board, phone and proposed reports, each left with Power.
reports="touch 360 525; key power; touch 360 595; key power; touch 360 665; key power"

lc_demo_run demo-linecheck-auto "$runner" "$dir" --cases "$ids" \
  --modem-sim "$scripts/auto-test.modem" --prop ro.modem.l.count=2 \
  -e "touch 360 105" --script "$scripts/auto-test-tp.steps" --script "$scripts/auto-test.steps" \
  --script "$scripts/auto-test-otg.steps" --script "$scripts/auto-test-retest.steps" \
  -e "$reports"
root=$lc_demo_root
lc_demo_copy "$root" "$dir" productinfo/PCBAtest.txt productinfo/wholephonetest.txt
lc_demo_remove_root "$root"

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
# The verdict bytes (file offset 255; 0 undecided, 1 pass, 2 fail). The
# board run passed every case it could, but "test mtv" is enabled, counts
# and records nothing, so the board file stays undecided; the phone file is
# never saved in this run. Either reading 1 would be a PASS for an untested
# case.
for entry in PCBAtest.txt:0 wholephonetest.txt:0; do
  file=${entry%%:*}
  want=${entry##*:}
  verdict=$(result_of "$dir/$file" 63)  # record 63's result byte
  echo "demo-linecheck-auto: $file verdict $verdict (want $want)"
  if [ "$verdict" != "$want" ]; then
    echo "demo-linecheck-auto: $file holds the wrong verdict" >&2
    failed=1
  fi
done
if ! grep -q "mmitest retest fail cases!" "$dir/linecheck.log"; then
  echo "demo-linecheck-auto: the failed case was not retested" >&2
  failed=1
fi
echo "demo-linecheck-auto: frames, log and result files in $dir"
if [ "$failed" != 0 ]; then
  echo "demo-linecheck-auto: a case of the run did not record its pass" >&2
  exit 1
fi
