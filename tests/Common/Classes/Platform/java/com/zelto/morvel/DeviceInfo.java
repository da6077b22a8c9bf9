package com.zelto.morvel;

import morvel.test.Calls;

// A test stand-in for the game's Java class: its natives, and its methods reporting to Calls.
public class DeviceInfo {
    public native void nativeDeviceInfoInit();

    public String GetUUID() {
        return Calls.text(this, "DeviceInfo.GetUUID");
    }

    public String GetLanguage() {
        return Calls.text(this, "DeviceInfo.GetLanguage");
    }

    public String GetCountry() {
        return Calls.text(this, "DeviceInfo.GetCountry");
    }

    public int GetDay() {
        return Calls.integer(this, "DeviceInfo.GetDay");
    }
}
