package com.corvel.engine.foundation;

/** Why the library asks the app to authenticate. */
public enum AuthenticationRequestReason {
    SILENT,
    INTERACTIVE,
    MISSING_CREDENTIALS,
    OTHER,
}
