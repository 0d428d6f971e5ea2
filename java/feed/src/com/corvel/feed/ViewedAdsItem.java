package com.corvel.feed;

/** Names an ad the user has seen, for a view report. */
public interface ViewedAdsItem {
    String getViewUrl();
    String getCreativeId();
}
