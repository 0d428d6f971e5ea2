package com.corvel.feed;

import com.corvel.engine.foundation.Error;

/** Receives the result of one feed fetch on the UI thread; the error is null on success. */
public interface FeedPostsCallback {
    void onFetchFeedPosts(FeedPostItemsCollection collection, Error error);
}
