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
source "$(dirname "${BASH_SOURCE[0]}")/part-cases.sh"
for start in first second; do
  out="$OUT/feed/feed-demo-$start.txt"
  rc=0
  "$JAVA" -Xcheck:jni -cp "$jars" com.corvel.feed.demo.FeedDemo "$BUILD/tideway/feed/libtideway.so" \
    "$OUT/feed" "$start" "$production" "$integration" "$ads_production" "$ads_integration" \
    >"$out" 2>&1 || rc=$?
  got=FAIL
  [ "$rc" = 0 ] && grep -q "^feed demo: $start start ok" "$out" && got=PASS
  if [ "$start" = first ]; then
    what="First start: feeds fetched, posts and an ad liked, ads reported viewed"
  else
    what="Second start: ads before sign-in, the stored feed with its likes"
  fi
  demo_case "$what" "$got" PASS "$got ($(grep -c '' "$out") lines in feed/$(basename "$out"))"
  [ "$got" = PASS ] || grep '^feed demo: ' "$out" | sed 's/^/    /' >&2
done
exit "$demo_differs"
