package com.zelto.morvel;

import morvel.test.Calls;

// A test stand-in for the game's Java class: its natives, and its methods reporting to Calls.
public class GAManager {
    public native void nativeGAControllerInit();

    public void SendEventGA(String a0, String a1, String a2, long a3) {
        Calls.record(this, "GAManager.SendEventGA", a0, a1, a2, a3);
    }

    public void SendEventGA(String a0, String a1, String a2) {
        Calls.record(this, "GAManager.SendEventGA", a0, a1, a2);
    }

    public void SendEventGA(String a0, String a1) {
        Calls.record(this, "GAManager.SendEventGA", a0, a1);
    }
}
