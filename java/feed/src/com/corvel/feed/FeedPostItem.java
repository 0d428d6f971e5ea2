package com.corvel.feed;

import java.util.concurrent.atomic.AtomicBoolean;

/** One entry of the public-chat feed. Implemented natively. */
public abstract class FeedPostItem {
    public abstract String getConversationId();
    public abstract String getConversationUri();
    public abstract String getConversationIconObjectId();
    public abstract String getConversationIconUrl();
    public abstract String getConversationName();
    public abstract int getMessageSequence();
    public abstract long getMessageToken();
    public abstract long getMessageTimestamp();
    public abstract String getMessageText();
    public abstract FeedPostMediaType getMediaType();
    public abstract String getObjectId();
    public abstract String getMediaDownloadUrl();
    public abstract String getThumbnailDownloadUrl();
    public abstract String getShareUrl();
    public abstract int getLikeCount();
    public abstract boolean getIsLikedByCurrentUser();
    public abstract String getCreatorName();
    public abstract FeedPostItemType getItemType();
    public abstract FeedPostUrlItem getUrl();

    /** Holds the native object until destroy() is called. */
    public static final class CppProxy extends FeedPostItem {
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
        public String getConversationId() {
            return native_getConversationId(this.nativeRef);
        }

        private native String native_getConversationId(long nativeRef);

        @Override
        public String getConversationUri() {
            return native_getConversationUri(this.nativeRef);
        }

        private native String native_getConversationUri(long nativeRef);

        @Override
        public String getConversationIconObjectId() {
            return native_getConversationIconObjectId(this.nativeRef);
        }

        private native String native_getConversationIconObjectId(long nativeRef);

        @Override
        public String getConversationIconUrl() {
            return native_getConversationIconUrl(this.nativeRef);
        }

        private native String native_getConversationIconUrl(long nativeRef);

        @Override
        public String getConversationName() {
            return native_getConversationName(this.nativeRef);
        }

        private native String native_getConversationName(long nativeRef);

        @Override
        public int getMessageSequence() {
            return native_getMessageSequence(this.nativeRef);
        }

        private native int native_getMessageSequence(long nativeRef);

        @Override
        public long getMessageToken() {
            return native_getMessageToken(this.nativeRef);
        }

        private native long native_getMessageToken(long nativeRef);

        @Override
        public long getMessageTimestamp() {
            return native_getMessageTimestamp(this.nativeRef);
        }

        private native long native_getMessageTimestamp(long nativeRef);

        @Override
        public String getMessageText() {
            return native_getMessageText(this.nativeRef);
        }

        private native String native_getMessageText(long nativeRef);

        @Override
        public FeedPostMediaType getMediaType() {
            return native_getMediaType(this.nativeRef);
        }

        private native FeedPostMediaType native_getMediaType(long nativeRef);

        @Override
        public String getObjectId() {
            return native_getObjectId(this.nativeRef);
        }

        private native String native_getObjectId(long nativeRef);

        @Override
        public String getMediaDownloadUrl() {
            return native_getMediaDownloadUrl(this.nativeRef);
        }

        private native String native_getMediaDownloadUrl(long nativeRef);

        @Override
        public String getThumbnailDownloadUrl() {
            return native_getThumbnailDownloadUrl(this.nativeRef);
        }

        private native String native_getThumbnailDownloadUrl(long nativeRef);

        @Override
        public String getShareUrl() {
            return native_getShareUrl(this.nativeRef);
        }

        private native String native_getShareUrl(long nativeRef);

        @Override
        public int getLikeCount() {
            return native_getLikeCount(this.nativeRef);
        }

        private native int native_getLikeCount(long nativeRef);

        @Override
        public boolean getIsLikedByCurrentUser() {
            return native_getIsLikedByCurrentUser(this.nativeRef);
        }

        private native boolean native_getIsLikedByCurrentUser(long nativeRef);

        @Override
        public String getCreatorName() {
            return native_getCreatorName(this.nativeRef);
        }

        private native String native_getCreatorName(long nativeRef);

        @Override
        public FeedPostItemType getItemType() {
            return native_getItemType(this.nativeRef);
        }

        private native FeedPostItemType native_getItemType(long nativeRef);

        @Override
        public FeedPostUrlItem getUrl() {
            return native_getUrl(this.nativeRef);
        }

        private native FeedPostUrlItem native_getUrl(long nativeRef);
    }
}
