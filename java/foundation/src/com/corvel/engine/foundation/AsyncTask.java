package com.corvel.engine.foundation;

import java.util.concurrent.atomic.AtomicBoolean;

/** A unit of work that the app runs on a thread of its choice. Implemented natively. */
public abstract class AsyncTask {
    public abstract void execute();

    /** Holds the native object until destroy() is called. */
    public static final class CppProxy extends AsyncTask {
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
        public void execute() {
            native_execute(this.nativeRef);
        }

        private native void native_execute(long nativeRef);
    }
}
