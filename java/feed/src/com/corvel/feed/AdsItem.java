package com.corvel.feed;

import java.util.concurrent.atomic.AtomicBoolean;

/** One ad as the ads service delivers it. Implemented natively. */
public abstract class AdsItem {
    public abstract String getBrandInfo();
    public abstract String getBrandImageUrl();
    public abstract String getDisclaimer();
    public abstract String getImageUrl();
    public abstract String getTitle();
    public abstract String getSummary();
    public abstract String getImpressionUrl();
    public abstract String getViewUrl();
    public abstract String getClickUrl();
    public abstract String getShareUrl();
    public abstract String getCallToActionText();
    public abstract int getTimeToLive();
    public abstract String getCreativeId();
    public abstract boolean getIsLikedByCurrentUser();

    /** Holds the native object until destroy() is called. */
    public static final class CppProxy extends AdsItem {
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
        public String getBrandInfo() {
            return native_getBrandInfo(this.nativeRef);
        }

        private native String native_getBrandInfo(long nativeRef);

        @Override
        public String getBrandImageUrl() {
            return native_getBrandImageUrl(this.nativeRef);
        }

        private native String native_getBrandImageUrl(long nativeRef);

        @Override
        public String getDisclaimer() {
            return native_getDisclaimer(this.nativeRef);
        }

        private native String native_getDisclaimer(long nativeRef);

        @Override
        public String getImageUrl() {
            return native_getImageUrl(this.nativeRef);
        }

        private native String native_getImageUrl(long nativeRef);

        @Override
        public String getTitle() {
            return native_getTitle(this.nativeRef);
        }

        private native String native_getTitle(long nativeRef);

        @Override
        public String getSummary() {
            return native_getSummary(this.nativeRef);
        }

        private native String native_getSummary(long nativeRef);

        @Override
        public String getImpressionUrl() {
            return native_getImpressionUrl(this.nativeRef);
        }

        private native String native_getImpressionUrl(long nativeRef);

        @Override
        public String getViewUrl() {
            return native_getViewUrl(this.nativeRef);
        }

        private native String native_getViewUrl(long nativeRef);

        @Override
        public String getClickUrl() {
            return native_getClickUrl(this.nativeRef);
        }

        private native String native_getClickUrl(long nativeRef);

        @Override
        public String getShareUrl() {
            return native_getShareUrl(this.nativeRef);
        }

        private native String native_getShareUrl(long nativeRef);

        @Override
        public String getCallToActionText() {
            return native_getCallToActionText(this.nativeRef);
        }

        private native String native_getCallToActionText(long nativeRef);

        @Override
        public int getTimeToLive() {
            return native_getTimeToLive(this.nativeRef);
        }

        private native int native_getTimeToLive(long nativeRef);

        @Override
        public String getCreativeId() {
            return native_getCreativeId(this.nativeRef);
        }

        private native String native_getCreativeId(long nativeRef);

        @Override
        public boolean getIsLikedByCurrentUser() {
            return native_getIsLikedByCurrentUser(this.nativeRef);
        }

        private native boolean native_getIsLikedByCurrentUser(long nativeRef);
    }
}
