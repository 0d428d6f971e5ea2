package com.corvel.feed.testing;

import com.corvel.feed.ViewedAdsItem;

/** A viewed ad with a fixed view URL and creative id. */
public final class FixedViewedAdsItem implements ViewedAdsItem {
    private final String viewUrl;
    private final String creativeId;

    public FixedViewedAdsItem(String viewUrl, String creativeId) {
        this.viewUrl = viewUrl;
        this.creativeId = creativeId;
    }

    @Override public String getViewUrl() { return viewUrl; }
    @Override public String getCreativeId() { return creativeId; }
}
