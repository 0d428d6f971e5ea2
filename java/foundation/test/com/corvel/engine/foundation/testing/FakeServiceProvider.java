package com.corvel.engine.foundation.testing;

import com.corvel.engine.foundation.CredentialsProvider;
import com.corvel.engine.foundation.EventLoop;
import com.corvel.engine.foundation.Http;
import com.corvel.engine.foundation.IoModel;
import com.corvel.engine.foundation.LoggerOutput;
import com.corvel.engine.foundation.Reachability;
import com.corvel.engine.foundation.Scheduler;
import com.corvel.engine.foundation.ServiceProvider;
import com.corvel.engine.foundation.ThreadLauncher;

/** Hands out whatever services the test put in its fields (null by default). */
public final class FakeServiceProvider implements ServiceProvider {
    public volatile Http http;
    public volatile Reachability reachability;
    public volatile ThreadLauncher threadLauncher;
    public volatile EventLoop uiThreadHandler;
    public volatile IoModel ioModel;
    public volatile LoggerOutput logger;
    public volatile Scheduler scheduler;
    public volatile CredentialsProvider credentialsProvider;

    @Override public Http getHttp() { return http; }
    @Override public Reachability getReachability() { return reachability; }
    @Override public ThreadLauncher getBackendThreadLauncher() { return threadLauncher; }
    @Override public EventLoop getUiThreadHandler() { return uiThreadHandler; }
    @Override public IoModel getIoModel() { return ioModel; }
    @Override public LoggerOutput getLogger() { return logger; }
    @Override public Scheduler getScheduler() { return scheduler; }
    @Override public CredentialsProvider getCredentialsProvider() { return credentialsProvider; }
}
