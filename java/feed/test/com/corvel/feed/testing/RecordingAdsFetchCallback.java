package com.corvel.feed.testing;

import com.corvel.engine.foundation.Error;
import com.corvel.feed.AdsItem;
import com.corvel.feed.AdsItemsFetchCallback;
import java.util.ArrayList;
import java.util.List;

/** Records each ads result (the list object itself, the error, the thread) and can be told to throw. */
public final class RecordingAdsFetchCallback implements AdsItemsFetchCallback {
    public final List<ArrayList<AdsItem>> lists = new ArrayList<>();
    public final List<Error> errors = new ArrayList<>();
    public final List<String> threads = new ArrayList<>();
    public volatile RuntimeException failWith;

    @Override
    public void onFetchAdsByLimit(ArrayList<AdsItem> ads, Error error) {
        synchronized (this) {
            lists.add(ads);
            errors.add(error);
            threads.add(Thread.currentThread().getName());
            notifyAll();
        }
        if (failWith != null) {
            throw failWith;
        }
    }

    /** Waits up to 30 seconds for `count` results; true when they came. */
    public synchronized boolean await(int count) throws InterruptedException {
        return Waiting.until(this, () -> lists.size() >= count);
    }
}
