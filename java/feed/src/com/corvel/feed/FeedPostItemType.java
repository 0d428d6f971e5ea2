package com.corvel.feed;

/** The kind of a feed entry; only POST carries post data. */
public enum FeedPostItemType {
    POST,
    MARKER,
    UNKNOWN,
}
