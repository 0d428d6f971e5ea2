package com.corvel.feed;

/** The kind of page a link preview points to. */
public enum FeedPostUrlItemMediaType {
    IMAGE,
    VIDEO,
    AUDIO,
    DEFAULT,
}
