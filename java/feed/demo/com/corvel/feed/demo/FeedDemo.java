package com.corvel.feed.demo;

import com.corvel.app.foundation.ExecutorEventLoop;
import com.corvel.app.foundation.JavaThreadLauncher;
import com.corvel.engine.foundation.AuthenticationRequestReason;
import com.corvel.engine.foundation.CredentialsCallback;
import com.corvel.engine.foundation.CredentialsProvider;
import com.corvel.engine.foundation.CredentialsRequestStatus;
import com.corvel.engine.foundation.DeploymentVariables;
import com.corvel.engine.foundation.DeviceInfoProvider;
import com.corvel.engine.foundation.EnvironmentVariableConfiguration;
import com.corvel.engine.foundation.EventLoop;
import com.corvel.engine.foundation.Http;
import com.corvel.engine.foundation.IoModel;
import com.corvel.engine.foundation.Logger;
import com.corvel.engine.foundation.LoggerOutput;
import com.corvel.engine.foundation.PlatformType;
import com.corvel.engine.foundation.Reachability;
import com.corvel.engine.foundation.Scheduler;
import com.corvel.engine.foundation.ServiceProvider;
import com.corvel.engine.foundation.ThreadLauncher;
import com.corvel.feed.ApplicationVariablesProvider;
import com.corvel.feed.FeedApi;
import com.corvel.feed.FeedPostItem;
import com.corvel.feed.FeedPostItemType;
import com.corvel.feed.FeedPostItemsCollection;
import com.corvel.feed.FeedPostUrlItem;
import com.corvel.feed.FeedPostsAdapter;
import com.corvel.feed.FeedPostsFetchSortType;
import com.corvel.feed.FeedPostsFetchType;
import com.corvel.feed.FeedUrlProvider;
import java.io.File;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.HashMap;
import java.util.HashSet;
import java.util.List;
import java.util.concurrent.CompletableFuture;
import java.util.concurrent.TimeUnit;

/**
 * The feed demo: loads libtideway as the messenger app does and drives the
 * feed against a loopback feed service.
 *
 * First start: creates the feed API over the app's thread launcher, a named
 * UI loop, an Http that sends the configured service hosts to the loopback
 * server and a credentials store that is empty until the user "signs in";
 * checks the library's log lines; fetches the generic feed, then the
 * personalised one (which signs in first); likes a post the server counts 0
 * times, likes and unlikes another; fetches again; prints every item, the
 * thread of every result and the server's requests (token and secret
 * masked). Second start, on the same directory: prints the stored feed the
 * listener receives, with the likes laid over it.
 *
 * Each start also runs the ads part (AdsDemo): after the feeds on the first,
 * before anything else on the second.
 *
 * Exits with status 1 when a result is missing, arrives off the UI thread or
 * is wrong. The adapters are left alive at exit, as an app leaves them.
 *
 * Arguments: library path, output directory, "first" or "second", the feed
 * service hosts (production, integration), the ads service hosts
 * (production, integration).
 */
public final class FeedDemo {
    static final String LOG_FILE = "CorvelSDKLog.txt";
    static final String MESSAGE = "feed demo: 100% of the feed API is up";
    static final String SECRET = "demo-secret";
    /** What signing in gives; "+", "/" and "=" must survive the query. */
    static final String TOKEN = "demo+token/with=signs";
    static final long WAIT_SECONDS = 30;

    /** The app's log output: keeps every line it gets. */
    static final class RecordingOutput implements LoggerOutput {
        final List<String> lines = new ArrayList<>();

        @Override public void d(String tag, String message) { add("DEBUG", tag, message); }
        @Override public void e(String tag, String message) { add("ERROR", tag, message); }
        @Override public void i(String tag, String message) { add("INFO", tag, message); }
        @Override public void v(String tag, String message) { add("VERBOSE", tag, message); }
        @Override public void w(String tag, String message) { add("WARN", tag, message); }

        private synchronized void add(String level, String tag, String message) {
            lines.add(level + " " + tag + ": " + message);
        }

        synchronized List<String> snapshot() {
            return new ArrayList<>(lines);
        }
    }

    /** The app's credentials: none until authentication "signs the user in". */
    static final class SignInCredentials implements CredentialsProvider {
        private volatile HashMap<String, String> stored;
        volatile int signIns;

        @Override
        public HashMap<String, String> getCredentialsIfExist() {
            return stored;
        }

