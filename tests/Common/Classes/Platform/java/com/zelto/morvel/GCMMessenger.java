package com.zelto.morvel;

import morvel.test.Calls;

// A test stand-in for the game's Java class: its natives, and its methods reporting to Calls.
public class GCMMessenger {
    public native void nativeSetDeviceToken(String a0);
}
