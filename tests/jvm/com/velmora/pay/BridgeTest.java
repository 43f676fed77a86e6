package com.velmora.pay;

import java.util.Arrays;
import java.util.List;

/** Loads the game's library into this JVM and checks what crosses the bridge in both directions. */
public class BridgeTest {
    static int failures = 0;

    static void check(boolean ok, String what) {
        System.out.println((ok ? "ok    " : "FAIL  ") + what);
        if (!ok) failures++;
    }

    static void expectCalls(String what, String... expected) {
        List<String> want = Arrays.asList(expected);
        boolean ok = NativeTools.calls.equals(want);
        check(ok, what + (ok ? "" : ": got " + NativeTools.calls + ", want " + want));
        NativeTools.calls.clear();
    }

    public static void main(String[] args) throws InterruptedException {
        System.load(args[0]);   // libzombie.so: JNI_OnLoad keeps the VM
        System.load(args[1]);   // the driver, linked against libzombie.so

        GameDriver.showAD(0);
        GameDriver.showAD(1);
        GameDriver.showAD(2);
        GameDriver.showAD(3);
        GameDriver.showAD(7);
        expectCalls("advertisement ids",
                    "showAD(Ljava/lang/String;)V TOWN", "showAD(Ljava/lang/String;)V ",
                    "showAD(Ljava/lang/String;)V VIDEOREVIVE", "showAD(Ljava/lang/String;)V LEVELPASS",
                    "showAD(Ljava/lang/String;)V ");

        NativeTools.videoReady = true;
        NativeTools.videoShowing = false;
        check(GameDriver.isVideoPrepare(), "isVideoPrepare passes true through");
        check(!GameDriver.isVideoShowing(), "isVideoShowing passes false through");
        NativeTools.videoReady = false;
        NativeTools.videoShowing = true;
        check(!GameDriver.isVideoPrepare(), "isVideoPrepare passes false through");
        check(GameDriver.isVideoShowing(), "isVideoShowing passes true through");
        expectCalls("boolean queries", "isVideoPrepare()Z", "isVideoShowing()Z", "isVideoPrepare()Z",
                    "isVideoShowing()Z");

        GameDriver.showOtherAD();
        GameDriver.share();
        GameDriver.alert("Got it successfully");
        GameDriver.log("hello from native");
        expectCalls("other calls", "showAD()V", "share()V", "alert(Ljava/lang/String;)V Got it successfully",
                    "log(Ljava/lang/String;)V hello from native");

        GameDriver.startLevel(3);
        GameDriver.failLevel(4);
        GameDriver.finishLevel(29);
        GameDriver.buy("22", 5, 20.0);
        GameDriver.buy("23", 1, 8.0);
        GameDriver.bonus(350.0, 2);
        GameDriver.bonus(5.0, 10);
        GameDriver.onEvent("first_stage1_start");
        GameDriver.onEvent("weaponup_gun2");
        expectCalls("analytics codes",
                    "reportLevelEvent(Ljava/lang/String;I)V START 3",
                    "reportLevelEvent(Ljava/lang/String;I)V FAIL 4",
                    "reportLevelEvent(Ljava/lang/String;I)V FINISH 29",
                    "reportBuy(Ljava/lang/String;ID)V 22 5 20.0",
                    "reportBuy(Ljava/lang/String;ID)V 23 1 8.0",
                    "reportBonus(DI)V 350.0 2",
                    "reportBonus(DI)V 5.0 10",
                    "reportEvent(Ljava/lang/String;)V first_stage1_start",
                    "reportEvent(Ljava/lang/String;)V weaponup_gun2");

        check(!GameDriver.missingMethod(), "a missing method reports false");
        check(!GameDriver.missingClass(), "a missing class reports false");

        NativeTools.finishVideo();
        check(GameDriver.handlerCalls() == 0, "a finished video without a listener calls nothing");

        GameDriver.listen();
        GameDriver.showAD(2);
        NativeTools.finishVideo();
        check(GameDriver.handlerCalls() == 1, "a finished video reaches the handler");
        check("ADSuccess".equals(GameDriver.lastHandlerText()), "the handler gets ADSuccess");
        NativeTools.finishVideo();
        check(GameDriver.handlerCalls() == 2, "a second finished video reaches it again");
        // A video reported from another Java thread waits for the game's next frame.
        Thread sdk = new Thread(NativeTools::finishVideo);
        sdk.start();
        sdk.join();
        check(GameDriver.handlerCalls() == 2, "a callback from another thread is not delivered there");
        GameDriver.pump();
        check(GameDriver.handlerCalls() == 3, "it reaches the handler on the game's next frame");
        GameDriver.removeListen();
        NativeTools.finishVideo();
        check(GameDriver.handlerCalls() == 3, "nothing after removeListen()");

        GameDriver.listenAndDestroy();
        NativeTools.finishVideo();
        check(GameDriver.handlerCalls() == 3, "nothing reaches a destroyed listener");

        NativeTools.onPause();
        NativeTools.onCreate();
        check(true, "onPause and onCreate are exported");

        System.out.println(failures == 0 ? "all bridge checks passed" : failures + " bridge checks failed");
        System.exit(failures == 0 ? 0 : 1);
    }
}