        @Override
        public void authenticateAndFetchCredentials(CredentialsCallback callback, AuthenticationRequestReason reason) {
            signIns++;
            Thread signIn = new Thread(() -> {
                HashMap<String, String> credentials = new HashMap<>();
                credentials.put("auth_token", TOKEN);
                stored = credentials;
                try {
                    callback.onFetchingCredentials(credentials, CredentialsRequestStatus.SUCCESS);
                } finally {
                    if (callback instanceof CredentialsCallback.CppProxy) {
                        ((CredentialsCallback.CppProxy) callback).destroy();
                    }
                }
            }, "sign-in");
            signIn.setDaemon(true);
            signIn.start();
        }
    }

    /** The app's services. */
    static final class Services implements ServiceProvider {
        final ThreadLauncher launcher = new JavaThreadLauncher();
        final ExecutorEventLoop ui = new ExecutorEventLoop("feed-demo-ui");
        final RecordingOutput output = new RecordingOutput();
        final SignInCredentials credentials = new SignInCredentials();
        final Http http;
        final IoModel io;

        Services(Path cache, Path permanent, Http http) {
            this.http = http;
            io = new IoModel() {
                @Override public String getApplicationCachePath() { return cache.toString(); }
                @Override public String getApplicationPermanentPath() { return permanent.toString(); }
            };
        }

        @Override public Http getHttp() { return http; }
        @Override public Reachability getReachability() { return null; }
        @Override public ThreadLauncher getBackendThreadLauncher() { return launcher; }
        @Override public EventLoop getUiThreadHandler() { return ui; }
        @Override public IoModel getIoModel() { return io; }
        @Override public LoggerOutput getLogger() { return output; }
        @Override public Scheduler getScheduler() { return null; }
        @Override public CredentialsProvider getCredentialsProvider() { return credentials; }
    }

    static final class Variables implements ApplicationVariablesProvider {
        @Override public long getAppId() { return 42; }
        @Override public String getAppSecret() { return SECRET; }
        @Override public String getUserAgent() { return "FeedDemo/1.0"; }
        @Override public String getLanguageLocale() { return "en_US"; }
        @Override public String getCountryCode() { return "US"; }
        @Override public String getClientVersion() { return "1.0"; }
    }

    static final class Environment implements EnvironmentVariableConfiguration {
        @Override public PlatformType getPlatform() { return PlatformType.ANDROID; }
        @Override public String getLocaleName() { return "en_US"; }
        @Override public DeviceInfoProvider getDeviceInfoProvider() {
            return new DeviceInfoProvider() {
                @Override public int getScreenWidthPixels() { return 1080; }
                @Override public int getScreenHeightPixels() { return 1920; }
            };
        }
    }

    /** One delivered collection, the thread it came on and its error code (null for none). */
    static final class Delivery {
        final FeedPostItemsCollection collection;
        final Integer errorCode;
        final Thread thread;

        Delivery(FeedPostItemsCollection collection, com.corvel.engine.foundation.Error error) {
            this.collection = collection;
            this.errorCode = error == null ? null : error.mErrorCode;
            this.thread = Thread.currentThread();
        }
    }

    private final Services services;
    private final List<String> problems = new ArrayList<>();
    private AdsService ads;

    private FeedDemo(Services services) {
        this.services = services;
    }

    public static void main(String[] args) throws Exception {
        if (args.length != 7 || !(args[2].equals("first") || args[2].equals("second"))) {
            System.err.println("usage: FeedDemo LIBRARY OUTPUT_DIRECTORY first|second PRODUCTION_HOST INTEGRATION_HOST"
                    + " ADS_PRODUCTION_HOST ADS_INTEGRATION_HOST");
            System.exit(2);
        }
        System.load(new File(args[0]).getAbsolutePath());
        Path data = Path.of(args[1]).resolve("data");
        Path cache = Files.createDirectories(data.resolve("cache"));
        Path permanent = Files.createDirectories(data.resolve("files"));
        Files.deleteIfExists(cache.resolve(LOG_FILE));  // this run's lines only
        boolean first = args[2].equals("first");

        List<String> problems;
        try (FeedServer server = new FeedServer(TOKEN)) {
            LoopbackHttp http = new LoopbackHttp(new HashSet<>(List.of(args[3], args[4], args[5], args[6])),
                    server.port());
            FeedDemo demo = new FeedDemo(new Services(cache, permanent, http));
            // The deployment flag stays at production.
            demo.ads = new AdsService(server, args[5]);
            if (first) {
                demo.firstStart(cache.resolve(LOG_FILE), server);
            } else {
                demo.secondStart();
            }
            if (!http.refused.isEmpty()) {
                demo.problems.add("requests to other hosts: " + http.refused);
            }
            problems = demo.problems;
        }
        if (!problems.isEmpty()) {
            problems.forEach(p -> System.err.println("feed demo: " + p));
            System.exit(1);
        }
        System.out.println("feed demo: " + args[2] + " start ok");
    }

