package com.corvel.engine.foundation;

import java.util.concurrent.atomic.AtomicBoolean;

/** Names the registrant of a reachability callback. Implemented natively. */
public abstract class UniqueObjectIdentifier {
    public abstract boolean isEquals(UniqueObjectIdentifier other);
    public abstract String asString();

    /** Holds the native object until destroy() is called. */
    public static final class CppProxy extends UniqueObjectIdentifier {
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
        public boolean isEquals(UniqueObjectIdentifier other) {
            return native_isEquals(this.nativeRef, other);
        }

        private native boolean native_isEquals(long nativeRef, UniqueObjectIdentifier other);

        @Override
        public String asString() {
            return native_asString(this.nativeRef);
        }

        private native String native_asString(long nativeRef);
    }
}
