package com.corvel.feed.testing;

import com.corvel.feed.ApplicationVariablesProvider;

/** Reports the request variables the test set (any string may be null). */
public final class FakeApplicationVariablesProvider implements ApplicationVariablesProvider {
    public volatile long appId = 42;
    public volatile String appSecret = "s3cr3t";
    public volatile String userAgent = "UA";
    public volatile String languageLocale = "en_US";
    public volatile String countryCode = "US";
    public volatile String clientVersion = "1.2.3";

    @Override public long getAppId() { return appId; }
    @Override public String getAppSecret() { return appSecret; }
    @Override public String getUserAgent() { return userAgent; }
    @Override public String getLanguageLocale() { return languageLocale; }
    @Override public String getCountryCode() { return countryCode; }
    @Override public String getClientVersion() { return clientVersion; }
}
