package com.corvel.engine.foundation;

/** Outcome of an HTTP request: success, no connection, or a failure. */
public enum HttpEngineCode {
    SUCCESS,
    NO_CONNECTION,
    FAILED,
    TIMEOUT,
}
