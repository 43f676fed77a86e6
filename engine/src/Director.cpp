/*
 * Runs the frame loop and controls which scene is shown. mainLoop measures the time since its last
 * call and passes it to mainLoopStep, which updates actions and scheduled work, switches scenes,
 * draws, and drains the autorelease pool. Scene changes requested while a scene is running wait
 * for that step, so a scene is not swapped out in the middle of an update.
 */
#include "zge/Director.h"

#include "zge/Backend.h"
#include "zge/Clock.h"
#include "zge/Log.h"
#include "zge/Scene.h"

namespace zge {

Director* Director::getInstance()
{
    // Never destroyed: node and delegate destructors may still reach it while the program exits.
    static Director* instance = new Director();
    return instance;
}

Director::Director() = default;

void Director::setFrameSize(float width, float height)
{
    if (width <= 0 || height <= 0) {
        logError("Director: refused frame size %gx%g", width, height);
        return;
    }
    m_frameSize = Size(width, height);
    updateWinSize();
}

void Director::setDesignResolutionSize(float width, float height, ResolutionPolicy policy)
{
    if (width <= 0 || height <= 0) {
        logError("Director: refused design size %gx%g", width, height);
        return;
    }
    m_designSize = Size(width, height);
    m_policy = policy;
    updateWinSize();
}

// Keeps one design side and derives the other from the frame's shape. For design 960x640 on a
// 1920x1080 frame, FixedHeight gives about 1137.8x640 and other policies give 960x540.
void Director::updateWinSize()
{
    double fw = m_frameSize.width, fh = m_frameSize.height;
    if (m_policy == ResolutionPolicy::FixedHeight)
        m_winSize = Size(static_cast<float>(m_designSize.height * fw / fh), m_designSize.height);
    else
        m_winSize = Size(m_designSize.width, static_cast<float>(m_designSize.width * fh / fw));
}

float Director::getFrameToWindowScale() const { return m_winSize.width / m_frameSize.width; }

// Flipping y is its own inverse, so both conversions share one formula.
Vec2 Director::convertToGL(const Vec2& p) const { return Vec2(p.x, m_winSize.height - p.y); }

Vec2 Director::convertToUI(const Vec2& p) const { return Vec2(p.x, m_winSize.height - p.y); }

void Director::setAnimationInterval(double seconds)
{
    if (seconds > 0)
        m_animationInterval = seconds;
}

void Director::runWithScene(Scene* scene)
{
    ZGE_ASSERT(scene != nullptr, "runWithScene: scene is null");
    if (!scene)
        return;
    if (m_runningScene) {
        replaceScene(scene);
        return;
    }
    scene->retain();
    m_runningScene = scene;
    scene->onEnter();
    scene->onEnterTransitionDidFinish();
}

void Director::replaceScene(Scene* scene)
{
    ZGE_ASSERT(scene != nullptr, "replaceScene: scene is null");
    if (!scene)
        return;
    if (!m_runningScene) {
        runWithScene(scene);
        return;
    }
    // Retained before the pending scene is released, so requesting the same scene twice cannot
    // destroy it. A newer request replaces an older one.
    scene->retain();
    if (m_nextScene)
        m_nextScene->release();
    m_nextScene = scene;
}

void Director::applyNextScene()
{
    Scene* next = m_nextScene;
    // Cleared before the scene callbacks run, so a replaceScene made inside them stays queued for
    // the next step.
    m_nextScene = nullptr;
    Scene* old = m_runningScene;
    if (old) {
        // The old scene leaves completely before the new one enters; it dies with the pool.
        old->onExitTransitionDidStart();
        old->onExit();
        old->cleanup();
        old->autorelease();
    }
    // The reference taken in replaceScene passes to m_runningScene, so there is no further retain.
    m_runningScene = next;
    next->onEnter();
    next->onEnterTransitionDidFinish();
}

void Director::pause() { m_paused = true; }

void Director::resume() { m_paused = false; }

void Director::stopAnimation() { m_animating = false; }

void Director::startAnimation()
{
    // The first delta after a stop is zero, so the time spent stopped does not reach the game as
    // one large step.
    if (!m_animating)
        m_nextDeltaZero = true;
    m_animating = true;
}

void Director::end() { m_ending = true; }

// Makes this moment the start of the next delta, so time already passed is not counted.
void Director::resyncFrameClock()
{
    m_lastTime = Clock::steadySeconds();
    m_nextDeltaZero = false;
}

void Director::mainLoop()
{
    if (!m_animating || m_ending)
        return;
    double now = Clock::steadySeconds();
    double dt = m_nextDeltaZero ? 0.0 : now - m_lastTime;
    m_lastTime = now;
    m_nextDeltaZero = false;
    // Steady time can step back when the Clock changes between real and virtual.
    if (dt < 0)
        dt = 0;
    mainLoopStep(static_cast<float>(dt));
}

void Director::mainLoopStep(float dt)
{
    m_lastDt = dt;
    ++m_totalFrames;
    // Pausing holds back actions and scheduled work only; scene changes and drawing continue.
    if (!m_paused) {
        m_actionManager.update(dt);
        m_scheduler.update(dt);
    }
    // Placed after the updates and before drawing, so a scene requested during this update appears
    // in the same frame.
    if (m_nextScene)
        applyNextScene();
    if (m_backend)
        m_backend->beginFrame();
    if (m_renderer && m_runningScene)
        m_runningScene->visit(m_renderer, AffineTransform::identity());
    if (m_backend)
        m_backend->endFrame();
    AutoreleasePool::instance().drain();
}

// Returns the Director to its starting state but keeps sizes, policy and animation interval. The
// running scene exits first, while the scheduler and dispatchers still hold their entries.
void Director::reset()
{
    if (m_nextScene) {
        m_nextScene->release();
        m_nextScene = nullptr;
    }
    if (m_runningScene) {
        Scene* old = m_runningScene;
        m_runningScene = nullptr;
        old->onExitTransitionDidStart();
        old->onExit();
        old->cleanup();
        old->release();
    }
    AutoreleasePool::instance().drain();
    m_scheduler.unscheduleAll();
    m_actionManager.removeAllActions();
    m_touchDispatcher.removeAllDelegates();
    m_keypadDispatcher.removeAll();
    m_keyboardDispatcher.removeAll();
    // A second drain covers objects autoreleased while the lists above were being cleared.
    AutoreleasePool::instance().drain();
    m_paused = false;
    m_animating = true;
    m_ending = false;
    m_nextDeltaZero = true;
    m_totalFrames = 0;
    m_lastDt = 0;
}

} // namespace zge