    private FeedApi createFeedApi() {
        Variables variables = new Variables();
        return FeedApi.createFeedApi(services, () -> variables, new Environment());
    }

    private void firstStart(Path logFile, FeedServer server) throws Exception {
        FeedApi api = createFeedApi();
        checkLogLines(api, logFile);

        CompletableFuture<Delivery> offline = new CompletableFuture<>();
        FeedPostsAdapter adapter = api.getFeedPostsAdapter(c -> offline.complete(new Delivery(c, null)));
        Delivery stored = await("offline feed", offline);
        if (stored != null) {
            checkThread(stored, "offline feed");
            System.out.println("offline feed: " + stored.collection.getFeedPostItems().size() + " items");
            if (stored.collection.getFeedPostItems().size() != 0) {
                problems.add("the first start found a stored feed");
            }
        }

        Delivery generic = fetch(adapter, FeedPostsFetchType.GENERIC, FeedPostsFetchSortType.DEFAULT, "generic feed");
        expectPosts(generic, "generic feed", 4);

        Delivery personal = fetch(adapter, FeedPostsFetchType.PERSONALIZED, FeedPostsFetchSortType.SORTED,
                "personalised feed");
        expectPosts(personal, "personalised feed", 1);
        if (services.credentials.signIns != 1) {
            problems.add("expected one sign-in, saw " + services.credentials.signIns);
        }

        System.out.println("like pg:cats:42 (server count 0); like, then unlike pg:dogs:7");
        adapter.likePublicChatPost("pg:cats", 42);
        adapter.likePublicChatPost("pg:dogs", 7);
        adapter.unlikePublicChatPost("pg:dogs", 7);

        Delivery again = fetch(adapter, FeedPostsFetchType.GENERIC, FeedPostsFetchSortType.DEFAULT, "generic feed again");
        if (expectPosts(again, "generic feed again", 4)) {
            expectLikes(again.collection.getFeedPostItems(), "generic feed again");
        }

        System.out.println("server requests:");
        for (FeedServer.Seen seen : server.seen()) {
            System.out.println("  " + seen.method + " " + seen.path + "?" + masked(seen.query));
        }
        if (server.seen().size() != 3) {
            problems.add("expected 3 requests at the server, saw " + server.seen().size());
        } else if (!TOKEN.equals(FeedServer.queryValues(server.seen().get(1).query).get("auth_token"))) {
            problems.add("the personalised request did not carry the token");
        }

        new AdsDemo(api, services.ui, ads, problems).firstStart(TOKEN);
    }

    private void secondStart() throws Exception {
        FeedApi api = createFeedApi();
        new AdsDemo(api, services.ui, ads, problems).secondStart();
        CompletableFuture<Delivery> offline = new CompletableFuture<>();
        api.getFeedPostsAdapter(c -> offline.complete(new Delivery(c, null)));
        Delivery stored = await("offline feed", offline);
        if (stored == null) {
            return;
        }
        checkThread(stored, "offline feed");
        System.out.println("offline feed (given to the listener):");
        List<FeedPostItem> items = stored.collection.getFeedPostItems();
        items.forEach(FeedDemo::print);
        // The last fetch stored its three posts (the marker is never stored).
        if (items.size() != 3) {
            problems.add("offline feed: expected 3 posts, got " + items.size());
            return;
        }
        expectLikes(items, "offline feed");
    }

