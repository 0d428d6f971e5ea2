package com.corvel.engine.foundation.testing;

import com.corvel.engine.foundation.LoggerOutput;
import java.util.ArrayList;
import java.util.List;

/** Records each line as "level|tag|message"; throws failWith when it is set. */
public final class RecordingLoggerOutput implements LoggerOutput {
    public final List<String> lines = new ArrayList<>();
    public volatile RuntimeException failWith;

    @Override public void d(String tag, String message) { record("d", tag, message); }
    @Override public void e(String tag, String message) { record("e", tag, message); }
    @Override public void i(String tag, String message) { record("i", tag, message); }
    @Override public void v(String tag, String message) { record("v", tag, message); }
    @Override public void w(String tag, String message) { record("w", tag, message); }

    private synchronized void record(String level, String tag, String message) {
        if (failWith != null) {
            throw failWith;
        }
        lines.add(level + "|" + tag + "|" + message);
    }
}
