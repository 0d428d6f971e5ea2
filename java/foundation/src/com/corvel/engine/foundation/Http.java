package com.corvel.engine.foundation;

/** The app's HTTP client. Each request is answered once through its callback, on a thread of the app's choosing. */
public interface Http {
    void get(String url, HttpCallback callback);
    void post(String url, String body, HttpCallback callback);
}
