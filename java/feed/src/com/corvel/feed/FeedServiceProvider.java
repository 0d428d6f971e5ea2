package com.corvel.feed;

/** The feed's own service object, handed to createFeedApi beside the platform service provider. */
public interface FeedServiceProvider {
    ApplicationVariablesProvider getApplicationVariablesProvider();
}
