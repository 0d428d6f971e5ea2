package com.halvard.optiframe.mediapipeline.arengineservices.interfaces;

import com.halvard.jni.HybridData;
import java.nio.ByteBuffer;

/** The Java side of an effect service host; its native half does the work. */
public abstract class EffectServiceHost {
  protected HybridData mHybridData;

  /** The camera's image format: sizes in pixels, stride in bytes, rotation in degrees. */
  public native void setupImageSourceFacet(int width, int height, int stride, int degrees, boolean orientationFlag);

  /** One camera frame (Y plane, or Y and chroma planes). */
  public native void nativeUpdateFrame(byte[] frame);

  /** One camera frame of {@code count} bytes in a direct buffer. */
  public native void nativeUpdateFrame(ByteBuffer frame, int count);
}
