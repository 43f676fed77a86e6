#ifndef NATIVETOOLS_H
#define NATIVETOOLS_H

#include "zge/Node.h"

#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <type_traits>

/// The Java class every platform call goes to.
extern const char* const kNativeToolsJavaClass;

/// Advertising, rewarded video, sharing and system messages of the Java side, and the listener that
/// gets the result of a watched video back. Without a Java VM the desktop stand-in answers instead.
class NativeTools {
public:
    static NativeTools* getInstance();

    /// 0 "TOWN", 1 "", 2 "VIDEOREVIVE" (rewarded video), 3 "LEVELPASS", anything else "".
    void showAD(int adType);
    bool isVideoPrepare();
    bool isVideoShowing();
    void showOtherAD();
    void share();
    void alert(const char* message);
    void log(const char* text);

    static const char* advertisementId(int adType);

    /// Makes `target` the one object told about a watched video (the previous one is forgotten).
    /// A scene-graph target is held while it is registered and forgotten once it leaves the stage,
    /// so a video that finishes late never reaches a screen that has gone.
    template <class T>
    void addBuyListen(T* target, void (T::*handler)(std::string), int /*unused*/ = 0)
    {
        auto call = [target, handler](std::string result) { (target->*handler)(std::move(result)); };
        if constexpr (std::is_base_of_v<zge::Node, T>)
            setNodeListener(static_cast<zge::Node*>(target), target, std::move(call));
        else
            setListener(target, std::move(call));
    }
    void removeListen();
    /// Clears the listener only when `target` is the registered one. Registered objects call this when
    /// they leave the stage or are destroyed, so a late video never reaches a freed object.
    void removeListenFor(const void* target);
    const void* listenerTarget() const { return m_target; }

    /// A video was watched to the end: tells the listener "ADSuccess", which stays registered. A call
    /// from a thread other than the game's is queued and delivered by the next pumpCallbacks().
    void reviveADCallBack();
    /// Delivers queued callbacks on the game thread; called once per frame.
    void pumpCallbacks();
    /// The per-frame work: queued callbacks, the stand-in's video countdown, the listener's stage
    /// check. Runs from the director's scheduler once anything needs it.
    void tick();
    /// Makes sure tick() runs every frame.
    static void ensureFramePump();
    /// The thread the game runs on (by default the one that first asked for the instance).
    void setGameThread(std::thread::id id) { m_gameThread = id; }

private:
    NativeTools();
    void setListener(const void* target, std::function<void(std::string)> handler);
    void setNodeListener(zge::Node* node, const void* target, std::function<void(std::string)> handler);
    void deliver();

    const void* m_target = nullptr;
    zge::RefPtr<zge::Node> m_node; ///< the target when it is a node: kept alive while registered
    bool m_nodeSeenRunning = false;
    std::function<void(std::string)> m_handler;
    std::thread::id m_gameThread;
    std::mutex m_queueMutex;
    int m_queuedCallbacks = 0;
};

#endif
