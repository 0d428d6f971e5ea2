package com.corvel.feed.demo;

import com.sun.net.httpserver.HttpExchange;
import com.sun.net.httpserver.HttpServer;
import java.io.IOException;
import java.io.OutputStream;
import java.net.InetAddress;
import java.net.InetSocketAddress;
import java.net.URLDecoder;
import java.nio.charset.StandardCharsets;
import java.util.HashMap;
import java.util.List;
import java.util.Map;
import java.util.concurrent.CopyOnWriteArrayList;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;
import java.util.function.UnaryOperator;

/**
 * The feed web service for the demo: an HTTP server on 127.0.0.1, on a port
 * the system picks, that answers the generic and the personalised feed from
 * small fixtures and records the method, path and raw query of every
 * request. The personalised feed is only given for the expected access
 * token (after decoding); any other token gets {"result": 3}.
 */
final class FeedServer implements AutoCloseable {
    /** One request as the server saw it. */
    static final class Seen {
        final String method;
        final String path;
        final String query;

        Seen(String method, String path, String query) {
            this.method = method;
            this.path = path;
            this.query = query;
        }
    }

    /** The generic feed: three posts (media types 3, 1 and 8, one with a link preview) and a marker. */
    static final String GENERIC_FEED = "{\"result\": 0, \"feed\": ["
            + "{\"type\": 1, \"data\": {\"groupId\": \"g1\", \"groupUri\": \"pg:cats\", \"creatorIcn\": \"icn1\","
            + " \"groupName\": \"Cats\", \"seq\": 42, \"tok\": \"12345678901234\", \"date\": 1500000000000,"
            + " \"txt\": \"hello from the cats\", \"mediaType\": 3, \"objid\": \"obj1\", \"likeCount\": 0,"
            + " \"isLiked\": 0, \"creatorName\": \"Ann\","
            + " \"clientInfo\": \"{\\\"Title\\\": \\\"T\\\", \\\"URL\\\": \\\"https://www.example.org/a/b\\\","
            + " \\\"ThumbnailURL\\\": \\\"https://t.example.org/x.jpg\\\", \\\"Type\\\": \\\"video\\\"}\"},"
            + " \"share\": {\"url\": \"https://s.example.org/p/1\"}},"
            + "{\"type\": 1, \"data\": {\"groupId\": \"g2\", \"groupUri\": \"pg:dogs\", \"groupName\": \"Dogs\","
            + " \"seq\": 7, \"tok\": \"4294967297\", \"date\": 1500000001000, \"txt\": \"woof\", \"mediaType\": 1,"
            + " \"objid\": \"obj2\", \"likeCount\": 5, \"isLiked\": 0, \"creatorName\": \"Bo\"},"
            + " \"share\": {\"url\": \"https://s.example.org/p/2\"}},"
            + "{\"type\": 1, \"data\": {\"groupId\": \"g3\", \"groupUri\": \"pg:birds\", \"groupName\": \"Birds\","
            + " \"seq\": 3, \"tok\": \"99\", \"txt\": \"a sticker\", \"mediaType\": 8, \"likeCount\": 2,"
            + " \"isLiked\": 0, \"creatorName\": \"Cy\"}, \"share\": {\"url\": \"https://s.example.org/p/3\"}},"
            + "{\"type\": 2}"
            + "]}";

    /** The personalised feed: one post for the signed-in user. */
    static final String PERSONAL_FEED = "{\"result\": 0, \"feed\": ["
            + "{\"type\": 1, \"data\": {\"groupId\": \"g9\", \"groupUri\": \"pg:mine\", \"groupName\": \"Mine\","
            + " \"seq\": 1, \"tok\": \"5000000000\", \"txt\": \"just for you\", \"mediaType\": 1, \"objid\": \"obj9\","
            + " \"likeCount\": 1, \"isLiked\": 1, \"creatorName\": \"Di\"}, \"share\": {\"url\": \"https://s.example.org/p/9\"}}"
            + "]}";

    static final String NOT_FOR_YOU = "{\"result\": 3}";

    private final HttpServer server;
    private final ExecutorService executor = Executors.newFixedThreadPool(2, r -> {
        Thread t = new Thread(r, "feed-server");
        t.setDaemon(true);
        return t;
    });
    private final List<Seen> seen = new CopyOnWriteArrayList<>();
    private final String expectedToken;

    FeedServer(String expectedToken) throws IOException {
        this.expectedToken = expectedToken;
        server = HttpServer.create(new InetSocketAddress(InetAddress.getLoopbackAddress(), 0), 0);
        server.createContext("/pgws/get_generic_feed", exchange -> answer(exchange, GENERIC_FEED));
        server.createContext("/pgws/get_personalized_feed", exchange -> {
            String token = queryValues(exchange.getRequestURI().getRawQuery()).get("auth_token");
            answer(exchange, expectedToken.equals(token) ? PERSONAL_FEED : NOT_FOR_YOU);
        });
        server.setExecutor(executor);
        server.start();
    }

    /** Answers every request under `path` with what `answer` gives for its raw query (null when none). */
    void serve(String path, UnaryOperator<String> answer) {
        server.createContext(path, exchange -> answer(exchange, answer.apply(exchange.getRequestURI().getRawQuery())));
    }

    int port() {
        return server.getAddress().getPort();
    }

    List<Seen> seen() {
        return seen;
    }

    /** The decoded values of a raw query, by key. */
    static Map<String, String> queryValues(String rawQuery) {
        Map<String, String> values = new HashMap<>();
        if (rawQuery == null) {
            return values;
        }
        for (String pair : rawQuery.split("&")) {
            int at = pair.indexOf('=');
            String key = at < 0 ? pair : pair.substring(0, at);
            String value = at < 0 ? "" : pair.substring(at + 1);
            values.put(URLDecoder.decode(key, StandardCharsets.UTF_8), URLDecoder.decode(value, StandardCharsets.UTF_8));
        }
        return values;
    }

    private void answer(HttpExchange exchange, String body) throws IOException {
        exchange.getRequestBody().readAllBytes();
        seen.add(new Seen(exchange.getRequestMethod(), exchange.getRequestURI().getRawPath(),
                exchange.getRequestURI().getRawQuery()));
        byte[] out = body.getBytes(StandardCharsets.UTF_8);
        exchange.getResponseHeaders().set("Content-Type", "application/json; charset=utf-8");
        exchange.sendResponseHeaders(200, out.length);
        try (OutputStream stream = exchange.getResponseBody()) {
            stream.write(out);
        }
        exchange.close();
    }

    @Override
    public void close() {
        server.stop(0);
        executor.shutdownNow();
    }
}
