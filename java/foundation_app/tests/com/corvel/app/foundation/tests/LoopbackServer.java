package com.corvel.app.foundation.tests;

import com.sun.net.httpserver.HttpExchange;
import com.sun.net.httpserver.HttpServer;
import java.io.IOException;
import java.io.OutputStream;
import java.net.InetAddress;
import java.net.InetSocketAddress;
import java.net.ServerSocket;
import java.nio.charset.StandardCharsets;
import java.util.List;
import java.util.concurrent.CopyOnWriteArrayList;
import java.util.concurrent.Executors;
import java.util.concurrent.ExecutorService;

/**
 * An HTTP server on 127.0.0.1, on a port the system picks, with fixed answers:
 * /json a JSON object, /empty an empty 200 answer, /text a body that is not
 * JSON, /error a 500 answer, /echo the request body back. It records the
 * method, raw query and body of every request.
 */
public final class LoopbackServer implements AutoCloseable {
    /** One request as the server saw it. */
    public static final class Seen {
        public final String method;
        public final String path;
        public final String query;
        public final String body;

        Seen(String method, String path, String query, String body) {
            this.method = method;
            this.path = path;
            this.query = query;
            this.body = body;
        }
    }

    public static final String JSON_BODY = "{\"posts\":[1,2,3],\"name\":\"caf\u00e9\"}";

    private final HttpServer server;
    private final ExecutorService executor = Executors.newFixedThreadPool(2, r -> {
        Thread t = new Thread(r, "loopback-server");
        t.setDaemon(true);
        return t;
    });
    private final List<Seen> seen = new CopyOnWriteArrayList<>();

    public LoopbackServer() throws IOException {
        server = HttpServer.create(new InetSocketAddress(InetAddress.getLoopbackAddress(), 0), 0);
        server.createContext("/json", exchange -> answer(exchange, 200, JSON_BODY));
        server.createContext("/empty", exchange -> answer(exchange, 200, ""));
        server.createContext("/text", exchange -> answer(exchange, 200, "plain words"));
        server.createContext("/error", exchange -> answer(exchange, 500, "{\"error\":\"broken\"}"));
        server.createContext("/echo", exchange -> answer(exchange, 200, null));
        server.setExecutor(executor);
        server.start();
    }

    public String url(String pathAndQuery) {
        return "http://127.0.0.1:" + server.getAddress().getPort() + pathAndQuery;
    }

    public List<Seen> seen() {
        return seen;
    }

    /** A loopback URL on which nothing listens, so connecting is refused. */
    public static String refusedUrl() throws IOException {
        int port;
        try (ServerSocket socket = new ServerSocket(0, 1, InetAddress.getLoopbackAddress())) {
            port = socket.getLocalPort();
        }
        return "http://127.0.0.1:" + port + "/json";
    }

    private void answer(HttpExchange exchange, int status, String fixed) throws IOException {
        String body = new String(exchange.getRequestBody().readAllBytes(), StandardCharsets.UTF_8);
        seen.add(new Seen(exchange.getRequestMethod(), exchange.getRequestURI().getRawPath(),
                exchange.getRequestURI().getRawQuery(), body));
        byte[] out = (fixed != null ? fixed : body).getBytes(StandardCharsets.UTF_8);
        exchange.getResponseHeaders().set("Content-Type", "application/json; charset=utf-8");
        exchange.sendResponseHeaders(status, out.length == 0 ? -1 : out.length);
        if (out.length > 0) {
            try (OutputStream stream = exchange.getResponseBody()) {
                stream.write(out);
            }
        }
        exchange.close();
    }

    @Override
    public void close() {
        server.stop(0);
        executor.shutdownNow();
    }
}
