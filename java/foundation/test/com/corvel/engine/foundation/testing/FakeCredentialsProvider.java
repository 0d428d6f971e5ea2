package com.corvel.engine.foundation.testing;

import com.corvel.engine.foundation.AuthenticationRequestReason;
import com.corvel.engine.foundation.CredentialsCallback;
import com.corvel.engine.foundation.CredentialsProvider;
import java.util.ArrayList;
import java.util.HashMap;
import java.util.List;

/** Returns the credentials the test set (or null) and records authentication requests. */
public final class FakeCredentialsProvider implements CredentialsProvider {
    public volatile HashMap<String, String> credentials;
    public final List<CredentialsCallback> callbacks = new ArrayList<>();
    public final List<AuthenticationRequestReason> reasons = new ArrayList<>();

    @Override
    public HashMap<String, String> getCredentialsIfExist() {
        return credentials;
    }

    @Override
    public synchronized void authenticateAndFetchCredentials(CredentialsCallback callback, AuthenticationRequestReason reason) {
        callbacks.add(callback);
        reasons.add(reason);
    }
}
