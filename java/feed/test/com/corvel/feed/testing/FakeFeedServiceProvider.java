package com.corvel.feed.testing;

import com.corvel.feed.ApplicationVariablesProvider;
import com.corvel.feed.FeedServiceProvider;

/** Hands out the application variables provider the test set (null by default) and counts the calls. */
public final class FakeFeedServiceProvider implements FeedServiceProvider {
    public volatile ApplicationVariablesProvider applicationVariablesProvider;
    public volatile RuntimeException failWith;
    public volatile int calls;

    @Override
    public ApplicationVariablesProvider getApplicationVariablesProvider() {
        calls++;
        if (failWith != null) {
            throw failWith;
        }
        return applicationVariablesProvider;
    }
}
