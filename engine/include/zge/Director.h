#ifndef ZGE_DIRECTOR_H
#define ZGE_DIRECTOR_H

#include "zge/Action.h"
#include "zge/Scheduler.h"
#include "zge/Touch.h"
#include "zge/Types.h"

#include <cstdint>

namespace zge {

class Scene;
class Renderer;
class Backend;

/// How the design resolution maps onto the window. FixedHeight keeps the design height and
/// widens the window to the frame's aspect; FixedWidth keeps the width and heightens it. The
/// window is never smaller than the design size when the policy is picked the game's way.
enum class ResolutionPolicy { FixedHeight, FixedWidth };

/// The one director: window size, design resolution, running scene, frame loop, and the engine's
/// shared scheduler, action manager and input dispatchers.
///
/// One main-loop step: actions, then update callbacks, then timers; then a pending scene switch
/// (the old scene leaves the stage and is released before the new one enters); then drawing;
/// then the autorelease pool drains (deferred destruction happens here).
class Director {
public:
    static Director* getInstance();

    /// Frame (window) size in pixels, as the platform reports it.
    void setFrameSize(float width, float height);
    const Size& getFrameSize() const { return m_frameSize; }
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    const Size& getDesignResolutionSize() const { return m_designSize; }
    ResolutionPolicy getResolutionPolicy() const { return m_policy; }
    /// Window size in design points (W x H).
    const Size& getWinSize() const { return m_winSize; }
    /// The whole window is visible: size = window size, origin (0, 0).
    Size getVisibleSize() const { return m_winSize; }
    Vec2 getVisibleOrigin() const { return Vec2(0, 0); }
    /// Window rectangle, origin (0, 0).
    Rect getVisibleRect() const { return Rect(Vec2(0, 0), m_winSize); }
    /// Design points per frame pixel (1 when frame and window match).
    float getFrameToWindowScale() const;
    float getContentScaleFactor() const { return 1.f; }
    /// Top-left view point <-> bottom-left engine point, both in window points.
    Vec2 convertToGL(const Vec2& viewPoint) const;
    Vec2 convertToUI(const Vec2& glPoint) const;

    void setAnimationInterval(double seconds);
    double getAnimationInterval() const { return m_animationInterval; }
    void setDisplayStats(bool on) { m_displayStats = on; }
    bool isDisplayStats() const { return m_displayStats; }

    /// First scene: becomes the running scene at once (it enters the stage now).
    void runWithScene(Scene* scene);
    /// Switches at the end of the current (or next) step's updates, without a transition. Code after
    /// the call in the same callback still runs with the old scene in place.
    void replaceScene(Scene* scene);
    Scene* getRunningScene() const { return m_runningScene; }
    /// The scene waiting to be switched to, if any.
    Scene* getNextScene() const { return m_nextScene; }

    /// Pausing stops actions and timers but keeps drawing; resume when not paused does nothing.
    void pause();
    void resume();
    bool isPaused() const { return m_paused; }
    /// Stopping the loop makes mainLoop() do nothing; starting again skips the time spent stopped.
    void stopAnimation();
    void startAnimation();
    bool isAnimating() const { return m_animating; }
    /// Asks the program to end; the running loop leaves after the current step.
    void end();
    bool isEnding() const { return m_ending; }

    /// One frame with dt taken from the clock since the previous frame (0 on the first).
    void mainLoop();
    /// Makes the next mainLoop() measure from now (after switching clocks).
    void resyncFrameClock();
    /// One frame with an explicit dt in seconds.
    void mainLoopStep(float dt);
    uint64_t getTotalFrames() const { return m_totalFrames; }
    float getDeltaTime() const { return m_lastDt; }

    Scheduler* getScheduler() { return &m_scheduler; }
    ActionManager* getActionManager() { return &m_actionManager; }
    TouchDispatcher* getTouchDispatcher() { return &m_touchDispatcher; }
    KeypadDispatcher* getKeypadDispatcher() { return &m_keypadDispatcher; }
    KeyboardDispatcher* getKeyboardDispatcher() { return &m_keyboardDispatcher; }

    /// The drawing backend; null in headless runs, where the tree is not drawn.
    void setRenderer(Renderer* r) { m_renderer = r; }
    Renderer* getRenderer() const { return m_renderer; }
    void setBackend(Backend* b) { m_backend = b; }
    Backend* getBackend() const { return m_backend; }

    /// Ends the running scene, drops pending scenes, timers, actions and input handlers, and drains
    /// the pool. Tests call it between cases; the program calls it on exit.
    void reset();

private:
    Director();
    void applyNextScene();
    void updateWinSize();

    Size m_frameSize{960, 640};
    Size m_designSize{960, 640};
    Size m_winSize{960, 640};
    ResolutionPolicy m_policy = ResolutionPolicy::FixedWidth;
    double m_animationInterval = 1.0 / 60.0;
    bool m_displayStats = false;
    Scene* m_runningScene = nullptr;
    Scene* m_nextScene = nullptr;
    bool m_paused = false;
    bool m_animating = true;
    bool m_ending = false;
    bool m_nextDeltaZero = true;
    double m_lastTime = 0;
    uint64_t m_totalFrames = 0;
    float m_lastDt = 0;
    Renderer* m_renderer = nullptr;
    Backend* m_backend = nullptr;

    Scheduler m_scheduler;
    ActionManager m_actionManager;
    TouchDispatcher m_touchDispatcher;
    KeypadDispatcher m_keypadDispatcher;
    KeyboardDispatcher m_keyboardDispatcher;
};

} // namespace zge

#endif
