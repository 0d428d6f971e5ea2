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
mkdir -p "$OUT/effects"
"$JAVA" -Xcheck:jni -cp "$cp" -Djava.library.path="$libs" com.halvard.optiframe.demo.FaceDemo "$OUT/effects/models" \
  2>&1 | tee "$OUT/effects/face-demo.txt"
