package com.zelto.HSP;

import morvel.test.Calls;

// A test stand-in for the game's Java class: its natives, and its methods reporting to Calls.
public class SupportHSPPurchase {
    public native void nativePurchaseSuccess();
    public native void nativePurchaseFail();
    public native void nativeSetPurchaseNone();
    public native void nativeProductInfoSuccess(String[] a0, String[] a1, String a2);
}
