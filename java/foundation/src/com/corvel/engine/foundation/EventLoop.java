package com.corvel.engine.foundation;

/** A thread of the app that runs posted tasks one after another. */
public interface EventLoop {
    void post(AsyncTask task);
}
