/*
 * Sends the game's platform requests to static Java methods when a Java VM is present and to
 * PlatformStandIn otherwise. In the other direction the revive-ad callback arrives at
 * reviveADCallBack(): on the game thread it goes straight to the one registered listener, on
 * another thread it is counted and waits for pumpCallbacks(). The listener therefore runs on the
 * game thread, provided that pumpCallbacks() is called there.
 */
#include "NativeTools.h"

#include "PlatformStandIn.h"

#include "zge/JniHelper.h"
#include "zge/Log.h"

#include <jni.h>

const char* const kNativeToolsJavaClass = "com/velmora/pay/NativeTools";

namespace {
bool haveJava() { return zge::JniHelper::getJavaVM() != nullptr; }
}

NativeTools* NativeTools::getInstance()
{
    // Never destroyed: a late callback from Java must always find it.
    static NativeTools* instance = new NativeTools();
    return instance;
}

// Whichever thread first calls getInstance() counts as the game thread, so that call has to come
// from the game loop's thread.
NativeTools::NativeTools() : m_gameThread(std::this_thread::get_id()) {}

const char* NativeTools::advertisementId(int adType)
{
    switch (adType) {
    case 0: return "TOWN";
    case 2: return "VIDEOREVIVE";
    case 3: return "LEVELPASS";
    // Type 1 also lands here; showAD() still sends the request, with an empty id.
    default: return "";
    }
}

void NativeTools::showAD(int adType)
{
    const char* id = advertisementId(adType);
    if (haveJava())
        zge::JniHelper::callStaticVoidMethod(kNativeToolsJavaClass, "showAD", "(Ljava/lang/String;)V", id);
    else
        PlatformStandIn::instance().showAD(id);
}

bool NativeTools::isVideoPrepare()
{
    if (haveJava())
        return zge::JniHelper::callStaticBooleanMethod(kNativeToolsJavaClass, "isVideoPrepare", "()Z");
    return PlatformStandIn::instance().isVideoPrepare();
}

bool NativeTools::isVideoShowing()
{
    if (haveJava())
        return zge::JniHelper::callStaticBooleanMethod(kNativeToolsJavaClass, "isVideoShowing", "()Z");
    return PlatformStandIn::instance().isVideoShowing();
}

void NativeTools::showOtherAD()
{
    // Same Java name as in showAD(int); the signature ()V selects the overload without arguments.
    if (haveJava())
        zge::JniHelper::callStaticVoidMethod(kNativeToolsJavaClass, "showAD", "()V");
    else
        PlatformStandIn::instance().showDefaultAD();
}

void NativeTools::share()
{
    if (haveJava())
        zge::JniHelper::callStaticVoidMethod(kNativeToolsJavaClass, "share", "()V");
    else
        PlatformStandIn::instance().share();
}

void NativeTools::alert(const char* message)
{
    const char* text = message ? message : "";
    if (haveJava())
        zge::JniHelper::callStaticVoidMethod(kNativeToolsJavaClass, "alert", "(Ljava/lang/String;)V", text);
    else
        PlatformStandIn::instance().alert(text);
}

void NativeTools::log(const char* text)
{
    const char* line = text ? text : "";
    if (haveJava())
        zge::JniHelper::callStaticVoidMethod(kNativeToolsJavaClass, "log", "(Ljava/lang/String;)V", line);
    else
        PlatformStandIn::instance().log(line);
}

void NativeTools::setListener(const void* target, std::function<void(std::string)> handler)
{
    m_target = target;
    m_handler = target ? std::move(handler) : nullptr;
}

void NativeTools::removeListen()
{
    m_target = nullptr;
    m_handler = nullptr;
}

void NativeTools::removeListenFor(const void* target)
{
    // A screen that closes late cannot remove a listener that another target has set since.
    if (target && m_target == target)
        removeListen();
}

void NativeTools::reviveADCallBack()
{
    if (std::this_thread::get_id() != m_gameThread) {
        std::lock_guard<std::mutex> lock(m_queueMutex);
        // A count is enough because the callback carries no data.
        ++m_queuedCallbacks;
        return;
    }
    deliver();
}

void NativeTools::pumpCallbacks()
{
    int pending = 0;
    {
        // Taken and zeroed under the lock but delivered after it, so a slow handler does not block
        // a thread that is queueing; callbacks queued meanwhile wait for the next pump.
        std::lock_guard<std::mutex> lock(m_queueMutex);
        pending = m_queuedCallbacks;
        m_queuedCallbacks = 0;
    }
    for (int i = 0; i < pending; ++i)
        deliver();
}

void NativeTools::deliver()
{
    // With no listener the event is dropped, not kept for a later one.
    if (!m_target || !m_handler)
        return;
    // A copy, because the handler may well unregister itself.
    auto handler = m_handler;
    handler("ADSuccess");
}

// Called by the Java side as static native methods of com.velmora.pay.NativeTools.
extern "C" {

JNIEXPORT void JNICALL Java_com_velmora_pay_NativeTools_reviveADCallBack(JNIEnv*, jclass)
{
    NativeTools::getInstance()->reviveADCallBack();
}

JNIEXPORT void JNICALL Java_com_velmora_pay_NativeTools_onPause(JNIEnv*, jclass) {}

JNIEXPORT void JNICALL Java_com_velmora_pay_NativeTools_onCreate(JNIEnv*, jclass) {}

} // extern "C"
