package com.corvel.feed;

/** The order a fetch asks for. */
public enum FeedPostsFetchSortType {
    DEFAULT,
    SORTED,
}
