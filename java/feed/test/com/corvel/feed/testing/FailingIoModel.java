package com.corvel.feed.testing;

import com.corvel.engine.foundation.IoModel;

/** An IoModel whose directories cannot be read: both getters throw {@link #failure}. */
public final class FailingIoModel implements IoModel {
    public final IllegalStateException failure = new IllegalStateException("cache directory unavailable");

    @Override public String getApplicationCachePath() { throw failure; }
    @Override public String getApplicationPermanentPath() { throw failure; }
}