    private void checkLogLines(FeedApi api, Path logFile) throws Exception {
        Logger logger = api.getLogger();
        logger.i(MESSAGE);
        System.out.println("about ads: " + FeedUrlProvider.getAboutCorvelAdsUrl());
        System.out.println("production: " + DeploymentVariables.getIsProduction());
        List<String> fileLines = Files.readAllLines(logFile, StandardCharsets.UTF_8);
        List<String> appLines = services.output.snapshot();
        System.out.println(LOG_FILE + ":");
        fileLines.forEach(line -> System.out.println("  " + line));
        System.out.println("app output:");
        appLines.forEach(line -> System.out.println("  " + line));
        if (!(fileLines.contains("DEBUG - CorvelPlatformKit - Creating Feed API")
                && fileLines.contains("INFO - CorvelPlatformKit - " + MESSAGE)
                && appLines.contains("DEBUG CorvelPlatformKit: Creating Feed API")
                && appLines.contains("INFO CorvelPlatformKit: " + MESSAGE))) {
            problems.add("a logged line did not arrive");
        }
        ((Logger.CppProxy) logger).destroy();
    }

    private Delivery fetch(FeedPostsAdapter adapter, FeedPostsFetchType type, FeedPostsFetchSortType sort, String what)
            throws Exception {
        CompletableFuture<Delivery> result = new CompletableFuture<>();
        adapter.fetchFeedPosts(type, sort, (collection, error) -> result.complete(new Delivery(collection, error)));
        Delivery delivery = await(what, result);
        if (delivery != null) {
            checkThread(delivery, what);
        }
        return delivery;
    }

    private Delivery await(String what, CompletableFuture<Delivery> future) throws Exception {
        try {
            return future.get(WAIT_SECONDS, TimeUnit.SECONDS);
        } catch (java.util.concurrent.TimeoutException e) {
            problems.add(what + ": no result");
            return null;
        }
    }

    private void checkThread(Delivery delivery, String what) {
        System.out.println(what + ": delivered on thread " + delivery.thread.getName());
        if (delivery.thread != services.ui.thread()) {
            problems.add(what + ": delivered off the UI thread");
        }
    }

    /** Prints the result; false (with a problem noted) when it is not a success with `count` items. */
    private boolean expectPosts(Delivery delivery, String what, int count) {
        if (delivery == null) {
            return false;
        }
        if (delivery.errorCode != null || delivery.collection == null) {
            problems.add(what + ": failed with code " + delivery.errorCode);
            return false;
        }
        List<FeedPostItem> items = delivery.collection.getFeedPostItems();
        System.out.println(what + ": " + items.size() + " items");
        items.forEach(FeedDemo::print);
        if (items.size() != count) {
            problems.add(what + ": expected " + count + " items, got " + items.size());
            return false;
        }
        return true;
    }

    /** pg:cats:42 liked (count 0 becomes 1), pg:dogs:7 unliked with the server's 5. */
    private void expectLikes(List<FeedPostItem> items, String what) {
        FeedPostItem cats = items.get(0);
        FeedPostItem dogs = items.get(1);
        if (!cats.getIsLikedByCurrentUser() || cats.getLikeCount() != 1) {
            problems.add(what + ": pg:cats:42 should be liked with count 1");
        }
        if (dogs.getIsLikedByCurrentUser() || dogs.getLikeCount() != 5) {
            problems.add(what + ": pg:dogs:7 should be unliked with count 5");
        }
        if (cats.getMessageToken() != 12345678901234L) {
            problems.add(what + ": pg:cats:42 lost its token");
        }
    }

    private static void print(FeedPostItem item) {
        if (item.getItemType() != FeedPostItemType.POST) {
            System.out.println("  [" + item.getItemType() + "]");
            return;
        }
        FeedPostUrlItem link = item.getUrl();
        System.out.println("  " + item.getConversationName() + " #" + item.getMessageSequence()
                + " token " + item.getMessageToken() + " \"" + item.getMessageText() + "\""
                + " media " + item.getMediaType() + " " + orNone(item.getMediaDownloadUrl())
                + " likes " + item.getLikeCount() + (item.getIsLikedByCurrentUser() ? " (liked)" : "")
                + " type " + item.getItemType()
                + " link " + (link == null ? "none" : link.getDomain()));
    }

    private static String orNone(String text) {
        return text.isEmpty() ? "(no media URL)" : text;
    }

    /** The raw query with the values of the token and the secret replaced. */
    static String masked(String query) {
        if (query == null) {
            return "";
        }
        List<String> pairs = new ArrayList<>();
        for (String pair : query.split("&")) {
            boolean secret = pair.startsWith("auth_token=") || pair.startsWith("authToken=")
                    || pair.startsWith("appSecret=");
            pairs.add(secret ? pair.substring(0, pair.indexOf('=') + 1) + "***" : pair);
        }
        return String.join("&", pairs);
    }
}
