package com.corvel.engine.foundation;

/** Runs tasks repeatedly on the app's UI or background thread. */
public interface Scheduler {
    ScheduledTaskHandler getUiThreadScheduledTaskHandler(AsyncTask task, long first, long second);
    ScheduledTaskHandler getBgThreadScheduledTaskHandler(AsyncTask task, long first, long second);
}
