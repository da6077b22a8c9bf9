package com.zelto.Facebook;

import morvel.test.Calls;

// A test stand-in for the game's Java class: its natives, and its methods reporting to Calls.
public class FacebookService {
    public native void nativeFacebookServiceInit();
    public native void nativeSetLoginProcessEnd();
    public native void nativeSetLoginProcessFail();
    public native void nativeSetFacebookInviteSuccess();
    public native void nativeSetFacebookInviteFailed();

    public void SetLogin() {
        Calls.record(this, "FacebookService.SetLogin");
    }

    public String GetFacebookAccessToken() {
        return Calls.text(this, "FacebookService.GetFacebookAccessToken");
    }

    public void InviteFriend() {
        Calls.record(this, "FacebookService.InviteFriend");
    }
}
