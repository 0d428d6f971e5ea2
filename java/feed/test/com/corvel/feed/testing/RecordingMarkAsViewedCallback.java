package com.corvel.feed.testing;

import com.corvel.engine.foundation.Error;
import com.corvel.feed.AdsItemsMarkAsViewedCallback;
import java.util.ArrayList;
import java.util.List;

/** Records each view report's error (null included) and the thread it came on. */
public final class RecordingMarkAsViewedCallback implements AdsItemsMarkAsViewedCallback {
    public final List<Error> errors = new ArrayList<>();
    public final List<String> threads = new ArrayList<>();

    @Override
    public synchronized void onMarkAdsAsViewed(Error error) {
        errors.add(error);
        threads.add(Thread.currentThread().getName());
        notifyAll();
    }

    /** Waits up to 30 seconds for `count` reports; true when they came. */
    public synchronized boolean await(int count) throws InterruptedException {
        return Waiting.until(this, () -> errors.size() >= count);
    }
}
