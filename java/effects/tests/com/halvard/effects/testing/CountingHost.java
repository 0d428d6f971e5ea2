package com.halvard.effects.testing;

import com.halvard.optiframe.mediapipeline.arengineservices.basiceffectservicehost.BasicEffectServiceHost;
import com.halvard.optiframe.mediapipeline.dataproviders.facetracker.implementation.FaceTrackerDataProviderImpl;
import com.halvard.optiframe.mediapipeline.dataproviders.facetracker.interfaces.FaceTrackerDataProvider;

/** A basic host that counts the provider calls and can be told to misbehave. */
public class CountingHost extends BasicEffectServiceHost {
  public static final int NORMAL = 0;
  public static final int THROW = 1;
  public static final int RETURN_NULL = 2;
  public static final int RETURN_PEERLESS = 3;

  public int creates;
  public int destroys;
  public int createMode = NORMAL;
  public boolean throwOnDestroy;
  /** Run at the start of every destroy, before the provider is released. */
  public Runnable duringDestroy;
  /** Run at the start of every create, before the provider is made. */
  public Runnable duringCreate;

  /** A provider whose hybrid data is missing. */
  public static final class PeerlessProvider extends FaceTrackerDataProvider {}

  @Override
  public FaceTrackerDataProvider createFaceTrackerDataProvider() {
    creates++;
    if (duringCreate != null) {
      duringCreate.run();
    }
    switch (createMode) {
      case THROW:
        throw new IllegalStateException("no provider today");
      case RETURN_NULL:
        return null;
      case RETURN_PEERLESS:
        return new PeerlessProvider();
      default:
        return super.createFaceTrackerDataProvider();
    }
  }

  @Override
  public void destroyFaceTrackerDataProvider() {
    destroys++;
    if (duringDestroy != null) {
      duringDestroy.run();
    }
    super.destroyFaceTrackerDataProvider();
    if (throwOnDestroy) {
      throw new IllegalStateException("destroy failed");
    }
  }

  public FaceTrackerDataProviderImpl provider() {
    return (FaceTrackerDataProviderImpl) faceTrackerDataProvider();
  }
}
