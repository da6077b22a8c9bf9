package com.zelto.HSP;

import morvel.test.Calls;

// A test stand-in for the game's Java class: its natives, and its methods reporting to Calls.
public class HSPController {
    public native void nativeHSPControllerInit();

    public void TermInit() {
        Calls.record(this, "HSPController.TermInit");
    }

    public void HSPLogin() {
        Calls.record(this, "HSPController.HSPLogin");
    }

    public void HSPLogout() {
        Calls.record(this, "HSPController.HSPLogout");
    }

    public void HSPWithDraw() {
        Calls.record(this, "HSPController.HSPWithDraw");
    }

    public void RemappingGoogle(boolean a0) {
        Calls.record(this, "HSPController.RemappingGoogle", a0);
    }

    public void RemappingFacebook(boolean a0) {
        Calls.record(this, "HSPController.RemappingFacebook", a0);
    }

    public void GuestLogin() {
        Calls.record(this, "HSPController.GuestLogin");
    }

    public void GoogleLogin() {
        Calls.record(this, "HSPController.GoogleLogin");
    }

    public void FacebookLogin() {
        Calls.record(this, "HSPController.FacebookLogin");
    }

    public void ReportNickname(String a0) {
        Calls.record(this, "HSPController.ReportNickname", a0);
    }

    public void HSPPurchase(String a0) {
        Calls.record(this, "HSPController.HSPPurchase", a0);
    }

    public void RequestItemDelivery() {
        Calls.record(this, "HSPController.RequestItemDelivery");
    }

    public void RequestProductInfo() {
        Calls.record(this, "HSPController.RequestProductInfo");
    }

    public boolean GetHSPPushStatus() {
        return Calls.bool(this, "HSPController.GetHSPPushStatus");
    }

    public void SetHSPPushStatus(boolean a0) {
        Calls.record(this, "HSPController.SetHSPPushStatus", a0);
    }

    public void GetHSPNotice() {
        Calls.record(this, "HSPController.GetHSPNotice");
    }

    public void GetHSPCSCenter(String a0) {
        Calls.record(this, "HSPController.GetHSPCSCenter", a0);
    }

    public void GetHSPForum() {
        Calls.record(this, "HSPController.GetHSPForum");
    }

    public void HSPFacebookInvite() {
        Calls.record(this, "HSPController.HSPFacebookInvite");
    }

    public void HSPCheckPromotion() {
        Calls.record(this, "HSPController.HSPCheckPromotion");
    }
}
