#ifndef ZOMBIE_LEVELUPANIMATE_H
#define ZOMBIE_LEVELUPANIMATE_H

// LevelUpAnimate: the short level-up flash of the hero page and the upgrade dialog, with its sound. It
// removes itself 600 ms after it starts.

#include "zge/Layer.h"

class BoneSprite;

class LevelUpAnimate : public zge::Layer {
public:
    static constexpr float kShowSeconds = 0.6f;

    static LevelUpAnimate* create();
    bool init() override;
    const char* kindName() const override { return "LevelUpAnimate"; }
    /// Where the flash stands, in window coordinates.
    void setFlashPosition(float x, float y);

private:
    void removeFlash(float dt);

    BoneSprite* m_flash = nullptr;
};

#endif
