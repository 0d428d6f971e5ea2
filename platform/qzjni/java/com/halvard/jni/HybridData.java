package com.halvard.jni;

import java.lang.ref.Cleaner;

/**
 * Owns the native peer of a hybrid Java object. The peer is deleted when
 * {@link #resetNative} is called or, at the latest, when this object becomes
 * unreachable.
 */
public class HybridData {
  private static final Cleaner CLEANER = Cleaner.create();

  private final Destructor mDestructor = new Destructor();

  public HybridData() {
    CLEANER.register(this, mDestructor);
  }

  /** Deletes the native peer now. Calling it again does nothing. */
  public void resetNative() {
    mDestructor.run();
  }

  /** Whether a native peer is attached. */
  public boolean isValid() {
    return mDestructor.isAttached();
  }

  /** Holds the native pointer; must not refer back to its HybridData. */
  public static final class Destructor implements Runnable {
    // Written by native code when the peer is attached.
    private volatile long mNativePointer;

    Destructor() {}

    synchronized boolean isAttached() {
      return mNativePointer != 0;
    }

    @Override
    public synchronized void run() {
      long pointer = mNativePointer;
      mNativePointer = 0;
      if (pointer != 0) {
        deleteNative(pointer);
      }
    }

    private static native void deleteNative(long pointer);
  }
}
