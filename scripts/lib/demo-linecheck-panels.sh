#!/usr/bin/env bash
# Panel tests on the simulated phone: the LED test from the board test menu
# and the LCD test from the phone test menu, each answered PASS with a touch
# on the on-screen pass button. Leaves the frames, the program's log and the
# two result files in $OUT/linecheck-panels/.
set -euo pipefail
: "${OUT:?OUT must name the output folder}" "${BUILD:?BUILD must name the build folder}"

dir="$OUT/linecheck-panels"
mkdir -p "$dir"
rm -f "$dir/PCBAtest.txt" "$dir/wholephonetest.txt"

runner="$BUILD/tools/lc_host/linecheck_host"
if [ ! -x "$runner" ]; then
  echo "demo-linecheck-panels: $runner was not built (libpng missing?)" >&2
  exit 1
fi

# Screen 720x1280: menu row k is centred at y = 105 + 70 * (k - 1); the pass
# button is the green square in the lower left corner, centred at (80, 1200).
cat >"$dir/panels.script" <<'SCRIPT'
# Root menu, third row: "> Board Single Test Item".
touch 360 245
# Board menu, fourth row: "> Test LED". Let the LEDs go round once.
touch 360 315
log loop = 3!
touch 80 1200
# Back to the root menu, fourth row: "> Phone Single Test Item".
key power
touch 360 315
# Phone menu, first row: "> Test Lcd". The five colours take 2.5 s; the
# step ends when the verdict buttons wait.
touch 360 105
touch 80 1200
key power
SCRIPT

log="$dir/lc_host.out"
"$runner" --out "$dir" --keep-root --script "$dir/panels.script" | tee "$log"
root=$(sed -n 's/^lc_host: fixture root kept at //p' "$log" | tail -n 1)
if [ -z "$root" ] || [ ! -d "$root/productinfo" ]; then
  echo "demo-linecheck-panels: the runner did not keep its fixture root" >&2
  exit 1
fi
cp "$root/productinfo/PCBAtest.txt" "$root/productinfo/wholephonetest.txt" "$dir/"
case "$root" in
  */lcroot.*) rm -rf -- "$root" ;;
esac

# Result byte of record n: file offset 4 * n + 3 (1 pass, 2 fail).
result_of() { od -An -tu1 -j $((4 * $2 + 3)) -N1 "$1" | tr -d ' '; }
led=$(result_of "$dir/PCBAtest.txt" 44)
lcd=$(result_of "$dir/wholephonetest.txt" 0)
echo "demo-linecheck-panels: board LED result $led, phone LCD result $lcd (1 = pass)"
echo "demo-linecheck-panels: frames and result files in $dir"
if [ "$led" != 1 ] || [ "$lcd" != 1 ]; then
  echo "demo-linecheck-panels: a panel test did not record its pass" >&2
  exit 1
fi
