#ifndef ZOMBIE_HROCKER_H
#define ZOMBIE_HROCKER_H

// HRocker: the battle's virtual joystick. The battle scene hands it the touches itself (its own touch
// callbacks do nothing); only the horizontal offset of the knob decides the direction.

#include "zge/Layer.h"
#include "zge/Sprite.h"

/// Direction codes of getPointType().
constexpr int ROCKER_LEFT = 0;
constexpr int ROCKER_RIGHT = 1;
constexpr int ROCKER_NEUTRAL = 4;
/// Child tag of the joystick's background picture.
constexpr int ROCKER_BACKGROUND_TAG = 88;

class HRocker : public zge::Layer {
public:
    static HRocker* HRockerWithCenter(const zge::Vec2& centre, float radius, zge::Sprite* knob,
                                      zge::Sprite* background, bool follow);
    bool initWithCenter(const zge::Vec2& centre, float radius, zge::Sprite* knob, zge::Sprite* background, bool follow);
    const char* kindName() const override { return "HRocker"; }
    void dumpFields(zge::DumpWriter& w) const override;

    void Active();
    void Inactive();
    void updatePos(float dt);

    /// Window coordinates with the origin at the bottom left.
    bool Began(zge::Touch* touch);
    void Moved(zge::Touch* touch);
    void Ended();

    int getPointType() const;
    bool isTouch(int id) const { return id == m_touchId && m_touched; }
    bool isTouch(zge::Touch* touch) const;
    zge::Vec2 getDirection() const;
    float getVelocity() const;

    bool onTouchBegan(zge::Touch*, zge::TouchEvent*) override { return false; }
    void registerWithTouchDispatcher() override;

    bool isActive() const { return m_active; }
    bool isTouched() const { return m_touched; }
    const zge::Vec2& getCenter() const { return m_centre; }
    const zge::Vec2& getCurrentPoint() const { return m_current; }
    zge::Sprite* getKnob() const { return m_knob; }

private:
    zge::Vec2 m_centre, m_current, m_rest;
    float m_radius = 0;
    zge::Sprite* m_knob = nullptr;
    zge::Sprite* m_background = nullptr;
    bool m_follow = false;
    int m_touchId = 0;
    bool m_active = false;
    bool m_touched = false;
    zge::Rect m_capture;
};

#endif
