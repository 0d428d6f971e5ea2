package com.corvel.engine.foundation.testing;

import com.corvel.engine.foundation.IoModel;

/** Reports the two directories the test set (either may be null). */
public final class FakeIoModel implements IoModel {
    public volatile String cachePath;
    public volatile String permanentPath;

    public FakeIoModel(String cachePath, String permanentPath) {
        this.cachePath = cachePath;
        this.permanentPath = permanentPath;
    }

    @Override public String getApplicationCachePath() { return cachePath; }
    @Override public String getApplicationPermanentPath() { return permanentPath; }
}
