package com.corvel.engine.foundation;

/** Why a feed operation failed; the feed defines the error codes. */
public final class Error {
    public final int mErrorCode;

    public Error(int mErrorCode) {
        this.mErrorCode = mErrorCode;
    }
}
