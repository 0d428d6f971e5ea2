package com.corvel.engine.foundation.testing;

import com.corvel.engine.foundation.UniqueObjectIdentifier;

/** An identifier implemented in Java: never a native object's proxy. */
public final class ForeignIdentifier extends UniqueObjectIdentifier {
    @Override public boolean isEquals(UniqueObjectIdentifier other) { return other == this; }
    @Override public String asString() { return "foreign"; }
}
