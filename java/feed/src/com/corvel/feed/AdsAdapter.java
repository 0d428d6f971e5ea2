package com.corvel.feed;

import java.util.concurrent.atomic.AtomicBoolean;

/** Fetches ads, reports views and keeps ad likes; results arrive on the UI thread. Implemented natively. */
public abstract class AdsAdapter {
    public abstract void fetchAdsByLimit(int limit, String advertisingId, AdsItemsFetchCallback callback);
    public abstract void markAdsAsViewed(ViewedAdsItem viewedItem, AdsItemsMarkAsViewedCallback callback);
    public abstract void likeAd(String creativeId);
    public abstract void unlikeAd(String creativeId);

    /** Holds the native object until destroy() is called. */
    public static final class CppProxy extends AdsAdapter {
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
        public void fetchAdsByLimit(int limit, String advertisingId, AdsItemsFetchCallback callback) {
            native_fetchAdsByLimit(this.nativeRef, limit, advertisingId, callback);
        }

        private native void native_fetchAdsByLimit(long nativeRef, int limit, String advertisingId, AdsItemsFetchCallback callback);

        @Override
        public void markAdsAsViewed(ViewedAdsItem viewedItem, AdsItemsMarkAsViewedCallback callback) {
            native_markAdsAsViewed(this.nativeRef, viewedItem, callback);
        }

        private native void native_markAdsAsViewed(long nativeRef, ViewedAdsItem viewedItem, AdsItemsMarkAsViewedCallback callback);

        @Override
        public void likeAd(String creativeId) {
            native_likeAd(this.nativeRef, creativeId);
        }

        private native void native_likeAd(long nativeRef, String creativeId);

        @Override
        public void unlikeAd(String creativeId) {
            native_unlikeAd(this.nativeRef, creativeId);
        }

        private native void native_unlikeAd(long nativeRef, String creativeId);
    }
}
