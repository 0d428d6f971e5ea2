package com.corvel.engine.foundation.testing;

/**
 * Loads the library against a Java side that lacks a class or a member the
 * bindings resolve: the load must fail with the VM's own lookup error.
 * Arguments: library path, the expected error class name.
 */
public final class LoadFailure {
    public static void main(String[] args) {
        try {
            LibraryLoader.load(args[0]);
        } catch (Throwable t) {
            if (t.getClass().getName().equals(args[1])) {
                System.out.println("load failed as expected: " + t);
                return;
            }
            System.out.println("load failed with " + t);
            System.exit(2);
        }
        System.out.println("load succeeded");
        System.exit(1);
    }
}
