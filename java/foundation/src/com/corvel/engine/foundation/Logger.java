package com.corvel.engine.foundation;

import java.util.concurrent.atomic.AtomicBoolean;

/** Writes lines into the library's log: debug, error, info, verbose, warning. Implemented natively. */
public abstract class Logger {
    public abstract void d(String message);
    public abstract void e(String message);
    public abstract void i(String message);
    public abstract void v(String message);
    public abstract void w(String message);

    /** Holds the native object until destroy() is called. */
    public static final class CppProxy extends Logger {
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
        public void d(String message) {
            native_d(this.nativeRef, message);
        }

        private native void native_d(long nativeRef, String message);

        @Override
        public void e(String message) {
            native_e(this.nativeRef, message);
        }

        private native void native_e(long nativeRef, String message);

        @Override
        public void i(String message) {
            native_i(this.nativeRef, message);
        }

        private native void native_i(long nativeRef, String message);

        @Override
        public void v(String message) {
            native_v(this.nativeRef, message);
        }

        private native void native_v(long nativeRef, String message);

        @Override
        public void w(String message) {
            native_w(this.nativeRef, message);
        }

        private native void native_w(long nativeRef, String message);
    }
}
