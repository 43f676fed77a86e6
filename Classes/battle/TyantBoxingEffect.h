#ifndef ZOMBIE_TYANTBOXINGEFFECT_H
#define ZOMBIE_TYANTBOXINGEFFECT_H

// TyantBoxingEffect: the punch wave of each step of the boxing claws' combo. It only shows: the
// punch itself is the claws' direct hit.

#include "zge/Node.h"

class BoneSprite;

class TyantBoxingEffect : public zge::Node {
public:
    static TyantBoxingEffect* create(const zge::Vec2& point, const std::string& actionName, float facing);

    const char* kindName() const override { return "TyantBoxingEffect"; }
    BoneSprite* getSprite() const { return m_sprite; }

private:
    bool initEffect(const zge::Vec2& point, const std::string& actionName, float facing);
    void endCheck(float dt);

    BoneSprite* m_sprite = nullptr;
};

#endif
