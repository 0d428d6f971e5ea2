package com.halvard.nuvex.engine;

import com.halvard.optiframe.mediapipeline.arengineservices.interfaces.EffectServiceHost;

/** Plays the camera-effects engine: prepares services and reads face records. */
public final class EngineProbe {
  private EngineProbe() {}

  static {
    System.loadLibrary("nuvexengine");
  }

  /** prepareServices with a manifest that asks for face tracking only, or for nothing. */
  public static native void prepareServices(EffectServiceHost host, boolean faceTracking);

  /** The vertical field of view of the upright image, in radians. */
  public static native void setFieldOfView(EffectServiceHost host, float radians);

  /**
   * One line per face record of the latest result, waiting up to {@code waitMillis}
   * for its tracking to end; null when there is no result yet or it is not ready.
   */
  public static native String[] latestFaces(EffectServiceHost host, int waitMillis);
}
