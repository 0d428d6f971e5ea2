package com.corvel.engine.foundation;

/** Starts a thread of the app that runs a task once. */
public interface ThreadLauncher {
    void startThread(String name, AsyncTask task);
}
