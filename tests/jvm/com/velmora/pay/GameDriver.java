package com.velmora.pay;

/** Drives the game's native bridge from inside the JVM (implemented by the test driver library). */
public class GameDriver {
    public static native void showAD(int adType);
    public static native boolean isVideoPrepare();
    public static native boolean isVideoShowing();
    public static native void showOtherAD();
    public static native void share();
    public static native void alert(String text);
    public static native void log(String text);
    public static native void startLevel(int level);
    public static native void failLevel(int level);
    public static native void finishLevel(int level);
    public static native void buy(String item, int amount, double price);
    public static native void bonus(double amount, int source);
    public static native void onEvent(String name);
    /** Registers a listener object; its handler counts calls and keeps the last text. */
    public static native void listen();
    public static native void removeListen();
    /** Registers a listener that is then destroyed without unregistering itself. */
    public static native void listenAndDestroy();
    /** One game frame's delivery of callbacks that arrived on other threads. */
    public static native void pump();
    public static native int handlerCalls();
    public static native String lastHandlerText();
    /** A lookup of a method the Java class does not have, through the boolean call. */
    public static native boolean missingMethod();
    public static native boolean missingClass();
}
