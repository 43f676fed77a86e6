// Test driver loaded into the JVM beside libzombie.so: each native method of GameDriver makes one
// game-side call, so the Java test sees exactly what the game sends.
#include "platform/NativeTools.h"
#include "platform/UmengInterface.h"

#include "zge/JniHelper.h"

#include <jni.h>

#include <memory>
#include <string>

namespace {

// Records what reaches the handler. Its one instance is global, so it stays valid however long it
// is registered.
struct VideoListener {
    int calls = 0;
    std::string last;
    void onVideo(std::string text)
    {
        ++calls;
        last = std::move(text);
    }
};

VideoListener g_listener;
// Kept outside ShortLivedListener so that the count can be read after the object is gone.
int g_destroyedCalls = 0;

// Unregisters itself on destruction, the way every registering screen does.
struct ShortLivedListener {
    void onVideo(std::string) { ++g_destroyedCalls; }
    ~ShortLivedListener() { NativeTools::getInstance()->removeListenFor(this); }
};

// Returns a temporary string. Where a caller passes its c_str(), the pointer holds only until that
// call ends, so the callee must not keep it.
std::string text(JNIEnv* env, jstring s) { return zge::JniHelper::jstringToString(env, s); }

} // namespace

// JNI finds a native method by its symbol name, built from package, class and method: DRIVER(buy)
// ends in GameDriver_buy. The name must match the Java declaration, and extern "C" keeps C++ from
// mangling it.
#define DRIVER(name) JNIEXPORT JNICALL Java_com_velmora_pay_GameDriver_##name

extern "C" {

void DRIVER(showAD)(JNIEnv*, jclass, jint type) { NativeTools::getInstance()->showAD(type); }
jboolean DRIVER(isVideoPrepare)(JNIEnv*, jclass) { return NativeTools::getInstance()->isVideoPrepare(); }
jboolean DRIVER(isVideoShowing)(JNIEnv*, jclass) { return NativeTools::getInstance()->isVideoShowing(); }
void DRIVER(showOtherAD)(JNIEnv*, jclass) { NativeTools::getInstance()->showOtherAD(); }
void DRIVER(share)(JNIEnv*, jclass) { NativeTools::getInstance()->share(); }
void DRIVER(alert)(JNIEnv* env, jclass, jstring s) { NativeTools::getInstance()->alert(text(env, s).c_str()); }
void DRIVER(log)(JNIEnv* env, jclass, jstring s) { NativeTools::getInstance()->log(text(env, s).c_str()); }
void DRIVER(startLevel)(JNIEnv*, jclass, jint level) { UmengInterface::getInstance()->startLevel(level); }
void DRIVER(failLevel)(JNIEnv*, jclass, jint level) { UmengInterface::getInstance()->failLevel(level); }
void DRIVER(finishLevel)(JNIEnv*, jclass, jint level) { UmengInterface::getInstance()->finishLevel(level); }
void DRIVER(buy)(JNIEnv* env, jclass, jstring item, jint amount, jdouble price)
{
    UmengInterface::getInstance()->buy(text(env, item), amount, price);
}
void DRIVER(bonus)(JNIEnv*, jclass, jdouble amount, jint source) { UmengInterface::getInstance()->bonus(amount, source); }
void DRIVER(onEvent)(JNIEnv* env, jclass, jstring name) { UmengInterface::getInstance()->onEvent(text(env, name)); }
void DRIVER(listen)(JNIEnv*, jclass) { NativeTools::getInstance()->addBuyListen(&g_listener, &VideoListener::onVideo, 0); }
void DRIVER(removeListen)(JNIEnv*, jclass) { NativeTools::getInstance()->removeListen(); }
void DRIVER(listenAndDestroy)(JNIEnv*, jclass)
{
    // The listener dies when this function returns, and its destructor withdraws the registration.
    // A callback after that must not raise handlerCalls.
    auto shortLived = std::make_unique<ShortLivedListener>();
    NativeTools::getInstance()->addBuyListen(shortLived.get(), &ShortLivedListener::onVideo, 0);
}
// Does by hand what the frame loop does in the game: delivers callbacks that arrived on another
// thread.
void DRIVER(pump)(JNIEnv*, jclass) { NativeTools::getInstance()->pumpCallbacks(); }
// Adds both counters, so a call to the destroyed listener would show up as well. Nothing here
// resets them, so they run on from one Java test to the next.
jint DRIVER(handlerCalls)(JNIEnv*, jclass) { return g_listener.calls + g_destroyedCalls; }
jstring DRIVER(lastHandlerText)(JNIEnv* env, jclass) { return env->NewStringUTF(g_listener.last.c_str()); }
jboolean DRIVER(missingMethod)(JNIEnv*, jclass)
{
    // Names an existing class with an absent method, so the lookup fails at the method; "()Z"
    // means no arguments and a boolean result.
    return zge::JniHelper::callStaticBooleanMethod(kNativeToolsJavaClass, "noSuchMethod", "()Z");
}
jboolean DRIVER(missingClass)(JNIEnv*, jclass)
{
    // Here the lookup already fails at the class.
    return zge::JniHelper::callStaticBooleanMethod("com/velmora/pay/NoSuchClass", "isVideoPrepare", "()Z");
}

} // extern "C"
