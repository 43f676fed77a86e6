#ifndef ZOMBIE_GAMEFAILD_H
#define ZOMBIE_GAMEFAILD_H

// GameFaild: the screen of a lost level (tag 80002 on the pop-up layer). Its animation plays, then
// the back button leads to the level-select map.

#include "Tools/DialogLayout.h"
#include "present/BoneSprite.h"

#include "zge/Layer.h"

class GameFaild : public zge::Layer {
public:
    static GameFaild* create();
    const char* kindName() const override { return "GameFaild"; }

    void drawBeginUI();
    void checkSpineExcuteResult(float dt);
    void drawCCSFailedIU();
    void failedReturnButton(zge::Ref* sender, zge::UITouchEventType type);
    /// Back to the level-select map.
    void returnGameSelectGateInit();
    bool buttonShown() const { return m_layout.root != nullptr; }

private:
    bool init() override;

    zge::LayerColor* m_shade = nullptr;
    BoneSprite* m_spine = nullptr;
    DialogLayout m_layout;
    int m_choice = 0;
};

#endif
