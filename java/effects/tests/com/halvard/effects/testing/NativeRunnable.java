package com.halvard.effects.testing;

/** A Runnable whose run() is a native that the test registers. */
public class NativeRunnable implements Runnable {
  @Override
  public native void run();
}
