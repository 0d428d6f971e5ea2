package com.corvel.feed.testing;

import com.corvel.engine.foundation.AsyncTask;
import com.corvel.engine.foundation.ThreadLauncher;
import java.util.ArrayList;
import java.util.List;

/** Starts a daemon java.lang.Thread per task and can tell whether they have all ended. */
public final class TrackingThreadLauncher implements ThreadLauncher {
    public final List<String> names = new ArrayList<>();
    private final List<Thread> threads = new ArrayList<>();

    @Override
    public synchronized void startThread(String name, AsyncTask task) {
        names.add(name);
        Thread thread = new Thread(task::execute, name == null ? "native-task" : name);
        thread.setDaemon(true);
        threads.add(thread);
        thread.start();
    }

    /** Waits up to five seconds for each started thread; true when all have ended. */
    public boolean allEnded() throws InterruptedException {
        List<Thread> started;
        synchronized (this) {
            started = new ArrayList<>(threads);
        }
        boolean ended = true;
        for (Thread t : started) {
            t.join(5000);
            ended &= !t.isAlive();
        }
        return ended;
    }

    public synchronized int started() {
        return threads.size();
    }
}
