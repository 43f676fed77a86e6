/*
 * Each request goes to a static Java method when a Java VM exists and to PlatformStandIn
 * otherwise; the result of a watched video comes back to one registered listener. Results enter
 * through reviveADCallBack(): on the game thread they go straight to deliver(), from other threads
 * they are only counted until tick() drains the count. tick() runs once ensureFramePump() has
 * scheduled it, which showAD() and the registration of a node do. Only the counter is guarded by
 * the mutex, so listeners must be registered and removed on the game thread.
 */
#include "platform/NativeTools.h"

#include "platform/PlatformStandIn.h"

#include "zge/Director.h"
#include "zge/JniHelper.h"
#include "zge/Log.h"
#include "zge/Scheduler.h"

#include <jni.h>

const char* const kNativeToolsJavaClass = "com/velmora/pay/NativeTools";

namespace {
bool haveJava() { return zge::JniHelper::getJavaVM() != nullptr; }

// The scheduler wants a Ref for a target; this one lives as long as the process.
class FramePump : public zge::Ref {
public:
    FramePump() = default;
};
const char* const kPumpKey = "NativeTools_tick";
} // namespace

void NativeTools::ensureFramePump()
{
    static FramePump* pump = new FramePump();
    zge::Scheduler* scheduler = zge::Director::getInstance()->getScheduler();
    // The pump and the key together identify the schedule, so repeated calls add no second tick.
    if (!scheduler->isScheduled(pump, kPumpKey))
        scheduler->schedule([](float) { NativeTools::getInstance()->tick(); }, pump, kPumpKey, 0.f,
                            zge::kRepeatForever, 0.f, false);
}

void NativeTools::tick()
{
    // Results come first and the stage check last, so a handler that unregisters itself here
    // leaves m_node empty for the check. Without Java, update() may end the video and deliver its
    // result within this same tick.
    pumpCallbacks();
    if (!haveJava())
        PlatformStandIn::instance().update();
    // A node may register before it enters the stage. It is dropped only after it has been seen
    // running once; otherwise the first tick would forget it too early.
    if (m_node) {
        if (m_node->isRunning())
            m_nodeSeenRunning = true;
        else if (m_nodeSeenRunning)
            removeListen();
    }
}

NativeTools* NativeTools::getInstance()
{
    // Never destroyed: a late callback from Java must always find it.
    static NativeTools* instance = new NativeTools();
    return instance;
}

NativeTools::NativeTools() : m_gameThread(std::this_thread::get_id()) {}

const char* NativeTools::advertisementId(int adType)
{
    switch (adType) {
    case 0: return "TOWN";
    case 2: return "VIDEOREVIVE";
    case 3: return "LEVELPASS";
    default: return "";
    }
}

void NativeTools::showAD(int adType)
{
    const char* id = advertisementId(adType);
    ensureFramePump();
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
    // The signature selects the Java overload without arguments; showAD(int) calls the one that
    // takes a string.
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
    m_node.reset();
    m_nodeSeenRunning = false;
    m_target = target;
    // A null target also drops the handler, so passing null amounts to unregistering.
    m_handler = target ? std::move(handler) : nullptr;
}

void NativeTools::setNodeListener(zge::Node* node, const void* target, std::function<void(std::string)> handler)
{
    // This must come before the node is stored, because setListener() clears m_node and the
    // running flag.
    setListener(target, std::move(handler));
    if (!target)
        return;
    m_node.reset(node);
    m_nodeSeenRunning = node->isRunning();
    ensureFramePump();
}

void NativeTools::removeListen()
{
    m_target = nullptr;
    m_handler = nullptr;
    m_nodeSeenRunning = false;
    m_node.reset(); // may free the node: nothing of it is used after this
}

void NativeTools::removeListenFor(const void* target)
{
    // A newer screen may have registered since. An old one that leaves later fails this comparison
    // and cannot wipe its successor's listener.
    if (target && m_target == target)
        removeListen();
}

void NativeTools::reviveADCallBack()
{
    // The callback carries no data, so a counter is enough of a queue: two calls from another
    // thread become two deliveries.
    if (std::this_thread::get_id() != m_gameThread) {
        std::lock_guard<std::mutex> lock(m_queueMutex);
        ++m_queuedCallbacks;
        return;
    }
    deliver();
}

void NativeTools::pumpCallbacks()
{
    int pending = 0;
    {
        // The count is taken and zeroed under one lock. A callback that arrives during the loop
        // below waits for the next pump, and no handler runs with the mutex held.
        std::lock_guard<std::mutex> lock(m_queueMutex);
        pending = m_queuedCallbacks;
        m_queuedCallbacks = 0;
    }
    for (int i = 0; i < pending; ++i)
        deliver();
}

void NativeTools::deliver()
{
    if (!m_target || !m_handler)
        return;
    if (m_node && !m_node->isRunning() && m_nodeSeenRunning) {
        removeListen(); // it left the stage before the pump noticed
        return;
    }
    // Copies, because the handler may well unregister itself, and must not free its own object
    // while it runs.
    auto handler = m_handler;
    // Empty when the target is not a node; such a target has to stay alive through the call by
    // itself.
    zge::RefPtr<zge::Node> keepAlive = m_node;
    handler("ADSuccess");
}

// Called by the Java side as static native methods of com.velmora.pay.NativeTools.
extern "C" {

// The exported name spells out the Java package, class and method, which is how JNI finds it;
// renaming one side alone breaks the link.
JNIEXPORT void JNICALL Java_com_velmora_pay_NativeTools_reviveADCallBack(JNIEnv*, jclass)
{
    NativeTools::getInstance()->reviveADCallBack();
}

// Empty, but the symbol has to exist: calling a Java native method that has no implementation
// throws UnsatisfiedLinkError.
JNIEXPORT void JNICALL Java_com_velmora_pay_NativeTools_onPause(JNIEnv*, jclass) {}

JNIEXPORT void JNICALL Java_com_velmora_pay_NativeTools_onCreate(JNIEnv*, jclass) {}

} // extern "C"
