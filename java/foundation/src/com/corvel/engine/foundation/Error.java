package com.corvel.engine.foundation;

/** Why a feed operation failed; the feed defines the error codes. */
public final class Error {
    /*package*/ final int mErrorCode;

    public Error(int errorCode) {
        this.mErrorCode = errorCode;
    }

    public int getErrorCode() {
        return mErrorCode;
    }

    @Override
    public String toString() {
        return "Error{mErrorCode=" + mErrorCode + "}";
    }
}
