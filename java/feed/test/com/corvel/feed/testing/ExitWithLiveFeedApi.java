package com.corvel.feed.testing;

import com.corvel.engine.foundation.Logger;
import com.corvel.engine.foundation.testing.ExecutorEventLoop;
import com.corvel.engine.foundation.testing.FakeDeviceInfoProvider;
import com.corvel.engine.foundation.testing.FakeEnvironmentVariableConfiguration;
import com.corvel.engine.foundation.testing.FakeIoModel;
import com.corvel.engine.foundation.testing.FakeServiceProvider;
import com.corvel.engine.foundation.testing.LibraryLoader;
import com.corvel.engine.foundation.testing.RecordingLoggerOutput;
import com.corvel.feed.FeedApi;

/**
 * Loads the library the way the app does, creates a feed API (its background
 * loop running, native code holding the app's services) and exits with it
 * and a logger still alive: normally ("return") or through System.exit
 * ("exit").
 *
 * Arguments: library path, cache directory, "return" or "exit".
 */
public final class ExitWithLiveFeedApi {
    private static FeedApi liveFeedApi;
    private static Logger liveLogger;

    public static void main(String[] args) throws Exception {
        LibraryLoader.load(args[0]);

        FakeServiceProvider services = new FakeServiceProvider();
        RecordingLoggerOutput output = new RecordingLoggerOutput();
        services.logger = output;
        services.threadLauncher = new TrackingThreadLauncher();
        services.uiThreadHandler = new ExecutorEventLoop();
        services.ioModel = new FakeIoModel(args[1], args[1]);
        // The stored platform information keeps the device information
        // provider for the rest of the process.
        liveFeedApi = FeedApi.createFeedApi(services, new FakeFeedServiceProvider(),
                new FakeEnvironmentVariableConfiguration("de_DE", new FakeDeviceInfoProvider(1080, 1920)));
        liveLogger = liveFeedApi.getLogger();
        liveLogger.i("feed API live at exit");
        if (output.lines.size() != 2) {
            throw new AssertionError("lines: " + output.lines);
        }

        ((ExecutorEventLoop) services.uiThreadHandler).shutdownAndWait();
        System.out.println("live feed API held at exit");
        if (args[2].equals("exit")) {
            System.exit(0);
        }
    }
}
