package com.corvel.engine.foundation;

/** Outcome of a credentials request; the first constant means success. */
public enum CredentialsRequestStatus {
    SUCCESS,
    FAILED,
    CANCELLED,
}
