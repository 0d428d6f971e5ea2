package com.corvel.engine.foundation;

import java.util.HashMap;

/** The app's store of the user's credentials. */
public interface CredentialsProvider {
    HashMap<String, String> getCredentialsIfExist();
    void authenticateAndFetchCredentials(CredentialsCallback callback, AuthenticationRequestReason reason);
}
