package com.corvel.engine.foundation;

/** The environment the app runs in; one of the two root objects handed to the feed API. */
public interface EnvironmentVariableConfiguration {
    PlatformType getPlatform();
    String getLocaleName();
    DeviceInfoProvider getDeviceInfoProvider();
}
