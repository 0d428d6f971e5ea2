package com.corvel.feed;

import com.corvel.engine.foundation.Error;
import java.util.ArrayList;

/** Receives the result of one ads fetch on the UI thread; the error is null on success. */
public interface AdsItemsFetchCallback {
    void onFetchAdsByLimit(ArrayList<AdsItem> ads, Error error);
}
