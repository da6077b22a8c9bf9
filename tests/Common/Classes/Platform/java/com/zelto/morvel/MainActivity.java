package com.zelto.morvel;

import morvel.test.Calls;

// A test stand-in for the game's Java class: its natives, and its methods reporting to Calls.
public class MainActivity {
    // The activity getJavaActivity answers (the tests set it).
    public static Object activity;

    public static Object getJavaActivity() {
        return activity;
    }

    public native void nativePurchaseInit();
    public native void nativeGoogleServiceInit();
    public native void nativeU8Init();
    public native void nativeCloseWebView();
    public native String nativeGetGameID();
    public native int nativeGetGameNO();
    public native boolean nativeIsServiceVersion();
    public native void nativeSetGooglePlayServiceLogin();
    public native void nativeSetGooglePlayServiceLogout();
    public native void nativeSetLoginProcessEnd();
    public native void nativeSetLoginProcessFail();
    public native void nativeU8LoginProcessEnd();
    public native void nativeU8LoginProcessFail();
    public native void nativeU8PurchaseCallbackSuccess();
    public native void nativeU8PurchaseCallbackFailure();
    public native void nativePurchaseCallbackSuccess(String a0, String a1, String a2, int a3, String a4);
    public native void nativePurchaseCallbackFailure();

    public void U8Login() {
        Calls.record(this, "MainActivity.U8Login");
    }

    public void U8Logout() {
        Calls.record(this, "MainActivity.U8Logout");
    }

    public String GetU8AccessToken() {
        return Calls.text(this, "MainActivity.GetU8AccessToken");
    }

    public String GetU8UID() {
        return Calls.text(this, "MainActivity.GetU8UID");
    }

    public String GetU8Channel() {
        return Calls.text(this, "MainActivity.GetU8Channel");
    }

    // The payment answers as a store would, by the answer scripted for "MainActivity.U8Purchase": "paid",
    // "cancelled" or "failed" (none: the payment never answers). The answer comes on the store's own
    // thread, after the milliseconds of the property morvel.store.delayMs (0 when unset). A paid order
    // (a0, the server's order) is first added to the store's ledger, the file named by the property
    // morvel.store.ledger (when set), one order a line: the store's record of the money it took, which
    // the payment provider reports to the game server whatever becomes of the game.
    public void U8Purchase(String a0, String a1, String a2, String a3, String a4, String a5) {
        String outcome = Calls.text(this, "MainActivity.U8Purchase", a0, a1, a2, a3, a4, a5);
        if (outcome == null || outcome.isEmpty()) return;
        final boolean paid = outcome.equals("paid");
        final String order = a0;
        final long delay = Long.getLong("morvel.store.delayMs", 0L);
        Thread store = new Thread(() -> {
            try {
                if (delay > 0) Thread.sleep(delay);
                if (paid) {
                    String ledger = System.getProperty("morvel.store.ledger");
                    if (ledger != null) {
                        try (java.io.FileOutputStream out = new java.io.FileOutputStream(ledger, true)) {
                            out.write((order + "\n").getBytes(java.nio.charset.StandardCharsets.UTF_8));
                        }
                    }
                    nativeU8PurchaseCallbackSuccess();
                } else {
                    nativeU8PurchaseCallbackFailure();
                }
            } catch (Exception e) {
                nativeU8PurchaseCallbackFailure();
            }
        }, "store");
        store.setDaemon(true);
        store.start();
    }

    public void SetGoogleLogin() {
        Calls.record(this, "MainActivity.SetGoogleLogin");
    }

    public String GetGoogleAccessToken() {
        return Calls.text(this, "MainActivity.GetGoogleAccessToken");
    }

    public void SetGooglePlayServiceLogin() {
        Calls.record(this, "MainActivity.SetGooglePlayServiceLogin");
    }

    public boolean isGoogleSignedIn() {
        return Calls.bool(this, "MainActivity.isGoogleSignedIn");
    }

    public void ShowGoogleAchievement() {
        Calls.record(this, "MainActivity.ShowGoogleAchievement");
    }

    public void UnLockGoogleAchievement(String a0) {
        Calls.record(this, "MainActivity.UnLockGoogleAchievement", a0);
    }

    public void InitGooglePurchase() {
        Calls.record(this, "MainActivity.InitGooglePurchase");
    }

    public void BuyProduct(String a0, String a1) {
        Calls.record(this, "MainActivity.BuyProduct", a0, a1);
    }

    public void ConfirmPurchase(int a0, String a1) {
        Calls.record(this, "MainActivity.ConfirmPurchase", a0, a1);
    }

    public void RequestPurchaseInfo(int a0, String a1) {
        Calls.record(this, "MainActivity.RequestPurchaseInfo", a0, a1);
    }

    // The web view (called without the monitor). The second VM's activity is this class without the lines
    // from here to "displayWebView ends" (tests/Common/Classes/Platform/CMakeLists.txt).
    public void displayWebView(int a0, int a1, int a2, int a3) {
        Calls.record(this, "MainActivity.displayWebView", a0, a1, a2, a3);
    }

    public void displayWebView(int a0, int a1, int a2, int a3, int a4, int a5, boolean a6) {
        Calls.record(this, "MainActivity.displayWebView", a0, a1, a2, a3, a4, a5, a6);
    }
    // displayWebView ends

    public void updateURL(String a0) {
        Calls.record(this, "MainActivity.updateURL", a0);
    }

    public void removeWebView() {
        Calls.record(this, "MainActivity.removeWebView");
    }
}
