package com.corvel.engine.foundation;

/** The platform the app runs on. */
public enum PlatformType {
    ANDROID,
    IOS,
    WEB,
}
