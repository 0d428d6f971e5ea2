#!/usr/bin/env bash
# The effect host demo: a small Java program loads libglimmerhost as the
# camera app does, prepares the services of an effect with face tracking,
# feeds synthetic 640x480 camera frames (some rotated) and prints the face
# records that the engine stand-in reads back. Needs $BUILD (a configured
# and built tree) and $OUT (the output directory).
set -euo pipefail
: "${BUILD:?}" "${OUT:?}"
JAVA=${JDK_HOME:-/usr/lib/jvm/java-17-openjdk-amd64}/bin/java

cp="$BUILD/platform/qzjni/qzjni.jar:$BUILD/java/effects/effects.jar:$BUILD/java/effects/effects-demo.jar"
libs="$BUILD/effects:$BUILD/platform/nuvex"
source "$(dirname "${BASH_SOURCE[0]}")/part-cases.sh"
mkdir -p "$OUT/effects"
out="$OUT/effects/face-demo.txt"
rc=0
"$JAVA" -Xcheck:jni -cp "$cp" -Djava.library.path="$libs" com.halvard.optiframe.demo.FaceDemo "$OUT/effects/models" \
  >"$out" 2>&1 || rc=$?

# One case per frame fed: a face record must come back for it.
while IFS=$'\t' read -r frame found; do
  demo_case "${frame#frame }" "$found" PASS "$([ "$found" = PASS ] && echo "a face" || echo "no face")"
done < <(awk '
  /^frame / { if (f != "") print f "\t" r; f = $0; r = "FAIL"; next }
  /^  no (face|result)$/ { next }
  /^  / { if (f != "") r = "PASS" }
  END { if (f != "") print f "\t" r }' "$out")
released=FAIL
grep -q 'effect stopped; provider released: true' "$out" && released=PASS
demo_case "Effect stopped, face tracker provider released" "$released" PASS
if [ "$rc" != 0 ]; then
  echo "demo-effects: the face demo failed (exit $rc):" >&2
  tail -n 5 "$out" | sed 's/^/  /' >&2
  exit 1
fi
exit "$demo_differs"
