package com.corvel.engine.foundation.testing;

import com.corvel.engine.foundation.DeviceInfoProvider;
import com.corvel.engine.foundation.EnvironmentVariableConfiguration;
import com.corvel.engine.foundation.PlatformType;

/** Reports the platform, locale and device information the test set (any may be null). */
public final class FakeEnvironmentVariableConfiguration implements EnvironmentVariableConfiguration {
    public volatile PlatformType platform = PlatformType.ANDROID;
    public volatile String localeName = "en_US";
    public volatile DeviceInfoProvider deviceInfoProvider;

    public FakeEnvironmentVariableConfiguration() {}

    public FakeEnvironmentVariableConfiguration(String localeName, DeviceInfoProvider deviceInfoProvider) {
        this.localeName = localeName;
        this.deviceInfoProvider = deviceInfoProvider;
    }

    @Override public PlatformType getPlatform() { return platform; }
    @Override public String getLocaleName() { return localeName; }
    @Override public DeviceInfoProvider getDeviceInfoProvider() { return deviceInfoProvider; }
}
