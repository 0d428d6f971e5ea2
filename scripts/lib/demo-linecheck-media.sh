#!/usr/bin/env bash
# Camera, audio, headset, FM and sound trigger tests on the simulated phone,
# from the board test menu, with a simulated modem for the loops: the back
# camera (one "capture", then PASS, with the flash), the other cameras, both
# loopbacks and the receiver (PASS), the headset (plugged in, key pressed,
# released, pressed; passes by itself), FM (101.7 MHz at raw strength 650;
# passes by itself) and the sound trigger (Start, then a wake-up byte).
# Leaves the frames, the program's log, the commands the modem, the audio
# pipe's reader and the command runner got, and PCBAtest.txt in
# $OUT/linecheck-media/.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/linecheck-demo.sh"
: "${OUT:?OUT must name the output folder}" "${BUILD:?BUILD must name the build folder}"

dir="$OUT/linecheck-media"
mkdir -p "$dir"
rm -f "$dir"/PCBAtest.txt "$dir"/modem-commands.log "$dir"/audio-commands.txt "$dir"/commands.txt

runner=$(lc_demo_runner demo-linecheck-media)

# An LTE modem that answers start-up and every loop command.
cat >"$dir/modem.script" <<'SCRIPT'
channel /dev/stty_lte0
channel /dev/stty_lte3
channel /dev/stty_lte1
reply AT+CGSN | 860000000000017 | OK
channel /dev/stty_lte4
reply AT+CGSN | 860000000000025 | OK
channel /dev/stty_lte2
any
default OK
reply AT+CGMR | LCM-DEMO-MODEM-1.0.3 | OK
SCRIPT

# Screen 720x1280: menu row k is centred at y = 105 + 70 * (k - 1); the pass
# button is the square in the lower left corner, centred at (80, 1200), the
# middle button is centred at (360, 1200). With only these cases enabled the
# board menu lists Front Camera, Front Aux Camera, Back Camera, Back Aux
# Camera, Main Loopback, Assis Loopback, Receiver, Headset, FM and
# Soundtrigger.
cat >"$dir/media.steps" <<'SCRIPT'
# Root menu, third row: "> Board Single Test Item".
touch 360 245
# The cameras: PASS on each preview; the back camera captures once first.
touch 360 105
touch 80 1200
touch 360 175
touch 80 1200
touch 360 245
touch 360 1200
log mmitest: switch to capture
touch 80 1200
touch 360 315
touch 80 1200
# Both loopbacks and the receiver.
touch 360 385
touch 80 1200
touch 360 455
touch 80 1200
touch 360 525
touch 80 1200
# Headset: plugged in with a microphone, then its key pressed, released,
# pressed; the third change passes the test.
touch 360 595
node /sys/class/switch/h2w/state 1
log mmitest:outdevice:4,indevice:4
event headset 1 226 1
log check_headset_by_node: ret=1
event headset 1 226 0
log check_headset_by_node: ret=0
event headset 1 226 1
log select menu = <> Test Headset> consume time
# FM: the headset is still in; the seek finds 101.7 MHz and passes.
touch 360 665
log select menu = <> Test FM> consume time
# Sound trigger: Start, then the chip recognises the sample.
touch 360 735
touch 360 1200
log soundtrigger thread sleep
report 1
log select menu = <> Test Soundtrigger> consume time
key power
SCRIPT

lc_demo_run demo-linecheck-media "$runner" "$dir" --cases 6,49,7,50,8,9,10,12,13,18,46 \
  --modem-sim "$dir/modem.script" --prop ro.modem.l.count=2 --script "$dir/media.steps"
root=$lc_demo_root
lc_demo_copy "$root" "$dir" productinfo/PCBAtest.txt
lc_demo_remove_root "$root"
# The flash commands the runner recorded instead of running them.
sed -n 's/.*lc_host: not run: //p' "$dir/linecheck.log" >"$dir/commands.txt"

for entry in "Test Front Camera:6" "Test Front Aux Camera:49" "Test Back Camera:7" \
  "Test Flash (with the back camera):8" "Test Back Aux Camera:50" "Test Main Loopback:9" \
  "Test Assis Loopback:10" "Test Receiver:12" "Test Headset:13" "Test FM:18" \
  "Test Soundtrigger:46"; do
  lc_demo_file_case "${entry%%:*}" "$dir/PCBAtest.txt" "${entry##*:}"
done
echo "  (recorded: $(grep -c VMVLOOP "$dir/modem-commands.log" || true) loop commands to the modem," \
  "$(wc -l <"$dir/audio-commands.txt") audio commands, $(wc -l <"$dir/commands.txt") flash commands)"
exit "$demo_differs"
