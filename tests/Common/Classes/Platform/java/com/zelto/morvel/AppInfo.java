package com.zelto.morvel;

import morvel.test.Calls;

// A test stand-in for the game's Java class: its natives, and its methods reporting to Calls.
public class AppInfo {
    public native void nativeAppInfoInit();

    public String GetVersionName() {
        return Calls.text(this, "AppInfo.GetVersionName");
    }

    public void AppInstall(String a0) {
        Calls.record(this, "AppInfo.AppInstall", a0);
    }

    public void AppInstallForU8SDK(String a0) {
        Calls.record(this, "AppInfo.AppInstallForU8SDK", a0);
    }
}
