package com.corvel.app.foundation.tests;

import com.corvel.app.foundation.ExecutorEventLoop;
import com.corvel.app.foundation.JavaHttp;
import com.corvel.app.foundation.JavaThreadLauncher;
import com.corvel.engine.foundation.AuthenticationRequestReason;
import com.corvel.engine.foundation.CredentialsProvider;
import com.corvel.engine.foundation.CredentialsRequestStatus;
import com.corvel.engine.foundation.EventLoop;
import com.corvel.engine.foundation.Http;
import com.corvel.engine.foundation.ThreadLauncher;
import java.util.ArrayList;
import java.util.HashMap;
import java.util.List;
import java.util.Objects;

/**
 * End-to-end run of the foundation services inside a JVM: native event loops
 * on threads of the app's launcher, the app's event loop, and the web
 * connector over the app's HttpClient against a loopback server. run()
 * gives the failed checks; the GoogleTest side reports them.
 */
public final class FoundationEndToEnd {
    static {
        System.loadLibrary("foundation_app_e2e");
    }

    /**
     * Runs `count` closures on a native loop started through `launcher`;
     * returns "ordered|<thread name>" or "unordered|<thread name>".
     */
    private static native String runNativeLoop(ThreadLauncher launcher, String name, int count);

    /** Runs one closure through the app's `loop`; returns the name of the thread it ran on. */
    private static native String runOnAppLoop(EventLoop loop);

    /**
     * Sends one request through a web connector whose results arrive on a
     * native loop; credentials: 0 none, 1 stored only, 2 authenticate if
     * missing. Returns "status|json|on loop thread (true or false)".
     */
    private static native String request(ThreadLauncher launcher, Http http, CredentialsProvider credentials,
            String method, String url, String body, int credentialsMode);

    private final List<String> failures = new ArrayList<>();

    private void check(String what, Object got, Object want) {
        if (!Objects.equals(got, want)) {
            failures.add(what + ": got <" + got + ">, want <" + want + ">");
        } else {
            System.out.println("ok   " + what);
        }
    }

    /** Runs every check; returns the failed ones, empty when all passed. */
    public static String[] run() throws Exception {
        FoundationEndToEnd checks = new FoundationEndToEnd();
        checks.runAll();
        return checks.failures.toArray(new String[0]);
    }

    private void runAll() throws Exception {
        ThreadLauncher launcher = new JavaThreadLauncher();
        Http http = new JavaHttp();

        check("native loop on a launched thread", runNativeLoop(launcher, "e2e_native_loop", 200),
                "ordered|e2e_native_loop");
        try (ExecutorEventLoop appLoop = new ExecutorEventLoop("e2e_app_loop")) {
            check("closure on the app's loop", runOnAppLoop(appLoop), "e2e_app_loop");
        }

        try (LoopbackServer server = new LoopbackServer()) {
            TestCredentialsProvider credentials = new TestCredentialsProvider();
            String json = "{\"name\": \"caf\u00e9\", \"posts\": [1, 2, 3]}";
            Object[][] cases = {
                {"GET json", "GET", server.url("/json"), "", 0, "0|" + json + "|true"},
                {"GET empty answer", "GET", server.url("/empty"), "", 0, "0|null|true"},
                {"GET body not JSON", "GET", server.url("/text"), "", 0, "1001|null|true"},
                {"GET error answer", "GET", server.url("/error"), "", 0, "1000|null|true"},
                {"GET refused connection", "GET", LoopbackServer.refusedUrl(), "", 0, "1007|null|true"},
                {"GET URL the app rejects", "GET", server.url("/bad path"), "", 0, "1000|null|true"},
                {"POST echo", "POST", server.url("/echo"), "{\"a\": [true, null]}", 0,
                    "0|{\"a\": [true, null]}|true"},
                {"POST error answer", "POST", server.url("/error"), "{}", 0, "1000|null|true"},
                {"POST refused connection", "POST", LoopbackServer.refusedUrl(), "{}", 0, "1007|null|true"},
            };
            for (Object[] c : cases) {
                check((String) c[0], request(launcher, http, credentials, (String) c[1], (String) c[2],
                        (String) c[3], (Integer) c[4]), c[5]);
            }
            check("POST body reached the server", findBody(server, "/echo"), "{\"a\": [true, null]}");

            // Stored credentials go into the query, encoded.
            credentials.stored = new HashMap<>();
            credentials.stored.put("token", "a b/c");
            check("GET with stored credentials", request(launcher, http, credentials, "GET",
                    server.url("/json?x=1"), "", 1), "0|" + json + "|true");
            check("credentials in the query", last(server).query, "x=1&token=a%20b%2fc");

            // Stored credentials go into the POST body; the body's own member wins.
            check("POST with stored credentials", request(launcher, http, credentials, "POST",
                    server.url("/echo"), "{\"token\": \"own\", \"n\": 1}", 1),
                    "0|{\"n\": 1, \"token\": \"own\"}|true");

            // None stored: the app authenticates on its own thread.
            credentials.stored = null;
            credentials.fetched = new HashMap<>();
            credentials.fetched.put("token", "fresh");
            check("GET after authentication", request(launcher, http, credentials, "GET",
                    server.url("/json"), "", 2), "0|" + json + "|true");
            check("fetched credentials in the query", last(server).query, "token=fresh");
            check("reason of the authentication", credentials.lastReason, AuthenticationRequestReason.SILENT);

            credentials.status = CredentialsRequestStatus.CANCELLED;
            check("authentication status 2", request(launcher, http, credentials, "GET",
                    server.url("/json"), "", 2), "1006|null|true");
            credentials.status = CredentialsRequestStatus.FAILED;
            check("authentication failure", request(launcher, http, credentials, "GET",
                    server.url("/json"), "", 2), "1005|null|true");
            check("no credentials, no authentication", request(launcher, http, credentials, "GET",
                    server.url("/json"), "", 1), "1005|null|false");
        }

    }

    private static LoopbackServer.Seen last(LoopbackServer server) {
        List<LoopbackServer.Seen> seen = server.seen();
        return seen.get(seen.size() - 1);
    }

    private static String findBody(LoopbackServer server, String path) {
        for (LoopbackServer.Seen s : server.seen()) {
            if (s.path.equals(path)) {
                return s.body;
            }
        }
        return null;
    }
}
