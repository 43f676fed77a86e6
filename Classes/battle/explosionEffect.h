#ifndef ZOMBIE_EXPLOSIONEFFECT_H
#define ZOMBIE_EXPLOSIONEFFECT_H

// explosionEffect: one blast of the missile strike, a figure that plays once and takes itself away.

#include "zge/Layer.h"

class BoneSprite;

class explosionEffect : public zge::Layer {
public:
    /// Plays `action` of the skeleton at (x, y) on `holder` and the rocket's sound; null without a
    /// holder or a figure.
    static explosionEffect* create(zge::Node* holder, const char* skeletonFile, const char* atlasFile,
                                   const char* action, float x, float y, int tag, int zOrder);

    const char* kindName() const override { return "explosionEffect"; }
    BoneSprite* getSprite() const { return m_sprite; }

private:
    bool initEffect(zge::Node* holder, const char* skeletonFile, const char* atlasFile, const char* action, float x,
                    float y, int tag, int zOrder);
    void endCheck(float dt);

    BoneSprite* m_sprite = nullptr;
    zge::Node* m_holder = nullptr;
};

#endif
