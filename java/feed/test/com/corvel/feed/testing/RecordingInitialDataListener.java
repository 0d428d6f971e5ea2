package com.corvel.feed.testing;

import com.corvel.feed.FeedPostItemsCollection;
import com.corvel.feed.FeedPostsInitialDataListener;
import java.util.ArrayList;
import java.util.List;

/** Records each collection it receives (null included). */
public final class RecordingInitialDataListener implements FeedPostsInitialDataListener {
    public final List<FeedPostItemsCollection> received = new ArrayList<>();

    @Override
    public synchronized void onFetchOfflineFeedPosts(FeedPostItemsCollection collection) {
        received.add(collection);
    }
}
