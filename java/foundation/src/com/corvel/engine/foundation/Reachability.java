package com.corvel.engine.foundation;

/** The app's network reachability monitor. */
public interface Reachability {
    void registerForEventIfNecessary(ReachabilityEvent event, ReachabilityCallback callback, UniqueObjectIdentifier identifier);
    void unregisterFromEvent(UniqueObjectIdentifier identifier);
    boolean isReachabilitySupported();
}
