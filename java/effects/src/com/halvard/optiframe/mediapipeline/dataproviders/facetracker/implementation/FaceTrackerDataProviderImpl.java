package com.halvard.optiframe.mediapipeline.dataproviders.facetracker.implementation;

import com.halvard.jni.HybridData;
import com.halvard.optiframe.mediapipeline.dataproviders.facetracker.interfaces.FaceTrackerDataProvider;

/** The face tracker data provider; frames reach it through the effect service host. */
public class FaceTrackerDataProviderImpl extends FaceTrackerDataProvider {
  public FaceTrackerDataProviderImpl() {
    mHybridData = initHybrid();
  }

  private native HybridData initHybrid();

  /** Starts the tracking pipeline; durations in microseconds. */
  public native void init(int resultFreshness, int resultWaitTimeout, int maxFrameAge);

  public native void destroy();

  public native void loadModels(String first, String second, String third);

  public native void releaseModels();

  public native boolean isFaceTrackerReady();

  public native void setStillImageCapture(boolean on);
}
