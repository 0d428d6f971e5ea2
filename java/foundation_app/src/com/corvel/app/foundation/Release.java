package com.corvel.app.foundation;

import com.corvel.engine.foundation.AsyncTask;
import com.corvel.engine.foundation.CredentialsCallback;
import com.corvel.engine.foundation.HttpCallback;

/** Lets go of native objects the app no longer needs, once it is done with them. */
final class Release {
    private Release() {}

    static void task(AsyncTask task) {
        if (task instanceof AsyncTask.CppProxy) {
            ((AsyncTask.CppProxy) task).destroy();
        }
    }

    static void callback(HttpCallback callback) {
        if (callback instanceof HttpCallback.CppProxy) {
            ((HttpCallback.CppProxy) callback).destroy();
        }
    }

    static void callback(CredentialsCallback callback) {
        if (callback instanceof CredentialsCallback.CppProxy) {
            ((CredentialsCallback.CppProxy) callback).destroy();
        }
    }
}
