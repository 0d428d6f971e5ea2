package com.corvel.feed.demo;

import com.corvel.app.foundation.ExecutorEventLoop;
import com.corvel.feed.AdsAdapter;
import com.corvel.feed.AdsItem;
import com.corvel.feed.FeedApi;
import com.corvel.feed.ViewedAdsItem;
import java.util.List;
import java.util.Map;
import java.util.TreeMap;
import java.util.concurrent.CompletableFuture;
import java.util.concurrent.TimeUnit;
import java.util.concurrent.TimeoutException;

/**
 * The ads part of the feed demo, on a feed API of the demo's.
 *
 * First start (after the feeds, so the user is signed in): fetches three ads
 * with an advertising id and the user's token, prints them, likes one,
 * fetches again and shows it liked, reports each ad as viewed and prints
 * each report's result, then the impression and view hits the server
 * counted. Second start (no sign-in): fetches again, without a token, and
 * shows the liked ad still liked, read from the device's ad likes.
 *
 * Every problem (a missing, wrong or off-thread result, a wrong hit count)
 * is added to the demo's list.
 */
final class AdsDemo {
    static final String ADVERTISING_ID = "demo-advertising-id";
    static final String LIKED = "cr-2";
    static final int LIMIT = 3;

    /** One result and the thread it came on. */
    static final class Delivery<T> {
        final T value;
        final Integer errorCode;
        final Thread thread = Thread.currentThread();

        Delivery(T value, com.corvel.engine.foundation.Error error) {
            this.value = value;
            this.errorCode = error == null ? null : error.mErrorCode;
        }
    }

    private final AdsAdapter adapter;
    private final ExecutorEventLoop ui;
    private final AdsService service;
    private final List<String> problems;

    AdsDemo(FeedApi api, ExecutorEventLoop ui, AdsService service, List<String> problems) {
        this.adapter = api.getAdsAdapter();
        this.ui = ui;
        this.service = service;
        this.problems = problems;
    }

    void firstStart(String token) throws Exception {
        List<AdsItem> ads = fetch("ads", null);
        checkQuery(token);

        System.out.println("like " + LIKED);
        adapter.likeAd(LIKED);
        List<AdsItem> again = fetch("ads again", LIKED);
        checkQuery(token);
        if (again == null) {
            return;
        }

        for (AdsItem ad : again) {
            report(ad);
        }
        // Two fetches, each calling the impression URL of the two ads that have one.
        if (!service.awaitImpressions(4, FeedDemo.WAIT_SECONDS)) {
            problems.add("ads: the impression hits did not all arrive");
        }
        Map<String, Integer> impressions = service.impressions();
        Map<String, Integer> views = service.views();
        System.out.println("ads server: impression hits " + impressions + ", view hits " + views);
        expectHits("impression", impressions, 2, true);
        expectHits("view", views, 1, false);
    }

    void secondStart() throws Exception {
        fetch("ads before sign-in", LIKED);
        checkQuery(null);
        if (!service.awaitImpressions(2, FeedDemo.WAIT_SECONDS)) {
            problems.add("ads before sign-in: the impression hits did not all arrive");
        }
        System.out.println("ads server: impression hits " + service.impressions());
        expectHits("impression", service.impressions(), 1, true);
    }

    /** Fetches, prints and checks the ads against the fixture, with only `liked` liked; null on failure. */
    private List<AdsItem> fetch(String what, String liked) throws Exception {
        CompletableFuture<Delivery<List<AdsItem>>> result = new CompletableFuture<>();
        adapter.fetchAdsByLimit(LIMIT, ADVERTISING_ID, (ads, error) -> result.complete(new Delivery<>(ads, error)));
        Delivery<List<AdsItem>> delivery = await(what, result);
        if (delivery == null) {
            return null;
        }
        checkThread(delivery, what);
        if (delivery.errorCode != null) {
            problems.add(what + ": failed with code " + delivery.errorCode);
            return null;
        }
        List<AdsItem> ads = delivery.value;
        System.out.println(what + ": " + ads.size() + " ads");
        ads.forEach(AdsDemo::print);
        if (ads.size() != AdsService.ADS.size()) {
            problems.add(what + ": expected " + AdsService.ADS.size() + " ads, got " + ads.size());
            return null;
        }
        for (int i = 0; i < ads.size(); i++) {
            AdsItem ad = ads.get(i);
            AdsService.Ad expected = AdsService.ADS.get(i);
            boolean likedNow = expected.creativeId.equals(liked);
            if (!ad.getCreativeId().equals(expected.creativeId) || !ad.getBrandInfo().equals(expected.brand)
                    || !ad.getDisclaimer().equals(expected.disclaimer()) || !ad.getTitle().equals(expected.title)
                    || ad.getTimeToLive() != expected.timeToLive) {
                problems.add(what + ": ad " + i + " is not " + expected.creativeId + " as served");
            }
            if (ad.getIsLikedByCurrentUser() != likedNow) {
                problems.add(what + ": " + expected.creativeId + " should " + (likedNow ? "" : "not ") + "be liked");
            }
        }
        return ads;
    }

