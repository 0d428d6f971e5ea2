package com.corvel.app.foundation.tests;

import com.corvel.engine.foundation.AuthenticationRequestReason;
import com.corvel.engine.foundation.CredentialsCallback;
import com.corvel.engine.foundation.CredentialsProvider;
import com.corvel.engine.foundation.CredentialsRequestStatus;
import java.util.HashMap;

/**
 * A credentials store for the tests: hands out `stored` (null for none) and
 * answers each authentication on a thread of its own with `fetched` and
 * `status`.
 */
public final class TestCredentialsProvider implements CredentialsProvider {
    public volatile HashMap<String, String> stored;
    public volatile HashMap<String, String> fetched;
    public volatile CredentialsRequestStatus status = CredentialsRequestStatus.SUCCESS;
    public volatile AuthenticationRequestReason lastReason;

    @Override
    public HashMap<String, String> getCredentialsIfExist() {
        return stored;
    }

    @Override
    public void authenticateAndFetchCredentials(CredentialsCallback callback, AuthenticationRequestReason reason) {
        lastReason = reason;
        Thread answer = new Thread(() -> {
            try {
                callback.onFetchingCredentials(fetched, status);
            } finally {
                if (callback instanceof CredentialsCallback.CppProxy) {
                    ((CredentialsCallback.CppProxy) callback).destroy();
                }
            }
        }, "credentials-answer");
        answer.setDaemon(true);
        answer.start();
    }
}
