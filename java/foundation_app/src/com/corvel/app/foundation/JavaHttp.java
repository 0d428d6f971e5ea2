package com.corvel.app.foundation;

import com.corvel.engine.foundation.Http;
import com.corvel.engine.foundation.HttpCallback;
import com.corvel.engine.foundation.HttpEngineCode;
import java.net.ConnectException;
import java.net.URI;
import java.net.http.HttpClient;
import java.net.http.HttpRequest;
import java.net.http.HttpResponse;
import java.net.http.HttpTimeoutException;
import java.time.Duration;
import java.util.concurrent.CompletionException;

/**
 * The app's HTTP service over java.net.http.HttpClient. Each request is
 * answered once, on a thread of the client: a 2xx answer as success with its
 * body, any other answer as a failure with its body, a refused or unreachable
 * connection as "no connection", a time-out as such.
 */
public final class JavaHttp implements Http {
    private static final Duration TIMEOUT = Duration.ofSeconds(10);

    private final HttpClient client =
            HttpClient.newBuilder().connectTimeout(TIMEOUT).followRedirects(HttpClient.Redirect.NEVER).build();

    @Override
    public void get(String url, HttpCallback callback) {
        HttpRequest request;
        try {
            request = HttpRequest.newBuilder(URI.create(url)).timeout(TIMEOUT).GET().build();
        } catch (RuntimeException e) {
            Release.callback(callback);
            throw e;
        }
        send(request, callback);
    }

    @Override
    public void post(String url, String body, HttpCallback callback) {
        HttpRequest request;
        try {
            request = HttpRequest.newBuilder(URI.create(url))
                    .timeout(TIMEOUT)
                    .header("Content-Type", "application/json; charset=utf-8")
                    .POST(HttpRequest.BodyPublishers.ofString(body))
                    .build();
        } catch (RuntimeException e) {
            Release.callback(callback);
            throw e;
        }
        send(request, callback);
    }

    private void send(HttpRequest request, HttpCallback callback) {
        client.sendAsync(request, HttpResponse.BodyHandlers.ofString()).whenComplete((response, error) -> {
            try {
                if (error != null) {
                    callback.onNetworkError(codeFor(error));
                } else if (response.statusCode() / 100 == 2) {
                    callback.onSuccess(HttpEngineCode.SUCCESS, response.body());
                } else {
                    callback.onSuccess(HttpEngineCode.FAILED, response.body());
                }
            } finally {
                Release.callback(callback);
            }
        });
    }

    private static HttpEngineCode codeFor(Throwable error) {
        Throwable cause = error instanceof CompletionException && error.getCause() != null ? error.getCause() : error;
        if (cause instanceof HttpTimeoutException) {
            return HttpEngineCode.TIMEOUT;
        }
        if (cause instanceof ConnectException) {
            return HttpEngineCode.NO_CONNECTION;
        }
        return HttpEngineCode.FAILED;
    }
}
