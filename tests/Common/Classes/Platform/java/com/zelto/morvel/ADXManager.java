package com.zelto.morvel;

import morvel.test.Calls;

// A test stand-in for the game's Java class: its natives, and its methods reporting to Calls.
public class ADXManager {
    public native void nativeAdxControllerInit();

    public void SendEvent(String a0, String a1, String a2) {
        Calls.record(this, "ADXManager.SendEvent", a0, a1, a2);
    }
}
