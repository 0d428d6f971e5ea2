package com.corvel.engine.foundation;

/** Where the app lets the library keep files. */
public interface IoModel {
    String getApplicationCachePath();
    String getApplicationPermanentPath();
}
