package com.corvel.feed;

/** The kind of media a feed post carries; only the order of the constants matters to the library. */
public enum FeedPostMediaType {
    IMAGE,
    VIDEO,
    OTHER,
    UNKNOWN,
}
