package com.corvel.engine.foundation.testing;

import com.corvel.engine.foundation.AsyncTask;
import com.corvel.engine.foundation.ScheduledTaskHandler;
import com.corvel.engine.foundation.Scheduler;
import java.util.ArrayList;
import java.util.List;

/** Records each request as "ui|first|second" or "bg|first|second" and returns handler. */
public final class FakeScheduler implements Scheduler {
    public final List<String> requests = new ArrayList<>();
    public final List<AsyncTask> tasks = new ArrayList<>();
    public volatile ScheduledTaskHandler handler;

    @Override
    public synchronized ScheduledTaskHandler getUiThreadScheduledTaskHandler(AsyncTask task, long first, long second) {
        return record("ui", task, first, second);
    }

    @Override
    public synchronized ScheduledTaskHandler getBgThreadScheduledTaskHandler(AsyncTask task, long first, long second) {
        return record("bg", task, first, second);
    }

    private ScheduledTaskHandler record(String thread, AsyncTask task, long first, long second) {
        requests.add(thread + "|" + first + "|" + second);
        tasks.add(task);
        return handler;
    }
}
