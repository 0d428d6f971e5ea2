package com.halvard.effects.testing;

/** Loads a native library by path, as an app class would. */
public final class Loader {
  private Loader() {}

  public static void load(String path) {
    System.load(path);
  }
}
