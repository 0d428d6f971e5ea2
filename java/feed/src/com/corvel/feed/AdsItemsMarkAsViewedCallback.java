package com.corvel.feed;

import com.corvel.engine.foundation.Error;

/** Receives the result of one view report on the UI thread; the error is null on success. */
public interface AdsItemsMarkAsViewedCallback {
    void onMarkAdsAsViewed(Error error);
}
