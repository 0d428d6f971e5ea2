package com.corvel.engine.foundation.testing;

import com.corvel.engine.foundation.AsyncTask;
import com.corvel.engine.foundation.DeploymentVariables;
import com.corvel.engine.foundation.ServiceProvider;

/**
 * Loads the library the way the app does, leaves native code holding Java
 * services and Java holding native tasks, and exits with them still alive:
 * normally ("return") or through System.exit ("exit").
 *
 * Arguments: library path, probe library path, "return" or "exit".
 */
public final class ExitWithLiveProxies {
    private static native void holdServices(ServiceProvider services);

    private static native AsyncTask makeTask();

    private static AsyncTask liveTask;

    public static void main(String[] args) throws Exception {
        LibraryLoader.load(args[0]);
        System.load(args[1]);

        FakeServiceProvider services = new FakeServiceProvider();
        services.logger = new RecordingLoggerOutput();
        services.http = new RecordingHttp();
        services.uiThreadHandler = new ExecutorEventLoop();
        holdServices(services);
        liveTask = makeTask();
        liveTask.execute();
        DeploymentVariables.setIsProduction(false);

        // Native code holds Java proxies on another thread too.
        Thread worker = new Thread(() -> holdServices(services), "holder");
        worker.start();
        worker.join();

        ((ExecutorEventLoop) services.uiThreadHandler).shutdownAndWait();
        System.out.println("live proxies held at exit");
        if (args[2].equals("exit")) {
            System.exit(0);
        }
    }
}
