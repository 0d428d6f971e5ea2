package com.corvel.app.foundation;

import com.corvel.engine.foundation.AsyncTask;
import com.corvel.engine.foundation.EventLoop;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;
import java.util.concurrent.TimeUnit;

/** An event loop over a single-thread executor: tasks run one after another, in posting order. */
public final class ExecutorEventLoop implements EventLoop, AutoCloseable {
    private final ExecutorService executor;
    private volatile Thread thread;

    public ExecutorEventLoop(String name) {
        executor = Executors.newSingleThreadExecutor(runnable -> {
            Thread t = new Thread(runnable, name);
            t.setDaemon(true);
            thread = t;
            return t;
        });
    }

    @Override
    public void post(AsyncTask task) {
        executor.execute(() -> {
            try {
                task.execute();
            } finally {
                Release.task(task);
            }
        });
    }

    /** The loop's thread, once it has started. */
    public Thread thread() {
        return thread;
    }

    @Override
    public void close() {
        executor.shutdown();
        try {
            executor.awaitTermination(5, TimeUnit.SECONDS);
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
        }
    }
}
