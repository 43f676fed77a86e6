#ifndef ZOMBIE_GAMEPAUSELAYER_H
#define ZOMBIE_GAMEPAUSELAYER_H

// gamePauseLayer: the battle's pause screen (tag 80000 on the pop-up layer): continue, or leave to
// the level-select map. It takes touches before the battle below.

#include "Tools/DialogLayout.h"
#include "present/BoneSprite.h"

#include "zge/Layer.h"

#include <cstdint>
#include <functional>

/// How long the closing animation plays before the chosen action runs.
constexpr int32_t kPauseCloseMs = 658;

class gamePauseLayer : public zge::Layer {
public:
    enum Choice { kNone = 0, kContinue = 1, kMainMenu = 3 };
    /// `onChoice` runs once the closing animation has played.
    static gamePauseLayer* create(std::function<void(int)> onChoice);
    const char* kindName() const override { return "gamePauseLayer"; }
    void onExit() override;

    void drawPauseLayer();
    void updateSpine(float dt);
    void continueGame(zge::Ref* sender, zge::UITouchEventType type);
    void returnMainMenu(zge::Ref* sender, zge::UITouchEventType type);
    void updateSpineExtend(float dt);
    /// Takes the layer's pieces off; the scene's pop-up layer is emptied by the caller.
    void initFunc();
    int chosen() const { return m_choice; }

private:
    bool initLayer(std::function<void(int)> onChoice);
    void close(int choice);

    zge::LayerColor* m_shade = nullptr;
    zge::Layer* m_empty = nullptr;
    DialogLayout m_layout;
    BoneSprite* m_spine = nullptr;
    int32_t m_closeStart = 0, m_now = 0;
    int m_choice = kNone;
    std::function<void(int)> m_onChoice;
};

#endif
