package com.corvel.engine.foundation.testing;

import com.corvel.engine.foundation.ScheduledTaskHandler;
import java.util.ArrayList;
import java.util.List;

/** Records "start", "interval <ms>" and "stop". */
public final class RecordingScheduledTaskHandler implements ScheduledTaskHandler {
    public final List<String> calls = new ArrayList<>();

    @Override public synchronized void start() { calls.add("start"); }
    @Override public synchronized void updateIntervalInMillisec(long interval) { calls.add("interval " + interval); }
    @Override public synchronized void stop() { calls.add("stop"); }
}