    /** The last fetch's query: the advertising id always, the token only when signed in. */
    private void checkQuery(String token) {
        List<String> queries = service.fetchQueries();
        if (queries.isEmpty()) {
            problems.add("ads: the server saw no fetch");
            return;
        }
        String query = queries.get(queries.size() - 1);
        System.out.println("ads server: GET " + AdsService.FETCH_PATH + "?" + FeedDemo.masked(query));
        Map<String, String> values = FeedServer.queryValues(query);
        if (!ADVERTISING_ID.equals(values.get("aid")) || !"0".equals(values.get("adloc"))
                || !String.valueOf(LIMIT).equals(values.get("count"))) {
            problems.add("ads: the fetch did not carry the advertising id, adloc 0 and the count");
        }
        if (token == null ? values.containsKey("authToken") : !token.equals(values.get("authToken"))) {
            problems.add("ads: the fetch " + (token == null ? "carried a token" : "did not carry the token"));
        }
    }

    private void report(AdsItem ad) throws Exception {
        String viewUrl = ad.getViewUrl();
        String creativeId = ad.getCreativeId();
        ViewedAdsItem viewed = new ViewedAdsItem() {
            @Override public String getViewUrl() { return viewUrl; }
            @Override public String getCreativeId() { return creativeId; }
        };
        CompletableFuture<Delivery<Void>> result = new CompletableFuture<>();
        adapter.markAdsAsViewed(viewed, error -> result.complete(new Delivery<>(null, error)));
        String what = "view report " + creativeId;
        Delivery<Void> delivery = await(what, result);
        if (delivery == null) {
            return;
        }
        checkThread(delivery, what);
        System.out.println(what + ": " + (delivery.errorCode == null ? "ok" : "error " + delivery.errorCode));
        if (delivery.errorCode != null) {
            problems.add(what + ": failed with code " + delivery.errorCode);
        }
    }

    /** Each ad that `counted` selects (those with an impression URL, or all) hit `each` times. */
    private void expectHits(String kind, Map<String, Integer> hits, int each, boolean onlyCounted) {
        Map<String, Integer> expected = new TreeMap<>();
        for (AdsService.Ad ad : AdsService.ADS) {
            if (ad.counted || !onlyCounted) {
                expected.put(ad.creativeId, each);
            }
        }
        if (!expected.equals(hits)) {
            problems.add("ads: expected " + kind + " hits " + expected + ", the server counted " + hits);
        }
    }

    private <T> Delivery<T> await(String what, CompletableFuture<Delivery<T>> future) throws Exception {
        try {
            return future.get(FeedDemo.WAIT_SECONDS, TimeUnit.SECONDS);
        } catch (TimeoutException e) {
            problems.add(what + ": no result");
            return null;
        }
    }

    private void checkThread(Delivery<?> delivery, String what) {
        if (delivery.thread != ui.thread()) {
            problems.add(what + ": delivered off the UI thread (" + delivery.thread.getName() + ")");
        }
    }

    private static void print(AdsItem ad) {
        System.out.println("  " + ad.getCreativeId() + " " + ad.getBrandInfo() + " [" + ad.getDisclaimer() + "] \""
                + ad.getTitle() + "\" ttl " + ad.getTimeToLive() + "s" + (ad.getIsLikedByCurrentUser() ? " (liked)" : ""));
    }
}
