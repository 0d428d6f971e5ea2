package com.corvel.engine.foundation.testing;

import com.corvel.engine.foundation.Http;
import com.corvel.engine.foundation.HttpCallback;
import java.util.ArrayList;
import java.util.List;

/** Records each request and keeps its callback, so the test decides how it is answered. */
public final class RecordingHttp implements Http {
    public final List<String> requests = new ArrayList<>();
    public final List<HttpCallback> callbacks = new ArrayList<>();
    public volatile RuntimeException failWith;

    @Override
    public synchronized void get(String url, HttpCallback callback) {
        record("GET " + url, callback);
    }

    @Override
    public synchronized void post(String url, String body, HttpCallback callback) {
        record("POST " + url + " " + body, callback);
    }

    private void record(String request, HttpCallback callback) {
        requests.add(request);
        callbacks.add(callback);
        if (failWith != null) {
            throw failWith;
        }
    }
}
