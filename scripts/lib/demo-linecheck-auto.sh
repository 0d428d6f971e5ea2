#!/usr/bin/env bash
# The board and the phone auto test on the simulated phone, one after the
# other from the root menu: every case of each run, each passed as its
# screen asks (touches, two fingers, the sensors, the sensor hub, the
# headset, the simulated modem). In the board run the SIM card fails at
# first (the simulated modem reports the first SIM missing once): the Multi
# Test Report shows its red line, "Retest Fail" re-runs just the SIM card
# test, which then passes. The phone run (the LCD test first) finds both
# SIMs and leaves the summary with Back. Then the board, phone and proposed
# reports. Leaves the frames of every screen, the program's log, the
# modem's and the sensor hub's command logs and the result files in
# $OUT/linecheck-auto/.
set -euo pipefail
: "${OUT:?OUT must name the output folder}" "${BUILD:?BUILD must name the build folder}"
source "$(dirname "${BASH_SOURCE[0]}")/linecheck-demo.sh"

dir="$OUT/linecheck-auto"
mkdir -p "$dir"
rm -f "$dir/PCBAtest.txt" "$dir/wholephonetest.txt" "$dir/modem-commands.log"

runner=$(lc_demo_runner demo-linecheck-auto)
scripts="$(cd "$(dirname "${BASH_SOURCE[0]}")/../../tools/lc_host/scripts" && pwd)"

# The board run's cases, in the order the auto test runs them (the SD card,
# the SIM card and the radios are judged in the summary), each case id with
# its title; the phone run has the LCD test (id 0) first. Every id that has a
# case is enabled. The steps of auto-test-tp.steps, auto-test.steps and
# auto-test-otg.steps answer them, auto-test-retest.steps the end of the
# board run.
cases="1:Test TP|2:Test Multi TP|5:Test Vibrator & Backlight|44:Test LED|3:Test Key
|6:Test Front Camera|49:Test Front Aux Camera|7:Test Back Camera|50:Test Back Aux Camera
|9:Test Main Loopback|10:Test Assis Loopback|12:Test Receiver|16:Test Charge|20:test mtv
|14:Test Sdcard|15:Test SIM Card|13:Test Headset|18:Test FM|52:Gyroscope Cali|51:Acceler Cali
|54:Proximity Auto Cali|35:Test Light&Proximity|34:Test Gyroscope|31:Test Accelerometer
|32:Test Magnetic|41:Test Fingersor|36:Test Pressure|21:Test Bluetooth|22:Test WiFi|23:Test GPS
|26:Test Tel|25:Test OTG"

# Screen 720x1280: menu row k is centred at y = 105 + 70 * (k - 1). Root
# menu, first row: "> Board Auto Test", second: "> Phone Auto Test"; the
# seventh to ninth rows: the board, phone and proposed reports, each left
# with Power. The phone run's summary finds every case passed: its Back
# button (the right one, centred at (640, 1200)) ends the run.
phone_end="log show_multi_test_result: mmitest pmenu[1].title=> Test SIM Card
log mmitest get sim2, state=
touch 640 1200
log write_bin: /productinfo/wholephonetest.txt"
reports="touch 360 525; key power; touch 360 595; key power; touch 360 665; key power"

lc_demo_run demo-linecheck-auto "$runner" "$dir" \
  --modem-sim "$scripts/auto-test.modem" --prop ro.modem.l.count=2 \
  -e "touch 360 105" --script "$scripts/auto-test-tp.steps" --script "$scripts/auto-test.steps" \
  --script "$scripts/auto-test-otg.steps" --script "$scripts/auto-test-retest.steps" \
  -e "touch 360 175" --script "$scripts/auto-test-lcd.steps" \
  --script "$scripts/auto-test-tp.steps" --script "$scripts/auto-test.steps" \
  --script "$scripts/auto-test-otg.steps" -e "$phone_end" -e "$reports"
root=$lc_demo_root
lc_demo_copy "$root" "$dir" productinfo/PCBAtest.txt productinfo/wholephonetest.txt
lc_demo_remove_root "$root"

# The board run's part of the log: a SIM card test that ran after "Retest
# Fail" there had failed in the summary.
board_log=$(sed '/mmitest select menu = <> Phone Auto Test>$/q' "$dir/linecheck.log")
sim_story=""
if printf '%s\n' "$board_log" | sed -n '/mmitest retest fail cases!/,$p' | grep -q 'sim_check_thread:'; then
  sim_story="FAIL, then %s on Retest Fail"
fi

tell_run() {
  local file=$1 list=$2 entry id title want got
  while IFS= read -r entry; do
    entry=${entry#|}
    [ -n "$entry" ] || continue
    id=${entry%%:*}
    title=${entry#*:}
    # "test mtv" has nothing to test and records nothing.
    want=PASS
    [ "$id" = 20 ] && want=NA
    got=$(result_word "$(result_of "$file" "$id")")
    if [ "$id" = 15 ] && [ -n "${3:-}" ]; then
      # shellcheck disable=SC2059
      demo_case "$title" "$got" "$want" "$(printf "$3" "$got")"
    else
      demo_case "$title" "$got" "$want"
    fi
  done < <(printf '%s\n' "$list" | tr '|' '\n')
}

demo_indent="  "
echo "  Board Auto Test:"
tell_run "$dir/PCBAtest.txt" "$cases" "$sim_story"
echo "  Phone Auto Test:"
tell_run "$dir/wholephonetest.txt" "0:Test Lcd|$cases"
# The verdict bytes (record 63; 0 undecided, 1 pass, 2 fail). Every case
# the runs could test passed, but "test mtv" is enabled, counts for the
# verdict and records nothing, so both files stay undecided: a 1 would be a
# PASS for an untested case.
for file in PCBAtest.txt wholephonetest.txt; do
  verdict=$(result_of "$dir/$file" 63)
  if [ "$verdict" = 0 ]; then
    echo "  ($file: verdict undecided, as \"test mtv\" records nothing)"
  else
    echo "  $file: verdict $verdict (expected 0, undecided)"
    demo_differs=1
  fi
done
exit "$demo_differs"
