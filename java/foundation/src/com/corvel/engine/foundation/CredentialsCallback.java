package com.corvel.engine.foundation;

import java.util.concurrent.atomic.AtomicBoolean;
import java.util.HashMap;

/** Receives the answer of an authentication request. Implemented natively. */
public abstract class CredentialsCallback {
    public abstract void onFetchingCredentials(HashMap<String, String> credentials, CredentialsRequestStatus status);

    /** Holds the native object until destroy() is called. */
    public static final class CppProxy extends CredentialsCallback {
        private final long nativeRef;
        private final AtomicBoolean destroyed = new AtomicBoolean(false);

        private CppProxy(long nativeRef) {
            this.nativeRef = nativeRef;
        }

        private native void nativeDestroy(long nativeRef);

        /** Releases the native object; later calls do nothing. */
        public void destroy() {
            if (!destroyed.getAndSet(true)) {
                nativeDestroy(this.nativeRef);
            }
        }

        @Override
        public void onFetchingCredentials(HashMap<String, String> credentials, CredentialsRequestStatus status) {
            native_onFetchingCredentials(this.nativeRef, credentials, status);
        }

        private native void native_onFetchingCredentials(long nativeRef, HashMap<String, String> credentials, CredentialsRequestStatus status);
    }
}
