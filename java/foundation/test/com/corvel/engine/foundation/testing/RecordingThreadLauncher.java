package com.corvel.engine.foundation.testing;

import com.corvel.engine.foundation.AsyncTask;
import com.corvel.engine.foundation.ThreadLauncher;
import java.util.ArrayList;
import java.util.List;

/** Starts a java.lang.Thread per task and records the names it was given (null included). */
public final class RecordingThreadLauncher implements ThreadLauncher {
    public final List<String> names = new ArrayList<>();
    private final List<Thread> threads = new ArrayList<>();

    @Override
    public synchronized void startThread(String name, AsyncTask task) {
        names.add(name);
        Thread thread = name == null ? new Thread(task::execute) : new Thread(task::execute, name);
        threads.add(thread);
        thread.start();
    }

    /** Waits for every started thread to end. */
    public void joinAll() throws InterruptedException {
        List<Thread> started;
        synchronized (this) {
            started = new ArrayList<>(threads);
        }
        for (Thread t : started) {
            t.join(5000);
        }
    }
}
