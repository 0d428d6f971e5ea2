package com.halvard.optiframe.mediapipeline.arengineservices.basiceffectservicehost;

import com.halvard.jni.HybridData;
import com.halvard.optiframe.mediapipeline.arengineservices.interfaces.EffectServiceHost;
import com.halvard.optiframe.mediapipeline.dataproviders.facetracker.implementation.FaceTrackerDataProviderImpl;
import com.halvard.optiframe.mediapipeline.dataproviders.facetracker.interfaces.FaceTrackerDataProvider;

/**
 * The app's effect service host: offers the face tracker data provider. The
 * native host asks this object to create and destroy the provider; this object
 * keeps the provider alive while the native host uses it.
 */
public class BasicEffectServiceHost extends EffectServiceHost implements AutoCloseable {
  private FaceTrackerDataProvider mFaceTrackerDataProvider;

  public BasicEffectServiceHost() {
    mHybridData = initHybrid();
  }

  private native HybridData initHybrid();

  /** Destroys every service the running effect uses. */
  public native void stopEffect();

  /** Called by the native host when an effect needs face tracking. */
  public FaceTrackerDataProvider createFaceTrackerDataProvider() {
    mFaceTrackerDataProvider = new FaceTrackerDataProviderImpl();
    return mFaceTrackerDataProvider;
  }

  /** Called by the native host once it no longer uses the provider. */
  public void destroyFaceTrackerDataProvider() {
    if (mFaceTrackerDataProvider != null) {
      mFaceTrackerDataProvider.release();
      mFaceTrackerDataProvider = null;
    }
  }

  /** The provider made by the last create, or null. */
  public FaceTrackerDataProvider faceTrackerDataProvider() {
    return mFaceTrackerDataProvider;
  }

  /**
   * Deletes the native host. It holds a reference to this object, so the
   * collector alone never frees it.
   */
  @Override
  public void close() {
    mHybridData.resetNative();
  }
}
