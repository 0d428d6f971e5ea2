package com.corvel.engine.foundation;

import java.util.concurrent.atomic.AtomicBoolean;

/** Receives reachability events. Implemented natively. */
public abstract class ReachabilityCallback {
    public abstract void onSuccess(ReachabilityEvent event, UniqueObjectIdentifier identifier);
    public abstract void onError(ReachabilityError error);

    /** Holds the native object until destroy() is called. */
    public static final class CppProxy extends ReachabilityCallback {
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
        public void onSuccess(ReachabilityEvent event, UniqueObjectIdentifier identifier) {
            native_onSuccess(this.nativeRef, event, identifier);
        }

        private native void native_onSuccess(long nativeRef, ReachabilityEvent event, UniqueObjectIdentifier identifier);

        @Override
        public void onError(ReachabilityError error) {
            native_onError(this.nativeRef, error);
        }

        private native void native_onError(long nativeRef, ReachabilityError error);
    }
}
