package com.corvel.engine.foundation;

/** Controls one repeating task of the Scheduler. */
public interface ScheduledTaskHandler {
    void start();
    void updateIntervalInMillisec(long interval);
    void stop();
}
