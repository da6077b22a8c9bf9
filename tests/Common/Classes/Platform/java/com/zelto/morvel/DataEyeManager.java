package com.zelto.morvel;

import morvel.test.Calls;

// A test stand-in for the game's Java class: its natives, and its methods reporting to Calls.
public class DataEyeManager {
    public native void nativeDataEyeControllerInit();

    public void LoginDataEye(String a0) {
        Calls.record(this, "DataEyeManager.LoginDataEye", a0);
    }

    public void LogoutDataEye() {
        Calls.record(this, "DataEyeManager.LogoutDataEye");
    }

    public void SetUserLevel(int a0) {
        Calls.record(this, "DataEyeManager.SetUserLevel", a0);
    }

    public void SetUserTag(String a0, String a1) {
        Calls.record(this, "DataEyeManager.SetUserTag", a0, a1);
    }

    public void BeginStageEvent(String a0) {
        Calls.record(this, "DataEyeManager.BeginStageEvent", a0);
    }

    public void CompleteStageEvent(String a0) {
        Calls.record(this, "DataEyeManager.CompleteStageEvent", a0);
    }

    public void FailStageEvent(String a0) {
        Calls.record(this, "DataEyeManager.FailStageEvent", a0);
    }

    public void BuyItem(String a0, String a1, int a2, long a3, String a4, String a5) {
        Calls.record(this, "DataEyeManager.BuyItem", a0, a1, a2, a3, a4, a5);
    }

    public void GetItem(String a0, String a1, int a2, String a3) {
        Calls.record(this, "DataEyeManager.GetItem", a0, a1, a2, a3);
    }

    public void ConsumeItem(String a0, String a1, int a2, String a3) {
        Calls.record(this, "DataEyeManager.ConsumeItem", a0, a1, a2, a3);
    }

    public void SetCoinNum(long a0, String a1) {
        Calls.record(this, "DataEyeManager.SetCoinNum", a0, a1);
    }

    public void LostCoin(String a0, String a1, long a2, long a3) {
        Calls.record(this, "DataEyeManager.LostCoin", a0, a1, a2, a3);
    }

    public void GainCoin(String a0, String a1, long a2, long a3) {
        Calls.record(this, "DataEyeManager.GainCoin", a0, a1, a2, a3);
    }

    public void PaymentSuccessInLevel(String a0, String a1, double a2, String a3, String a4, String a5) {
        Calls.record(this, "DataEyeManager.PaymentSuccessInLevel", a0, a1, a2, a3, a4, a5);
    }
}
