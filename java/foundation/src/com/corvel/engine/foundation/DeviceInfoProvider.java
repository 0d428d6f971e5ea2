package com.corvel.engine.foundation;

/** Facts about the device's screen. */
public interface DeviceInfoProvider {
    int getScreenWidthPixels();
    int getScreenHeightPixels();
}
