package com.halvard.jni;

import java.lang.invoke.MethodHandles;
import java.lang.invoke.VarHandle;
import java.lang.ref.Cleaner;

/**
 * Owns the native peer of a hybrid Java object. The peer is let go when
 * {@link #resetNative} is called or, at the latest, when this object becomes
 * unreachable. Letting go never waits: a native still running on the peer
 * keeps it until that native returns, and natives called afterwards find no
 * peer. No method here holds a lock, so any thread may call them at any time,
 * also from inside a native's callback.
 */
public class HybridData {
  private static final Cleaner CLEANER = Cleaner.create();

  private final Destructor mDestructor = new Destructor();

  public HybridData() {
    CLEANER.register(this, mDestructor);
  }

  /** Lets the native peer go now. Calling it again does nothing. */
  public void resetNative() {
    mDestructor.run();
  }

  /** Whether a native peer is attached. */
  public boolean isValid() {
    return mDestructor.isAttached();
  }

  /** Holds the native pointer; must not refer back to its HybridData. */
  public static final class Destructor implements Runnable {
    private static final VarHandle NATIVE_POINTER;

    static {
      try {
        NATIVE_POINTER =
            MethodHandles.lookup().findVarHandle(Destructor.class, "mNativePointer", long.class);
      } catch (ReflectiveOperationException e) {
        throw new ExceptionInInitializerError(e);
      }
    }

    // Written by native code when the peer is attached.
    private volatile long mNativePointer;

    Destructor() {}

    boolean isAttached() {
      return mNativePointer != 0;
    }

    /** Takes the pointer, so that exactly one caller lets the peer go. */
    @Override
    public void run() {
      long pointer = (long) NATIVE_POINTER.getAndSet(this, 0L);
      if (pointer != 0) {
        deleteNative(pointer);
      }
    }

    private static native void deleteNative(long pointer);
  }
}
