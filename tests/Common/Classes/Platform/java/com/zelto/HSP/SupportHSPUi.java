package com.zelto.HSP;

import morvel.test.Calls;

// A test stand-in for the game's Java class: its natives, and its methods reporting to Calls.
public class SupportHSPUi {
    public native void nativeSetHSPProcessEnd();
    public native void nativeSetHSPProcessFail();
    public native void nativeHSPLogoutFail();
}
