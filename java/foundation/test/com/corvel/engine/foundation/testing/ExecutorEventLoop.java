package com.corvel.engine.foundation.testing;

import com.corvel.engine.foundation.AsyncTask;
import com.corvel.engine.foundation.EventLoop;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;
import java.util.concurrent.TimeUnit;

/** Runs posted tasks one after another on a single executor thread. */
public final class ExecutorEventLoop implements EventLoop {
    private final ExecutorService executor = Executors.newSingleThreadExecutor();

    @Override
    public void post(AsyncTask task) {
        executor.execute(task::execute);
    }

    /** Runs what was posted, then stops the thread. */
    public boolean shutdownAndWait() throws InterruptedException {
        executor.shutdown();
        return executor.awaitTermination(5, TimeUnit.SECONDS);
    }
}
