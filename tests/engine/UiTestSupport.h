/*
 * Adds touch input to the engine fixture and makes vectors and sizes readable in failure messages.
 * The touch helpers take engine coordinates, turn them over with view() and hand the dispatcher a
 * batch of one finger, so a test can follow several fingers by giving different ids.
 * RecordingLayer sits at the receiving end and logs what arrives, which shows whether something
 * above it kept the touch to itself.
 */
#ifndef ZGE_TEST_UI_SUPPORT_H
#define ZGE_TEST_UI_SUPPORT_H

#include "EngineFixture.h"

#include "zge/Layer.h"

#include <ostream>
#include <string>
#include <vector>

namespace zge {
// GoogleTest finds PrintTo through the argument's namespace, so these two must stay in zge.
inline void PrintTo(const Vec2& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ")"; }
inline void PrintTo(const Size& s, std::ostream* os) { *os << s.width << " x " << s.height; }
} // namespace zge

// Touches in engine coordinates (bottom-left origin), turned into the dispatcher's view points.
class UiTest : public EngineTest {
protected:
    zge::Vec2 view(float x, float y) const
    {
        // Only y is flipped: with a window height of 640, (10, 100) becomes (10, 540). The height
        // is read at each call, so a changed window size is followed.
        return zge::Vec2(x, zge::Director::getInstance()->getWinSize().height - y);
    }
    zge::TouchDispatcher* td() { return zge::Director::getInstance()->getTouchDispatcher(); }
    void down(float x, float y, int id = 1) { td()->touchesBegan({{id, view(x, y)}}); }
    void move(float x, float y, int id = 1) { td()->touchesMoved({{id, view(x, y)}}); }
    void up(float x, float y, int id = 1) { td()->touchesEnded({{id, view(x, y)}}); }
    void cancel(float x, float y, int id = 1) { td()->touchesCancelled({{id, view(x, y)}}); }
    void tap(float x, float y, int id = 1)
    {
        down(x, y, id);
        up(x, y, id);
    }
};

// A layer standing for the screen below: a targeted handler that claims every touch, or a
// standard one, recording what reaches it.
class RecordingLayer : public zge::Layer {
public:
    static RecordingLayer* create(int priority, bool targeted, bool swallows = true)
    {
        auto* l = zge::createNode<RecordingLayer>();
        l->setTouchMode(targeted ? TouchMode::OneByOne : TouchMode::AllAtOnce);
        l->setTouchPriority(priority);
        l->setSwallowsTouches(swallows);
        l->setTouchEnabled(true);
        return l;
    }
    bool onTouchBegan(zge::Touch*, zge::TouchEvent*) override
    {
        events.push_back("began");
        return true;
    }
    void onTouchEnded(zge::Touch*, zge::TouchEvent*) override { events.push_back("ended"); }
    void onTouchesBegan(const std::vector<zge::Touch*>&, zge::TouchEvent*) override { events.push_back("began"); }
    void onTouchesEnded(const std::vector<zge::Touch*>&, zge::TouchEvent*) override { events.push_back("ended"); }
    // Both touch modes write the same words, so a test can compare logs without caring about the
    // mode. Moves and cancels are not logged.
    std::vector<std::string> events;
};

#endif
