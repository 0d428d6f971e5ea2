package com.corvel.feed;

import java.util.concurrent.atomic.AtomicBoolean;

/** Addresses of the product's web pages that the app shows. Implemented natively. */
public abstract class FeedUrlProvider {
    /** The help page about ads (plain http), whatever the deployment flag. */
    public static native String getAboutCorvelAdsUrl();

    /** Holds the native object until destroy() is called. */
    public static final class CppProxy extends FeedUrlProvider {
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
    }
}
