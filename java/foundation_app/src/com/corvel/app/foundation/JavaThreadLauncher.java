package com.corvel.app.foundation;

import com.corvel.engine.foundation.AsyncTask;
import com.corvel.engine.foundation.ThreadLauncher;

/**
 * The app's thread launcher: each task gets a new java.lang.Thread, named as
 * asked, that runs it once and then releases it.
 */
public final class JavaThreadLauncher implements ThreadLauncher {
    @Override
    public void startThread(String name, AsyncTask task) {
        Thread thread = new Thread(() -> {
            try {
                task.execute();
            } finally {
                Release.task(task);
            }
        }, name != null ? name : "native-task");
        // Loop threads end when their native owner goes; they never keep the
        // app alive on their own.
        thread.setDaemon(true);
        thread.start();
    }
}
