package com.corvel.feed.testing;

import java.util.function.BooleanSupplier;

/** Waiting on a recorder's monitor for a condition, bounded for a broken test. */
final class Waiting {
    static final long LIMIT_MS = 30_000;

    private Waiting() {}

    /** Call with `monitor` held; waits on it until `done` holds or the limit passes. */
    static boolean until(Object monitor, BooleanSupplier done) throws InterruptedException {
        long deadline = System.currentTimeMillis() + LIMIT_MS;
        while (!done.getAsBoolean()) {
            long left = deadline - System.currentTimeMillis();
            if (left <= 0) {
                return false;
            }
            monitor.wait(left);
        }
        return true;
    }
}
