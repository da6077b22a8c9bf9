package com.zelto.HSP;

import morvel.test.Calls;

// A test stand-in for the game's Java class: its natives, and its methods reporting to Calls.
public class SupportHSPAccount {
    public native void nativeSetHSPProcessEnd();
    public native void nativeSetHSPProcessFail();
    public native void nativeHSPLogoutSuccess();
    public native void nativeHSPLogoutFail();
    public native void nativeHSPWithDrawSuccess();
    public native void nativeHSPWithDrawFail();
    public native void nativeSetHSPRemappingFail();
    public native void nativeSetLoginTypeGuest();
    public native void nativeSetLoginTypeGoogle();
    public native void nativeSetLoginTypeFacebook();
    public native void nativeSetTerms(boolean a0);
    public native void nativeSetPrevSNO(long a0);
    public native void nativeHSPLoginCallback(long a0, String a1);
}
