package com.corvel.engine.foundation;

/** Hands out the app's platform services; one of the two root objects handed to the feed API. */
public interface ServiceProvider {
    Http getHttp();
    Reachability getReachability();
    ThreadLauncher getBackendThreadLauncher();
    EventLoop getUiThreadHandler();
    IoModel getIoModel();
    LoggerOutput getLogger();
    Scheduler getScheduler();
    CredentialsProvider getCredentialsProvider();
}
