package com.corvel.engine.foundation.testing;

/**
 * Loads a native library by path from a class of the app's class loader, as
 * the app itself would: its natives then bind to the app's classes, and its
 * JNI_OnLoad resolves them. Test programs call it through JNI.
 */
public final class LibraryLoader {
    private LibraryLoader() {}

    public static void load(String path) {
        System.load(path);
    }
}
