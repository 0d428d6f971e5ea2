package com.corvel.engine.foundation;

/** A network reachability event. */
public enum ReachabilityEvent {
    REACHABLE,
    UNREACHABLE,
}
