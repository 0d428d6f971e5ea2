package com.corvel.engine.foundation;

/** One destination of the library's log lines: debug, error, info, verbose, warning. */
public interface LoggerOutput {
    void d(String tag, String message);
    void e(String tag, String message);
    void i(String tag, String message);
    void v(String tag, String message);
    void w(String tag, String message);
}
