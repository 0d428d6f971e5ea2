package com.halvard.effects.testing;

import com.halvard.jni.HybridData;
import com.halvard.optiframe.mediapipeline.arengineservices.interfaces.EffectServiceHost;

/** A host object whose native half the test attaches itself. */
public class PlainHost extends EffectServiceHost {
  public void setHybridData(HybridData data) {
    mHybridData = data;
  }
}
