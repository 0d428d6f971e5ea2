package com.corvel.engine.foundation;

/** Why a reachability event could not be reported. */
public enum ReachabilityError {
    NOT_SUPPORTED,
    FAILED,
}
