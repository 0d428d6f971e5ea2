package com.corvel.engine.foundation;

import java.util.concurrent.atomic.AtomicBoolean;

/** Receives the outcome of one HTTP request. Implemented natively. */
public abstract class HttpCallback {
    public abstract void onNetworkError(HttpEngineCode code);
    public abstract void onSuccess(HttpEngineCode code, String body);

    /** Holds the native object until destroy() is called. */
    public static final class CppProxy extends HttpCallback {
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
        public void onNetworkError(HttpEngineCode code) {
            native_onNetworkError(this.nativeRef, code);
        }

        private native void native_onNetworkError(long nativeRef, HttpEngineCode code);

        @Override
        public void onSuccess(HttpEngineCode code, String body) {
            native_onSuccess(this.nativeRef, code, body);
        }

        private native void native_onSuccess(long nativeRef, HttpEngineCode code, String body);
    }
}
