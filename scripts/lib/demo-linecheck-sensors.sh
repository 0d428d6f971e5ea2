#!/usr/bin/env bash
# Touch and sensor tests on the simulated phone, from the phone test menu:
# "> Test TP" (one finger traced over every cell of its frame), "> Test
# Multi TP" (two fingers pinch the yellow squares together), light and
# proximity (a hand over the sensor and away, two changes of the light),
# the gyroscope (turned about each axis in turn), the accelerometer (stood
# on each edge), the magnetic field (moving on each axis) and the pressure
# (one reading); then from the proposed items the calibrations of the
# accelerometer, the gyroscope, the magnetic field and the proximity sensor
# (manual at 3 cm and 5 cm, and automatic), which the simulated sensor hub
# lets go on and then finishes. Leaves the frames, the program's log, the
# hub's commands and the result files in $OUT/linecheck-sensors/.
set -euo pipefail
: "${OUT:?OUT must name the output folder}" "${BUILD:?BUILD must name the build folder}"
source "$(dirname "${BASH_SOURCE[0]}")/linecheck-demo.sh"

dir="$OUT/linecheck-sensors"
mkdir -p "$dir"
rm -f "$dir/PCBAtest.txt" "$dir/wholephonetest.txt"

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

# With only these cases enabled the phone menu lists TP, Multi TP,
# Light&Proximity, Gyroscope, Accelerometer, Magnetic and Pressure, the
# proposed items Acceler Cali, Gyroscope Cali, Magnetic Cali, Proximity
# Manual Cali and Proximity Auto Cali. The sensor tests end by themselves
# once their sensor moved as they ask; each is followed until the menu logs
# its end.
cat >"$dir/sensors.script" <<SCRIPT
# Root menu, fourth row: "> Phone Single Test Item".
touch 360 315
# "> Test TP": once its worker holds the touch screen, the trace passes it
# on the last cell.
touch 360 105
log tp_width=720
trace $trace
log select menu = <> Test TP> consume time
# "> Test Multi TP": two fingers on the yellow squares at (560, 320) and
# (160, 1120), pinched together in two moves.
touch 360 175
log tp width=720
pinch 560 320 160 1120 520 380 200 1060 460 460 260 980
log select menu = <> Test Multi TP> consume time
# "> Test Light&Proximity": near, far, then 120 and 350 lux.
touch 360 245
input proximity 0
input proximity 5
input light 120
input light 350
log select menu = <> Test Light&Proximity> consume time
# "> Test Gyroscope": turned about X, Y and Z.
touch 360 315
log gsensor_thread: activate sensor
sensor gyroscope 5.2 0.1 -0.3
sensor gyroscope 0.2 -4.8 0.4
sensor gyroscope -0.1 0.3 6.1
log select menu = <> Test Gyroscope> consume time
# "> Test Accelerometer": about 1 g along X, then Y, then Z.
touch 360 385
input accelerometer 980 0 0
input accelerometer 0 980 0
input accelerometer 0 0 980
log select menu = <> Test Accelerometer> consume time
# "> Test Magnetic": after the first readings are dropped, a reference,
# then each axis more than 20 away from it.
touch 360 455
log discard the first time data
sensor magnetic 10 20 30
sensor magnetic 45 20 30
sensor magnetic 45 55 30
sensor magnetic 45 55 65
log select menu = <> Test Magnetic> consume time
# "> Test Pressure": one reading in 900..1100 hPa.
touch 360 525
log psensor_thread: activate sensor success
sensor pressure 1013.2
log select menu = <> Test Pressure> consume time
key power
# Root menu, fifth row: "> Proposed Items". Each calibration writes step 0,
# waits 4 s, writes step 1 and reads the hub's answer (2: go on), then step
# 3 and its answer (0: success); the phone lies still meanwhile.
touch 360 385
hub 2 0
touch 360 105
log asensorcali_thread: activate sensor
sensor accelerometer 0.1 -0.2 9.8
log select menu = <> Acceler Cali> consume time
hub 2 0
touch 360 175
log gsensorcali_thread: activate sensor
sensor gyroscope 0.0 0.1 0.0
log select menu = <> Gyroscope Cali> consume time
hub 2 0
touch 360 245
log msensorcali_thread: activate sensor
sensor magnetic 12.5 -30.1 41.0
log select menu = <> Magnetic Cali> consume time
# Manual proximity: Start with the shelter at 3 cm, then at 5 cm.
hub 2 0 2 0
touch 360 315
touch 360 1200
log 2 or 2 ready to start
touch 360 1200
log select menu = <> Proximity Manual Cali> consume time
hub 2 0
touch 360 385
log prosensorcali_auto_thread: activate sensor
sensor proximity 5
log select menu = <> Proximity Auto Cali> consume time
key power
SCRIPT

lc_demo_run demo-linecheck-sensors "$runner" "$dir" --cases 1,2,35,34,31,32,36,51,52,53,54 \
  --script "$dir/sensors.script"
root=$lc_demo_root
lc_demo_copy "$root" "$dir" productinfo/PCBAtest.txt productinfo/wholephonetest.txt
lc_demo_remove_root "$root"

for entry in "Test TP:1" "Test Multi TP:2" "Test Light&Proximity:35" "Test Gyroscope:34" \
  "Test Accelerometer:31" "Test Magnetic:32" "Test Pressure:36" "Acceler Cali:51" \
  "Gyroscope Cali:52" "Magnetic Cali:53"; do
  lc_demo_file_case "${entry%%:*}" "$dir/wholephonetest.txt" "${entry##*:}"
done
# Both proximity calibrations keep their verdict in record 54: the menu's
# log tells each.
lc_demo_menu_case "$dir/linecheck.log" "> Proximity Manual Cali"
lc_demo_menu_case "$dir/linecheck.log" "> Proximity Auto Cali"
echo "  (the sensor hub got $(wc -l <"$dir/hub-commands.txt") commands)"
exit "$demo_differs"
