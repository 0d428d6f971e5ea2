package com.corvel.feed;

/** Receives the feed stored on the device when a posts adapter is created (on the UI thread). */
public interface FeedPostsInitialDataListener {
    void onFetchOfflineFeedPosts(FeedPostItemsCollection collection);
}
