package com.corvel.feed;

import java.util.concurrent.atomic.AtomicBoolean;

/** The link preview a feed post may carry. Implemented natively. */
public abstract class FeedPostUrlItem {
    public abstract String getUrl();
    public abstract String getDomain();
    public abstract String getThumbnailUrl();
    public abstract FeedPostUrlItemMediaType getMediaType();
    public abstract String getTitle();

    /** Holds the native object until destroy() is called. */
    public static final class CppProxy extends FeedPostUrlItem {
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
        public String getUrl() {
            return native_getUrl(this.nativeRef);
        }

        private native String native_getUrl(long nativeRef);

        @Override
        public String getDomain() {
            return native_getDomain(this.nativeRef);
        }

        private native String native_getDomain(long nativeRef);

        @Override
        public String getThumbnailUrl() {
            return native_getThumbnailUrl(this.nativeRef);
        }

        private native String native_getThumbnailUrl(long nativeRef);

        @Override
        public FeedPostUrlItemMediaType getMediaType() {
            return native_getMediaType(this.nativeRef);
        }

        private native FeedPostUrlItemMediaType native_getMediaType(long nativeRef);

        @Override
        public String getTitle() {
            return native_getTitle(this.nativeRef);
        }

        private native String native_getTitle(long nativeRef);
    }
}
