package com.halvard.jni;

/**
 * Base of hybrid classes that carry their native peer themselves instead of
 * holding a separate HybridData in a field "mHybridData".
 */
public abstract class HybridClassBase extends HybridData {
  protected HybridClassBase() {}
}
