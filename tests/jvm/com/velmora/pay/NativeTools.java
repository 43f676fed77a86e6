package com.velmora.pay;

import java.util.ArrayList;
import java.util.List;

/** Our stand-in for the phone's Java class: records every call the game makes into it. */
public class NativeTools {
    public static final List<String> calls = new ArrayList<>();
    public static boolean videoReady = true;
    public static boolean videoShowing = false;

    public static void showAD(String id) { calls.add("showAD(Ljava/lang/String;)V " + id); }
    public static void showAD() { calls.add("showAD()V"); }
    public static boolean isVideoPrepare() { calls.add("isVideoPrepare()Z"); return videoReady; }
    public static boolean isVideoShowing() { calls.add("isVideoShowing()Z"); return videoShowing; }
    public static void share() { calls.add("share()V"); }
    public static void alert(String text) { calls.add("alert(Ljava/lang/String;)V " + text); }
    public static void log(String text) { calls.add("log(Ljava/lang/String;)V " + text); }
    public static void reportLevelEvent(String kind, int level) {
        calls.add("reportLevelEvent(Ljava/lang/String;I)V " + kind + " " + level);
    }
    public static void reportBuy(String item, int amount, double price) {
        calls.add("reportBuy(Ljava/lang/String;ID)V " + item + " " + amount + " " + price);
    }
    public static void reportBonus(double amount, int source) {
        calls.add("reportBonus(DI)V " + amount + " " + source);
    }
    public static void reportEvent(String name) { calls.add("reportEvent(Ljava/lang/String;)V " + name); }

    /** What the advertising SDK's "video completed" hook does on the phone. */
    public static void finishVideo() { reviveADCallBack(); }

    public static native void reviveADCallBack();
    public static native void onPause();
    public static native void onCreate();
}
