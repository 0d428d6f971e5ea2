package com.corvel.engine.foundation.testing;

import com.corvel.engine.foundation.Reachability;
import com.corvel.engine.foundation.ReachabilityCallback;
import com.corvel.engine.foundation.ReachabilityEvent;
import com.corvel.engine.foundation.UniqueObjectIdentifier;
import java.util.ArrayList;
import java.util.List;

/** Records registrations and removals with the objects it was given. */
public final class RecordingReachability implements Reachability {
    public final List<ReachabilityEvent> events = new ArrayList<>();
    public final List<ReachabilityCallback> callbacks = new ArrayList<>();
    public final List<UniqueObjectIdentifier> registered = new ArrayList<>();
    public final List<UniqueObjectIdentifier> unregistered = new ArrayList<>();
    public volatile boolean supported = true;

    @Override
    public synchronized void registerForEventIfNecessary(ReachabilityEvent event, ReachabilityCallback callback,
                                                         UniqueObjectIdentifier identifier) {
        events.add(event);
        callbacks.add(callback);
        registered.add(identifier);
    }

    @Override
    public synchronized void unregisterFromEvent(UniqueObjectIdentifier identifier) {
        unregistered.add(identifier);
    }

    @Override
    public boolean isReachabilitySupported() {
        return supported;
    }
}
