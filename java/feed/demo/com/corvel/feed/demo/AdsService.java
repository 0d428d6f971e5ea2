package com.corvel.feed.demo;

import java.util.ArrayList;
import java.util.List;
import java.util.Map;
import java.util.TreeMap;
import java.util.concurrent.TimeUnit;

/**
 * The ads service of the demo, served by the loopback server: "/v1/ads/fetch"
 * answers three ads from a fixture; their impression and view URLs lie under
 * the configured ads host, and the server answers them with an empty body,
 * counting the hits by creative id. One ad has no impression URL.
 */
final class AdsService {
    static final String FETCH_PATH = "/v1/ads/fetch";
    static final String IMPRESSION_PATH = "/v1/ads/impression";
    static final String VIEW_PATH = "/v1/ads/view";

    /** One ad of the fixture; a null tag leaves "promotedByTag" out, so the brand is the disclaimer. */
    static final class Ad {
        final String creativeId;
        final String brand;
        final String tag;
        final String title;
        final int timeToLive;
        final boolean counted;  // has an impression URL

        Ad(String creativeId, String brand, String tag, String title, int timeToLive, boolean counted) {
            this.creativeId = creativeId;
            this.brand = brand;
            this.tag = tag;
            this.title = title;
            this.timeToLive = timeToLive;
            this.counted = counted;
        }

        String disclaimer() {
            return tag != null ? tag : brand;
        }
    }

    static final List<Ad> ADS = List.of(
            new Ad("cr-1", "Acme", "Sponsored", "Rockets for everyone", 3600, true),
            new Ad("cr-2", "Beta", null, "Boots that last", 60, false),
            new Ad("cr-3", "Gamma", "Ad", "Games all night", 86400, true));

    private final String base;
    private final List<String> fetchQueries = new ArrayList<>();
    private final Map<String, Integer> impressions = new TreeMap<>();
    private final Map<String, Integer> views = new TreeMap<>();

    /** Serves the ads on `server`; `host` is the configured ads host the app sends to. */
    AdsService(FeedServer server, String host) {
        base = "https://" + host;
        server.serve(FETCH_PATH, query -> {
            synchronized (this) {
                fetchQueries.add(query);
            }
            return fetchAnswer();
        });
        server.serve(IMPRESSION_PATH, query -> hit(impressions, query));
        server.serve(VIEW_PATH, query -> hit(views, query));
    }

    /** The answer of a fetch: every ad of the fixture in the ads service's form. */
    String fetchAnswer() {
        List<String> ads = new ArrayList<>();
        for (Ad ad : ADS) {
            String id = "?id=" + ad.creativeId;
            ads.add("{\"id\": \"" + ad.creativeId + "\", \"promotedBy\": \"" + ad.brand + "\""
                    + (ad.tag != null ? ", \"promotedByTag\": \"" + ad.tag + "\"" : "")
                    + ", \"title\": \"" + ad.title + "\", \"text\": \"" + ad.title + ", from " + ad.brand + "\""
                    + ", \"ctaText\": \"Open\", \"ttl\": " + ad.timeToLive
                    + ", \"impressionUrl\": \"" + (ad.counted ? base + IMPRESSION_PATH + id : "") + "\""
                    + ", \"viewUrl\": \"" + base + VIEW_PATH + id + "\""
                    + ", \"clickUrl\": \"" + base + "/v1/ads/click" + id + "\"}");
        }
        return "{\"ads\": [" + String.join(", ", ads) + "]}";
    }

    private String hit(Map<String, Integer> hits, String query) {
        String id = FeedServer.queryValues(query).getOrDefault("id", "?");
        synchronized (this) {
            hits.merge(id, 1, Integer::sum);
            notifyAll();
        }
        return "";
    }

    /** The raw queries of the fetches so far. */
    synchronized List<String> fetchQueries() {
        return new ArrayList<>(fetchQueries);
    }

    synchronized Map<String, Integer> impressions() {
        return new TreeMap<>(impressions);
    }

    synchronized Map<String, Integer> views() {
        return new TreeMap<>(views);
    }

    /**
     * Waits (at most `seconds`) until `total` impression hits have come: the
     * app does not wait for them, so they may arrive after its results.
     */
    synchronized boolean awaitImpressions(int total, long seconds) throws InterruptedException {
        long deadline = System.nanoTime() + TimeUnit.SECONDS.toNanos(seconds);
        while (impressions.values().stream().mapToInt(Integer::intValue).sum() < total) {
            long left = TimeUnit.NANOSECONDS.toMillis(deadline - System.nanoTime());
            if (left <= 0) {
                return false;
            }
            wait(left);
        }
        return true;
    }
}
