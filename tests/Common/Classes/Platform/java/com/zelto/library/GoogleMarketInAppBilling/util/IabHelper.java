package com.zelto.library.GoogleMarketInAppBilling.util;

import morvel.test.Calls;

// A test stand-in for the game's Java class: its natives, and its methods reporting to Calls.
public class IabHelper {
    public native void nativeProductInfoSuccess(String[] a0, String[] a1, String a2);
}
