package com.zelto.morvel;

import morvel.test.Calls;

// A test stand-in for the game's Java class: its natives, and its methods reporting to Calls.
public class NEAFlatManager {
    public native void nativeNEAFlatControllerInit();

    public void SetLoggingUserID(String a0) {
        Calls.record(this, "NEAFlatManager.SetLoggingUserID", a0);
    }

    public void SendTracePurchase(String a0, String a1, String a2, String a3, String a4) {
        Calls.record(this, "NEAFlatManager.SendTracePurchase", a0, a1, a2, a3, a4);
    }

    public void SendTraceItemAcquisition(String a0, String a1, String a2, String a3) {
        Calls.record(this, "NEAFlatManager.SendTraceItemAcquisition", a0, a1, a2, a3);
    }

    public void SendTraceItemConsumption(String a0, String a1, String a2, String a3) {
        Calls.record(this, "NEAFlatManager.SendTraceItemConsumption", a0, a1, a2, a3);
    }

    public void SendTraceLevelUp(String a0) {
        Calls.record(this, "NEAFlatManager.SendTraceLevelUp", a0);
    }

    public void SendTraceFriendCount(String a0) {
        Calls.record(this, "NEAFlatManager.SendTraceFriendCount", a0);
    }

    public void SendTraceEvent(String a0, String a1, String a2, String a3, String a4, String a5) {
        Calls.record(this, "NEAFlatManager.SendTraceEvent", a0, a1, a2, a3, a4, a5);
    }
}
