#!/usr/bin/env bash
# The feed demo: a small Java program loads libtideway as the messenger app
# does, creates the feed API over the app's thread launcher and a named UI
# loop, with its files under $OUT/feed/, logs a line through the feed's
# logger and prints the about-ads address, the deployment flag and the lines
# that reached CorvelSDKLog.txt and the app's log output. Needs $BUILD (a
# configured and built tree) and $OUT (the output directory).
set -euo pipefail
: "${BUILD:?}" "${OUT:?}"
JAVA=${JDK_HOME:-/usr/lib/jvm/java-17-openjdk-amd64}/bin/java

jars="$BUILD/java/foundation/corvel-foundation.jar:$BUILD/java/foundation_app/corvel-foundation-app.jar"
jars="$jars:$BUILD/java/feed/corvel-feed.jar:$BUILD/java/feed/corvel-feed-demo.jar"
mkdir -p "$OUT/feed"
"$JAVA" -Xcheck:jni -cp "$jars" com.corvel.feed.demo.FeedDemo "$BUILD/tideway/feed/libtideway.so" "$OUT/feed" \
  2>&1 | tee "$OUT/feed/feed-demo.txt"
