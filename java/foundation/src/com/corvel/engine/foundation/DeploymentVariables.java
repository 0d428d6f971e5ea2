package com.corvel.engine.foundation;

import java.util.concurrent.atomic.AtomicBoolean;

/** The deployment flag: whether the production servers are used (true until changed). */
public abstract class DeploymentVariables {
    /** True while the production servers are used. */
    public static native boolean getIsProduction();

    /** Chooses the production (true) or the integration servers from the next address built. */
    public static native void setIsProduction(boolean isProduction);

    /** Holds the native object until destroy() is called. */
    public static final class CppProxy extends DeploymentVariables {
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
