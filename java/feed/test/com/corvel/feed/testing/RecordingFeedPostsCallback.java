package com.corvel.feed.testing;

import com.corvel.feed.FeedPostItemsCollection;
import com.corvel.feed.FeedPostsCallback;
import java.util.ArrayList;
import java.util.List;
import java.util.concurrent.TimeUnit;

/** Records each result with the thread it arrived on; can be told to throw after recording. */
public final class RecordingFeedPostsCallback implements FeedPostsCallback {
    /** One result. */
    public static final class Result {
        public final FeedPostItemsCollection collection;
        public final com.corvel.engine.foundation.Error error;
        public final String thread;

        Result(FeedPostItemsCollection collection, com.corvel.engine.foundation.Error error, String thread) {
            this.collection = collection;
            this.error = error;
            this.thread = thread;
        }
    }

    public final List<Result> results = new ArrayList<>();
    public volatile RuntimeException throwWith;

    @Override
    public void onFetchFeedPosts(FeedPostItemsCollection collection, com.corvel.engine.foundation.Error error) {
        synchronized (this) {
            results.add(new Result(collection, error, Thread.currentThread().getName()));
            notifyAll();
        }
        RuntimeException failure = throwWith;
        if (failure != null) {
            throw failure;
        }
    }

    /** Result n (from 0), waiting at most 30 seconds; null when it did not come. */
    public synchronized Result await(int n) throws InterruptedException {
        long end = System.nanoTime() + TimeUnit.SECONDS.toNanos(30);
        while (results.size() <= n) {
            long left = end - System.nanoTime();
            if (left <= 0) {
                return null;
            }
            TimeUnit.NANOSECONDS.timedWait(this, left);
        }
        return results.get(n);
    }

    public synchronized int count() {
        return results.size();
    }
}
