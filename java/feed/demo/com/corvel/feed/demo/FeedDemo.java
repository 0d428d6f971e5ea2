package com.corvel.feed.demo;

import com.corvel.app.foundation.ExecutorEventLoop;
import com.corvel.app.foundation.JavaThreadLauncher;
import com.corvel.engine.foundation.CredentialsProvider;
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
import com.corvel.feed.FeedServiceProvider;
import com.corvel.feed.FeedUrlProvider;
import java.io.File;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;

/**
 * The feed demo: loads libtideway as the messenger app does, creates the feed
 * API over the app's thread launcher, a named UI loop, a directory of its own
 * and a recording log output, logs a line through the feed's logger and
 * prints the about-ads address, the deployment flag and the lines that
 * reached the log file and the app's output. Exits with status 1 when a line
 * does not arrive.
 *
 * Arguments: library path, output directory.
 */
public final class FeedDemo {
    static final String LOG_FILE = "CorvelSDKLog.txt";
    static final String MESSAGE = "feed demo: 100% of the feed API is up";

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

    /** The app's services; what the demo does not use is absent. */
    static final class Services implements ServiceProvider {
        final ThreadLauncher launcher = new JavaThreadLauncher();
        final ExecutorEventLoop ui = new ExecutorEventLoop("feed-demo-ui");
        final RecordingOutput output = new RecordingOutput();
        final IoModel io;

        Services(Path cache, Path permanent) {
            io = new IoModel() {
                @Override public String getApplicationCachePath() { return cache.toString(); }
                @Override public String getApplicationPermanentPath() { return permanent.toString(); }
            };
        }

        @Override public Http getHttp() { return null; }
        @Override public Reachability getReachability() { return null; }
        @Override public ThreadLauncher getBackendThreadLauncher() { return launcher; }
        @Override public EventLoop getUiThreadHandler() { return ui; }
        @Override public IoModel getIoModel() { return io; }
        @Override public LoggerOutput getLogger() { return output; }
        @Override public Scheduler getScheduler() { return null; }
        @Override public CredentialsProvider getCredentialsProvider() { return null; }
    }

    static final class Variables implements ApplicationVariablesProvider {
        @Override public long getAppId() { return 42; }
        @Override public String getAppSecret() { return "demo-secret"; }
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

    public static void main(String[] args) throws Exception {
        if (args.length != 2) {
            System.err.println("usage: FeedDemo LIBRARY OUTPUT_DIRECTORY");
            System.exit(2);
        }
        System.load(new File(args[0]).getAbsolutePath());
        Path out = Path.of(args[1]);
        Path cache = Files.createDirectories(out.resolve("cache"));
        Path permanent = Files.createDirectories(out.resolve("files"));
        Path logFile = cache.resolve(LOG_FILE);
        Files.deleteIfExists(logFile);  // this run's lines only

        Services services = new Services(cache, permanent);
        Variables variables = new Variables();
        FeedApi api = FeedApi.createFeedApi(services, () -> variables, new Environment());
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

        boolean ok = fileLines.contains("DEBUG - CorvelPlatformKit - Creating Feed API")
                && fileLines.contains("INFO - CorvelPlatformKit - " + MESSAGE)
                && appLines.contains("DEBUG CorvelPlatformKit: Creating Feed API")
                && appLines.contains("INFO CorvelPlatformKit: " + MESSAGE);

        ((Logger.CppProxy) logger).destroy();
        ((FeedApi.CppProxy) api).destroy();
        services.ui.close();
        if (!ok) {
            System.err.println("feed demo: a logged line did not arrive");
            System.exit(1);
        }
    }
}
