package com.corvel.feed;

import java.util.ArrayList;
import java.util.concurrent.atomic.AtomicBoolean;

/** The feed entries one fetch, or the stored copy, delivers. Implemented natively. */
public abstract class FeedPostItemsCollection {
    public abstract ArrayList<FeedPostItem> getFeedPostItems();

    /** Holds the native object until destroy() is called. */
    public static final class CppProxy extends FeedPostItemsCollection {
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
        public ArrayList<FeedPostItem> getFeedPostItems() {
            return native_getFeedPostItems(this.nativeRef);
        }

        private native ArrayList<FeedPostItem> native_getFeedPostItems(long nativeRef);
    }
}
