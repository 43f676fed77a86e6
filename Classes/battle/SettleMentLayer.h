#ifndef ZOMBIE_SETTLEMENTLAYER_H
#define ZOMBIE_SETTLEMENTLAYER_H

// SettleMentLayer: the score screen that closes a won level (and a special-mode run ended by the
// hero's death). It shows the level's maximum combo, kills and gold, the first win's rewards and the
// stars, pays them into the saved record once, and leaves the battle on a touch after the stars.

#include "battle/ScoreSettle.h"
#include "present/BoneSprite.h"

#include "zge/Layer.h"
#include "zge/Sprite.h"
#include "zge/UIWidgets.h"

#include <cstdint>

namespace zge {
class DumpWriter;
}

/// Show the level-passed advertisement when the settlement goes (set by a first win's settlement).
extern bool needAD;

class SettleMentLayer : public zge::Layer {
public:
    static SettleMentLayer* create();
    ~SettleMentLayer() override;
    bool init() override;
    void onEnter() override;
    void registerWithTouchDispatcher() override;
    bool onTouchBegan(zge::Touch* touch, zge::TouchEvent* event) override;
    const char* kindName() const override { return "SettleMentLayer"; }

    void drawSettleMentFunc();
    void settlemenLay_appearNum(float dt);
    void settlemenLayer_act(float dt);
    void drawSettleMentGrade();
    void starDrawCallback();
    void playStarAppear(float dt);
    void playScoreDisappear(float dt);

    bool closeReady() const { return m_closeReady; }
    int starCount() const { return m_starCount; }
    bool graded() const { return m_graded; }
    /// The harness `state` object "settlement".
    void writeState(zge::DumpWriter& w) const;

private:
    void hideWidget(const char* name);
    void showWidget(const char* name);
    void removeStar(int i);
    void playStar(int i);

    zge::LayerColor* m_background = nullptr;
    zge::UITouchGroup* m_group = nullptr;
    zge::UIWidget* m_root = nullptr;
    BoneSprite* m_scoreAnim = nullptr;
    BoneSprite* m_stars[3] = {};
    zge::Sprite* m_digits[3][10] = {};
    int m_starCount = 0;
    int m_currentStar = 0;
    int32_t showStartTime = 0, showNowTime = 0;
    bool m_closeReady = false;
    bool m_graded = false;
    bool m_passedBefore = false;
    bool m_special = false;
    int m_gold = 0;
    bool m_leaving = false;
};

#endif
