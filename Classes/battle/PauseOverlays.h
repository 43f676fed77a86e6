#ifndef ZOMBIE_PAUSEOVERLAYS_H
#define ZOMBIE_PAUSEOVERLAYS_H

// How a battle stops and goes on: the pause layer, the Back key in each run state, the revive offer
// (diamonds, or a rewarded video once per level), the notice dialog and the failure layer.

#include "battle/SettlementOverlays.h"

#include "zge/UIWidgets.h"

#include <string>

class CommonDialogue;

/// Diamonds a revive costs once the level's revive count has been raised to `reviveCount`.
int revivePrice(int reviveCount);

class PauseOverlays : public SettlementOverlays {
public:
    ~PauseOverlays() override;
    void gamePause(GameScene* scene) override;
    bool offerRevive(GameScene* scene) override;
    zge::Node* makeFailureLayer(GameScene* scene) override;
    void resumed(GameScene* scene) override;
    void writePauseState(zge::DumpWriter& w) const override;

    /// The pause layer's continue: play goes on as after Back.
    void continueGameCallback(GameScene* scene);
    void mainMenuCallback(GameScene* scene);

    // ---- revive --------------------------------------------------------------------------------
    void reviveDialogOkCallback(zge::Ref* sender, zge::UITouchEventType type);
    void reviveDialogClose(zge::Ref* sender, zge::UITouchEventType type);
    void handleADBackResult(std::string text);
    void gameReliveFunc(GameScene* scene, bool full);

    // ---- notice --------------------------------------------------------------------------------
    void initGameSceneDialogue(GameScene* scene, const std::string& text);
    void uiGameCancelButton(zge::Ref* sender, zge::UITouchEventType type);

    bool paused(GameScene* scene) const;
    int shownPrice() const { return m_price; }
    bool videoOffered() const { return m_videoOffered; }

private:
    void freezeClock(GameScene* scene);
    void resumeClock(GameScene* scene);
    /// What follows every revive: ammunition shown, the battle and the wave clocks going on.
    void reviveEffects(GameScene* scene);

    GameScene* m_scene = nullptr;
    int m_price = 0;
    bool m_videoOffered = false;
    bool m_videoRequested = false; // a video was asked for and its result has not been taken
    CommonDialogue* m_notice = nullptr;
};

#endif
