package com.corvel.engine.foundation.testing;

import com.corvel.engine.foundation.DeviceInfoProvider;

/** A screen of a fixed size. */
public final class FakeDeviceInfoProvider implements DeviceInfoProvider {
    public volatile int widthPixels;
    public volatile int heightPixels;

    public FakeDeviceInfoProvider(int widthPixels, int heightPixels) {
        this.widthPixels = widthPixels;
        this.heightPixels = heightPixels;
    }

    @Override public int getScreenWidthPixels() { return widthPixels; }
    @Override public int getScreenHeightPixels() { return heightPixels; }
}
