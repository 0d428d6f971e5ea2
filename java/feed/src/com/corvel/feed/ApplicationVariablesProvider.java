package com.corvel.feed;

/** The app's request variables, asked anew at every fetch. */
public interface ApplicationVariablesProvider {
    long getAppId();
    String getAppSecret();
    String getUserAgent();
    String getLanguageLocale();
    String getCountryCode();
    String getClientVersion();
}
