package com.halvard.optiframe.mediapipeline.dataproviders.facetracker.interfaces;

import com.halvard.jni.HybridData;

/** A face tracker data provider with a native half. */
public abstract class FaceTrackerDataProvider {
  protected HybridData mHybridData;

  /** Deletes the native half. */
  public void release() {
    if (mHybridData != null) {
      mHybridData.resetNative();
    }
  }
}
