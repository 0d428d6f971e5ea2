package com.corvel.feed.demo;

import com.corvel.app.foundation.JavaHttp;
import com.corvel.engine.foundation.Http;
import com.corvel.engine.foundation.HttpCallback;
import com.corvel.engine.foundation.HttpEngineCode;
import java.net.URI;
import java.util.List;
import java.util.Set;
import java.util.concurrent.CopyOnWriteArrayList;

/**
 * The demo's Http: requests to the configured feed service hosts go to the
 * loopback server over plain http, through the app's JavaHttp; a request to
 * any other address is refused (answered as a failed request) and recorded.
 */
final class LoopbackHttp implements Http {
    private final JavaHttp http = new JavaHttp();
    private final Set<String> hosts;
    private final int port;
    final List<String> refused = new CopyOnWriteArrayList<>();

    LoopbackHttp(Set<String> hosts, int port) {
        this.hosts = hosts;
        this.port = port;
    }

    @Override
    public void get(String url, HttpCallback callback) {
        String local = toLoopback(url);
        if (local == null) {
            refuse(url, callback);
            return;
        }
        http.get(local, callback);
    }

    @Override
    public void post(String url, String body, HttpCallback callback) {
        String local = toLoopback(url);
        if (local == null) {
            refuse(url, callback);
            return;
        }
        http.post(local, body, callback);
    }

    /** The loopback form of a URL to a configured host over https, else null. */
    private String toLoopback(String url) {
        URI uri;
        try {
            uri = URI.create(url);
        } catch (IllegalArgumentException e) {
            return null;
        }
        if (!"https".equals(uri.getScheme()) || uri.getPort() != -1 || !hosts.contains(uri.getHost())) {
            return null;
        }
        String query = uri.getRawQuery();
        return "http://127.0.0.1:" + port + uri.getRawPath() + (query != null ? "?" + query : "");
    }

    private void refuse(String url, HttpCallback callback) {
        // Without its query: it may carry a secret.
        int query = url.indexOf('?');
        refused.add(query < 0 ? url : url.substring(0, query));
        try {
            callback.onNetworkError(HttpEngineCode.FAILED);
        } finally {
            if (callback instanceof HttpCallback.CppProxy) {
                ((HttpCallback.CppProxy) callback).destroy();
            }
        }
    }
}
