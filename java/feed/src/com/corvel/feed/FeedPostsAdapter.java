package com.corvel.feed;

import java.util.concurrent.atomic.AtomicBoolean;

/** Serves the feed of public-chat posts: fetches, likes and unlikes; results arrive on the UI thread. Implemented natively. */
public abstract class FeedPostsAdapter {
    public abstract void fetchFeedPosts(FeedPostsFetchType fetchType, FeedPostsFetchSortType sortType, FeedPostsCallback callback);
    public abstract void likePublicChatPost(String conversationUri, int messageSequence);
    public abstract void unlikePublicChatPost(String conversationUri, int messageSequence);

    /** Holds the native object until destroy() is called. */
    public static final class CppProxy extends FeedPostsAdapter {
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
        public void fetchFeedPosts(FeedPostsFetchType fetchType, FeedPostsFetchSortType sortType, FeedPostsCallback callback) {
            native_fetchFeedPosts(this.nativeRef, fetchType, sortType, callback);
        }

        private native void native_fetchFeedPosts(long nativeRef, FeedPostsFetchType fetchType, FeedPostsFetchSortType sortType, FeedPostsCallback callback);

        @Override
        public void likePublicChatPost(String conversationUri, int messageSequence) {
            native_likePublicChatPost(this.nativeRef, conversationUri, messageSequence);
        }

        private native void native_likePublicChatPost(long nativeRef, String conversationUri, int messageSequence);

        @Override
        public void unlikePublicChatPost(String conversationUri, int messageSequence) {
            native_unlikePublicChatPost(this.nativeRef, conversationUri, messageSequence);
        }

        private native void native_unlikePublicChatPost(long nativeRef, String conversationUri, int messageSequence);
    }
}
