package com.halvard.effects.testing;

import com.halvard.jni.HybridData;
import com.halvard.optiframe.mediapipeline.dataproviders.facetracker.interfaces.FaceTrackerDataProvider;

/** A provider object whose native half the test attaches itself. */
public class PlainProvider extends FaceTrackerDataProvider {
  public void setHybridData(HybridData data) {
    mHybridData = data;
  }
}
