package com.halvard.effects.testing;

/**
 * A Runnable whose run() is a native that the test registers; it runs the
 * test's function whose address it was made with.
 */
public class NativeRunnable implements Runnable {
  private final long mBody;

  public NativeRunnable(long body) {
    mBody = body;
  }

  @Override
  public native void run();
}
