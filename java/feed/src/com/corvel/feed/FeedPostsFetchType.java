package com.corvel.feed;

/** Which feed a fetch asks for: personalised for the signed-in user, or generic. */
public enum FeedPostsFetchType {
    PERSONALIZED,
    GENERIC,
}
