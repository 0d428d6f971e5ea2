package com.halvard.effects.testing;

import java.lang.management.LockInfo;
import java.lang.management.ManagementFactory;
import java.lang.management.MonitorInfo;
import java.lang.management.ThreadInfo;
import java.lang.management.ThreadMXBean;

/** Every thread's stack, state and locks, for the report of a test that hangs. */
public final class ThreadDump {
  private ThreadDump() {}

  public static String dump() {
    ThreadMXBean threads = ManagementFactory.getThreadMXBean();
    StringBuilder out = new StringBuilder();
    long[] deadlocked = threads.findDeadlockedThreads();
    if (deadlocked != null) {
      out.append("Java-level deadlock among thread ids");
      for (long id : deadlocked) {
        out.append(' ').append(id);
      }
      out.append("\n\n");
    }
    for (ThreadInfo info : threads.dumpAllThreads(true, true)) {
      out.append('"').append(info.getThreadName()).append("\" id=").append(info.getThreadId());
      out.append(' ').append(info.getThreadState());
      if (info.isInNative()) {
        out.append(" in native code");
      }
      if (info.getLockName() != null) {
        out.append(" waiting for ").append(info.getLockName());
      }
      if (info.getLockOwnerName() != null) {
        out.append(" held by \"").append(info.getLockOwnerName()).append("\" id=");
        out.append(info.getLockOwnerId());
      }
      out.append('\n');
      StackTraceElement[] stack = info.getStackTrace();
      MonitorInfo[] monitors = info.getLockedMonitors();
      for (int depth = 0; depth < stack.length; depth++) {
        out.append("\tat ").append(stack[depth]).append('\n');
        for (MonitorInfo monitor : monitors) {
          if (monitor.getLockedStackDepth() == depth) {
            out.append("\t- holds ").append(monitor).append('\n');
          }
        }
      }
      for (LockInfo lock : info.getLockedSynchronizers()) {
        out.append("\t- holds ").append(lock).append('\n');
      }
      out.append('\n');
    }
    return out.toString();
  }
}
