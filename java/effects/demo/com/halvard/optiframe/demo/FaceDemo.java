package com.halvard.optiframe.demo;

import com.halvard.nuvex.engine.EngineProbe;
import com.halvard.optiframe.mediapipeline.arengineservices.basiceffectservicehost.BasicEffectServiceHost;
import com.halvard.optiframe.mediapipeline.dataproviders.facetracker.implementation.FaceTrackerDataProviderImpl;
import java.io.IOException;
import java.nio.ByteBuffer;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;

/**
 * Loads libglimmerhost as the camera app does, prepares the services of an
 * effect with face tracking, feeds synthetic 640x480 camera frames (some
 * rotated, some as YUV in a direct buffer) and prints the face records that the
 * engine gets back.
 */
public final class FaceDemo {
  private static final int WIDTH = 640;
  private static final int HEIGHT = 480;
  private static final int SQUARE = 64;

  private FaceDemo() {}

  /** A dark frame with one bright square whose top left corner is (x, y); Y plane, then chroma. */
  static byte[] frame(int x, int y, boolean yuv) {
    byte[] bytes = new byte[WIDTH * HEIGHT * (yuv ? 3 : 2) / 2];
    java.util.Arrays.fill(bytes, 0, WIDTH * HEIGHT, (byte) 16);
    java.util.Arrays.fill(bytes, WIDTH * HEIGHT, bytes.length, (byte) 128);
    for (int row = y; row < y + SQUARE; row++) {
      java.util.Arrays.fill(bytes, row * WIDTH + x, row * WIDTH + x + SQUARE, (byte) 235);
    }
    return bytes;
  }

  public static void main(String[] args) throws IOException, InterruptedException {
    Path work = Paths.get(args.length > 0 ? args[0] : System.getProperty("java.io.tmpdir"));
    Files.createDirectories(work);
    String[] models = new String[3];
    String[] names = {"detector.model", "landmarks.model", "mesh.model"};
    for (int i = 0; i < 3; i++) {
      Path model = work.resolve(names[i]);
      Files.write(model, new byte[] {1, 2, 3});
      models[i] = model.toString();
    }

    System.loadLibrary("glimmerhost");
    try (BasicEffectServiceHost host = new BasicEffectServiceHost()) {
      EngineProbe.prepareServices(host, true);
      FaceTrackerDataProviderImpl provider = (FaceTrackerDataProviderImpl) host.faceTrackerDataProvider();
      provider.init(10_000, 500_000, 500_000);
      provider.loadModels(models[0], models[1], models[2]);
      EngineProbe.setFieldOfView(host, 1.0f);
      System.out.println("face tracker ready: " + provider.isFaceTrackerReady());

      int[][] frames = {
        // rotation, square x, square y, 1 = YUV in a direct buffer
        {0, 96, 64, 0}, {0, 320, 192, 1}, {90, 96, 64, 0}, {180, 96, 64, 1}, {270, 96, 64, 0}, {0, 500, 380, 0},
      };
      int framesWithoutFace = 0;
      for (int[] f : frames) {
        host.setupImageSourceFacet(WIDTH, HEIGHT, WIDTH, f[0], false);
        byte[] bytes = frame(f[1], f[2], f[3] == 1);
        if (f[3] == 1) {
          ByteBuffer direct = ByteBuffer.allocateDirect(bytes.length);
          direct.put(bytes);
          host.nativeUpdateFrame(direct, bytes.length);
        } else {
          host.nativeUpdateFrame(bytes);
        }
        System.out.printf("frame %dx%d rotation %d, bright square at (%d, %d)%s%n", WIDTH, HEIGHT, f[0], f[1], f[2],
            f[3] == 1 ? ", YUV 4:2:0 in a direct buffer" : "");
        // Tracking a frame takes milliseconds; the bound only ends a hung run.
        String[] faces = EngineProbe.latestFaces(host, 30000);
        if (faces == null || faces.length == 0) {
          System.out.println(faces == null ? "  no result" : "  no face");
          framesWithoutFace++;
        } else {
          for (String line : faces) {
            System.out.println("  " + line);
          }
        }
        Thread.sleep(30);
      }

      host.stopEffect();
      System.out.println("effect stopped; provider released: " + (host.faceTrackerDataProvider() == null));
      if (framesWithoutFace > 0) {
        System.err.println(framesWithoutFace + " frame(s) came back without a face");
        System.exit(1);
      }
    }
  }
}
