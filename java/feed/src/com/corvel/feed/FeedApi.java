package com.corvel.feed;

import com.corvel.engine.foundation.DeploymentVariables;
import com.corvel.engine.foundation.EnvironmentVariableConfiguration;
import com.corvel.engine.foundation.Logger;
import com.corvel.engine.foundation.ServiceProvider;
import java.util.concurrent.atomic.AtomicBoolean;

/** The root of the feed: the app creates it once and reaches every other feed service through it. Implemented natively. */
public abstract class FeedApi {
    public abstract FeedPostsAdapter getFeedPostsAdapter(FeedPostsInitialDataListener listener);
    public abstract AdsAdapter getAdsAdapter();
    public abstract Logger getLogger();
    public abstract FeedUrlProvider getFeedUrlProvider();
    public abstract DeploymentVariables getDeploymentVariables();

    /** A new feed API over the app's three objects; null, with an exception thrown, on failure. */
    public static native FeedApi createFeedApi(ServiceProvider serviceProvider, FeedServiceProvider feedServiceProvider, EnvironmentVariableConfiguration environmentConfiguration);

    /** Holds the native object until destroy() is called. */
    public static final class CppProxy extends FeedApi {
        private final long nativeRef;
        private final AtomicBoolean destroyed = new AtomicBoolean(false);

        private CppProxy(long nativeRef) {
            this.nativeRef = nativeRef;
        }

        private native void nativeDestroy(long nativeRef);

        /** Releases the native object; later calls do nothing. */
        public void destroy() {
            if (!destroyed.getAndSet(true)) {
                nativeDestroy(this.nativeRef);
            }
        }

        @Override
        public FeedPostsAdapter getFeedPostsAdapter(FeedPostsInitialDataListener listener) {
            return native_getFeedPostsAdapter(this.nativeRef, listener);
        }

        private native FeedPostsAdapter native_getFeedPostsAdapter(long nativeRef, FeedPostsInitialDataListener listener);

        @Override
        public AdsAdapter getAdsAdapter() {
            return native_getAdsAdapter(this.nativeRef);
        }

        private native AdsAdapter native_getAdsAdapter(long nativeRef);

        @Override
        public Logger getLogger() {
            return native_getLogger(this.nativeRef);
        }

        private native Logger native_getLogger(long nativeRef);

        @Override
        public FeedUrlProvider getFeedUrlProvider() {
            return native_getFeedUrlProvider(this.nativeRef);
        }

        private native FeedUrlProvider native_getFeedUrlProvider(long nativeRef);

        @Override
        public DeploymentVariables getDeploymentVariables() {
            return native_getDeploymentVariables(this.nativeRef);
        }

        private native DeploymentVariables native_getDeploymentVariables(long nativeRef);
    }
}
