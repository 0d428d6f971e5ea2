package com.halvard.effects.testing;

import com.halvard.jni.HybridClassBase;

/** A hybrid object that carries its native peer itself. */
public class SelfHybrid extends HybridClassBase {}
