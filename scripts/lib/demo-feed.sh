#!/usr/bin/env bash
# The feed demo: a small Java program loads libtideway as the messenger app
# does and drives the feed and the ads against a loopback service (the
# configured feed and ads hosts are sent to it over plain http, nothing else
# is reached).
# Its data directory $OUT/feed/data is emptied first, then the program runs
# twice on it:
#   first start   checks the library's log lines, fetches the generic and
#                 the personalised feed (signing in first), likes and
#                 unlikes posts, fetches again and prints every item, the
#                 thread of every result and the server's requests; then
#                 fetches ads (with the token), likes one, fetches again,
#                 reports each ad viewed and prints the impression and
#                 view hits the server counted;
#   second start  fetches ads before any sign-in (the liked ad is still
#                 liked), then prints the stored feed the app is handed at
#                 start-up, with the likes laid over it.
# Needs $BUILD (a configured and built tree) and $OUT (the output directory).
set -euo pipefail
: "${BUILD:?}" "${OUT:?}"
JAVA=${JDK_HOME:-/usr/lib/jvm/java-17-openjdk-amd64}/bin/java

setting() { sed -n "s/^$1:[A-Z]*=//p" "$BUILD/CMakeCache.txt"; }
production=$(setting TIDEWAY_FEED_SERVICE_HOST_PRODUCTION)
integration=$(setting TIDEWAY_FEED_SERVICE_HOST_INTEGRATION)
ads_production=$(setting TIDEWAY_ADS_SERVICE_HOST_PRODUCTION)
ads_integration=$(setting TIDEWAY_ADS_SERVICE_HOST_INTEGRATION)

jars="$BUILD/java/foundation/corvel-foundation.jar:$BUILD/java/foundation_app/corvel-foundation-app.jar"
jars="$jars:$BUILD/java/feed/corvel-feed.jar:$BUILD/java/feed/corvel-feed-demo.jar"
rm -rf "$OUT/feed/data"
mkdir -p "$OUT/feed/data"
for start in first second; do
  echo "---- feed demo, $start start"
  "$JAVA" -Xcheck:jni -cp "$jars" com.corvel.feed.demo.FeedDemo "$BUILD/tideway/feed/libtideway.so" \
    "$OUT/feed" "$start" "$production" "$integration" "$ads_production" "$ads_integration" 2>&1 | tee "$OUT/feed/feed-demo-$start.txt"
done
