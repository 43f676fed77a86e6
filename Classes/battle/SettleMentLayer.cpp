/*
 * Shows the result of a won level, pays it and leads out of the battle. Creation draws the panel
 * and starts two independent waits: one draws the numbers after a short delay, the other pays and
 * saves once the opening animation has ended. Payment leads to the stars, which play one after
 * another and then allow a touch to close the layer. The touch starts the closing animation, and
 * its end empties the pop-up layer and changes the screen. Whether the level had been passed is
 * noted at the start, because the payment alters that record.
 */
#include "battle/SettleMentLayer.h"

#include "ZombileTools/TextTools.h"
#include "ZombileTools/TimeTools.h"
#include "battle/GameMap.h"
#include "battle/GameScene.h"
#include "data/ReadString.h"
#include "data/TollGateData.h"
#include "platform/NativeTools.h"
#include "platform/UmengInterface.h"
#include "saves/GameData.h"
#include "ui/DrawInfoClass.h"
#include "ui/SceneRegistry.h"

#include "zge/Director.h"
#include "zge/DumpWriter.h"
#include "zge/Log.h"

// Set when the results are paid and used up by the layer's destructor.
bool needAD = false;

namespace {

constexpr int kLevelPassAd = 3;
constexpr int32_t kNumbersAfterMs = 600;
const char* const kLayoutFile = "UIStudio/scoreScene.json";
const char* const kLayoutActions = "scoreScene.json";
const char* const kStarWidgets[3] = {"score_star01", "score_star02", "score_star03"};
// Star centres from the top-left of the design window.
const float kStarX[3] = {328, 480, 632};
const float kStarY[3] = {140, 115, 140};

// A missing sprite counts as finished, so absent art cannot hold up the sequence. Indices start at
// 0: with getzongzhen() at 30 this is true from 29 on.
bool atLastFrame(BoneSprite* s) { return !s || s->GetSequenceIndex() >= s->getzongzhen() - 1; }

} // namespace

SettleMentLayer* SettleMentLayer::create() { return zge::createNode<SettleMentLayer>(); }

SettleMentLayer::~SettleMentLayer()
{
    // Asked for only as the layer goes, so it comes after the results have been shown.
    if (needAD)
        NativeTools::getInstance()->showAD(kLevelPassAd);
    needAD = false; // one advertisement per first win
}

bool SettleMentLayer::init()
{
    if (!zge::Layer::init())
        return false;
    setName("SettleMentLayer");
    // Left over from an earlier settlement that was left before its stars: this one decides anew.
    needAD = false;
    m_special = modeIndex == SPECIAL_GATE_INDEX;
    // Must be taken before drawSettleMentGrade pays, which marks the level as passed. It is false
    // throughout the special mode.
    m_passedBefore = settlementPassedBefore(tollGateIdIndex, m_special);
    m_background = zge::LayerColor::create(zge::Color4B(20, 20, 20, 210));
    addChild(m_background, 0);
    m_closeReady = false;
    drawSettleMentFunc();
    UmengInterface::getInstance()->finishLevel(tollGateIdIndex);
    return true;
}

void SettleMentLayer::onEnter()
{
    zge::Layer::onEnter();
    // The delay of the numbers is counted from here, when the layer comes on screen, and not from
    // its creation.
    showStartTime = millisecondNow();
    showNowTime = showStartTime;
    setTouchMode(TouchMode::OneByOne);
    setTouchEnabled(true);
}

void SettleMentLayer::registerWithTouchDispatcher()
{
    // The last argument makes a touch claimed by onTouchBegan stop at this layer.
    zge::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, -128, true);
}

void SettleMentLayer::hideWidget(const char* name)
{
    // A missing layout or an unknown name is passed over in silence.
    if (zge::UIWidget* w = m_root ? m_root->seekWidgetByName(name) : nullptr)
        w->setVisible(false);
}

void SettleMentLayer::showWidget(const char* name)
{
    if (zge::UIWidget* w = m_root ? m_root->seekWidgetByName(name) : nullptr)
        w->setVisible(true);
}

void SettleMentLayer::drawSettleMentFunc()
{
    const zge::Size win = zge::Director::getInstance()->getWinSize();
    const float W = win.width, H = win.height;
    m_group = zge::UITouchGroup::create();
    m_root = zge::UILayoutReader::widgetFromJsonFile(kLayoutFile);
    m_group->addWidget(m_root);
    m_group->setName("scoreScene");
    zge::UIActionManager::getInstance()->playActionByName(kLayoutActions, "score_appear");
    addChild(m_group, 2);
    // Shifts the panel on windows larger than 960 x 640: 1200 x 800 gives 0.25 * 560 = 140 across
    // and 0.25 * 332 = 83 up. A lower window gets no vertical shift, where the formula would go
    // negative.
    m_group->setPosition((W / 960.f - 1.f) * 560.f, H > 640 ? (H / 640.f - 1.f) * 332.f : 0.f);

    for (const char* name :
         {"score_star01", "score_star02", "score_star03", "score_arrows01", "score_arrows02", "score_word"})
        hideWidget(name);

    ReadString* texts = ReadString::getInstance();
    auto setLabel = [this](const char* name, const std::string& text, float size) {
        if (auto* l = dynamic_cast<zge::UILabel*>(m_root ? m_root->seekWidgetByName(name) : nullptr)) {
            l->setText(text);
            l->setFontName("reisereise.ttf");
            // A size of 0 keeps the one set in the layout.
            if (size > 0)
                l->setFontSize(size);
        }
    };
    // The first win's rewards, from the level record.
    setLabel("score_label2", QD_formatText("%d", {gateGeneralData.rewardGoldMeney}), 32);
    setLabel("score_label", QD_formatText("%d", {gateGeneralData.rewardBlueDiamond}), 32);
    // These show the first-win reward, which neither a repeated win nor the special mode pays.
    if (m_special || m_passedBefore)
        for (const char* name : {"score_money", "score_diamond", "score_label2", "score_label"})
            hideWidget(name);

    setLabel("zdlj", texts->parse("UI9_label0"), 0);
    setLabel("xmjs", texts->parse("UI9_label1"), 0);
    setLabel("jljb", texts->parse("UI9_label2"), 0);
    setLabel("Label_11", texts->parse(m_special ? "UI9_label4" : "UI9_label3"), 0);
    // m_passedBefore is never set in the special mode, so its own text stays visible.
    if (m_passedBefore)
        hideWidget("Label_11");

    if (m_special) {
        int32_t run = 0;
        if (GameMap* map = gameScene ? gameScene->gameMap : nullptr) {
            // Adds the stretch still running to the time gathered so far.
            map->frozenRemaining += elapsedMs(map->taskNowTime, map->taskStartTime);
            map->taskStartTime = map->taskNowTime; // counted once, however often this is drawn
            run = map->frozenRemaining;
        }
        // Whole seconds, cut off and not rounded: 61999 ms shows 61.
        setLabel("score_time", QD_formatText("%d   %s", {run / 1000, texts->parse("stage_label4")}), 0);
    } else {
        hideWidget("score_time");
    }
    // The layout's own numbers stay hidden; settlemenLay_appearNum draws them as digit sprites.
    for (const char* name : {"zdlj_number", "xmjs_number", "jljb_number"})
        hideWidget(name);

    m_scoreAnim = BoneSprite::CreateSpriteSpine("uiSpine/scoreScene.json", "uiSpine/scoreScene.atlas", 0, 0);
    if (m_scoreAnim) {
        m_scoreAnim->SetDelay(1000);
        m_scoreAnim->setPosition(W / 2, H / 2 + (H / 640.f - 1.f) * 128.f);
        m_scoreAnim->SetAction("score_appear", true, false);
        m_scoreAnim->setName("scoreAnim");
        addChild(m_scoreAnim, 1);
    }
    // The two callbacks do not wait for each other, and each takes itself off the schedule when
    // its moment comes.
    schedule(ZGE_SELECTOR(SettleMentLayer::settlemenLayer_act));
    schedule(ZGE_SELECTOR(SettleMentLayer::settlemenLay_appearNum));
}

void SettleMentLayer::settlemenLay_appearNum(float)
{
    showNowTime = millisecondNow();
    if (elapsedMs(showNowTime, showStartTime) < kNumbersAfterMs)
        return;
    unschedule(ZGE_SELECTOR_KEY(SettleMentLayer::settlemenLay_appearNum));
    const int kills = scoreSettleIndex.levelKills, combo = scoreSettleIndex.levelMaxCombo;
    // Has to choose the same rule as payLevelSettlement so that the number shown is the gold paid.
    // It uses the flag noted at the start because the record may already have changed by now.
    m_gold = m_passedBefore ? getShowGateGoldMoney(kills, combo) : getGoldMoney(kills, combo);
    const zge::Size win = zge::Director::getInstance()->getWinSize();
    // Follows the panel's sideways shift: 540 at a width of 960, 680 at 1200.
    const float x = (win.width / 960.f - 1.f) * 560.f + 540.f;
    const float top = (win.height / 640.f - 1.f) * 320.f;
    DrawInfoClass::draw_num_with_gap_extend(this, m_digits[0], combo, "uiCommon/score_number.png", x, top + 263, 26, 34,
                                            1, 10);
    DrawInfoClass::draw_num_with_gap_extend(this, m_digits[1], kills, "uiCommon/score_number.png", x, top + 318, 26, 34,
                                            1, 10);
    DrawInfoClass::draw_num_with_gap_extend(this, m_digits[2], m_gold, "uiCommon/score_number_2.png", x, top + 373, 26,
                                            34, 1, 10);
}

void SettleMentLayer::settlemenLayer_act(float)
{
    // Without the animation the results are paid on the first call.
    if (m_scoreAnim && m_scoreAnim->GetSequenceIndex() < m_scoreAnim->getzongzhen())
        return;
    unschedule(ZGE_SELECTOR_KEY(SettleMentLayer::settlemenLayer_act));
    if (m_scoreAnim) {
        m_scoreAnim->SetAction("score_standby", false, false);
        // Lifts the animation above the panel at 2 but leaves it below the stars at 5.
        m_scoreAnim->setZOrder(4);
    }
    drawSettleMentGrade();
}

void SettleMentLayer::drawSettleMentGrade()
{
    if (m_graded)
        return; // the results are paid once
    m_graded = true;
    const SettlementPayment pay =
        payLevelSettlement(tollGateIdIndex, m_special, scoreSettleIndex.levelKills, scoreSettleIndex.levelMaxCombo);
    m_gold = pay.gold;
    // A failed save is only logged: the payment stands in memory and the layer goes on as usual.
    if (!saveGameData())
        zge::log(zge::LogLevel::Warning, "settlement: the results of level %d are kept in memory only",
                 static_cast<int>(tollGateIdIndex));
    m_starCount = pay.stars;
    // Leaves half a second between the payment and the first star.
    scheduleOnce([this](float) { starDrawCallback(); }, "SettleMentLayer::starDrawCallback", 0.5f);
    // Also true after a win in the special mode, which never counts as passed before.
    needAD = !m_passedBefore && m_starCount > 0;
}

void SettleMentLayer::starDrawCallback()
{
    const zge::Size win = zge::Director::getInstance()->getWinSize();
    const float R = (win.width / 960.f - 1.f) * 560.f, B = (win.height / 640.f - 1.f) * 320.f;
    // All three are made at once and hidden, whatever number was earned; playStarAppear removes
    // the ones that are not played.
    for (int i = 0; i < 3; ++i) {
        m_stars[i] = BoneSprite::CreateSpriteSpine("uiSpine/score_star.json", "uiSpine/score_star.atlas", 0, 0);
        if (!m_stars[i])
            continue;
        m_stars[i]->SetAction("score_star02", true, false);
        m_stars[i]->SetDelay(1000);
        // The table measures from the top and the engine from the bottom, so y is turned over: 140
        // in a window 640 high becomes 500.
        m_stars[i]->setPosition(kStarX[i] + R, win.height - (kStarY[i] + B));
        m_stars[i]->setVisible(false);
        m_stars[i]->setName("scoreStar" + std::to_string(i + 1));
        addChild(m_stars[i], 5);
    }
    m_currentStar = 0;
    playStar(0);
    schedule(ZGE_SELECTOR(SettleMentLayer::playStarAppear));
}

void SettleMentLayer::playStar(int i)
{
    if (!m_stars[i])
        return;
    m_stars[i]->setVisible(true);
    m_stars[i]->SetAction("score_star", true, false);
}

void SettleMentLayer::removeStar(int i)
{
    if (m_stars[i])
        m_stars[i]->removeFromParent();
    // Cleared so that a second removal does nothing and atLastFrame takes the star as finished.
    m_stars[i] = nullptr;
}

// Runs each frame for the star in m_currentStar. When its animation ends, the sprite gives way to
// the layout's fixed star and the next one starts. With two stars earned, index 0 hands over to 1,
// and the end of 1 stops the schedule.
void SettleMentLayer::playStarAppear(float)
{
    const int i = m_currentStar;
    if (!atLastFrame(m_stars[i]))
        return;
    removeStar(i);
    showWidget(kStarWidgets[i]);
    // The second test keeps the index inside the three slots, whatever the star count says.
    if (i + 1 >= m_starCount || i >= 2) {
        unschedule(ZGE_SELECTOR_KEY(SettleMentLayer::playStarAppear));
        for (int k = 0; k < 3; ++k)
            removeStar(k);
        m_closeReady = true;
        return;
    }
    m_currentStar = i + 1;
    playStar(m_currentStar);
    if (m_starCount == 2)
        m_closeReady = true; // two stars: a touch may close while the second one plays
}

bool SettleMentLayer::onTouchBegan(zge::Touch*, zge::TouchEvent*)
{
    if (!m_closeReady || m_leaving)
        return true; // swallowed: nothing reaches the battle below
    // From here on further touches are swallowed without starting the exit again.
    m_leaving = true;
    setTouchEnabled(false);
    // The digits are children of this layer and not of the layout, so its closing action does not
    // take them along.
    for (auto& number : m_digits)
        for (zge::Sprite*& d : number) {
            if (d)
                d->removeFromParent();
            d = nullptr;
        }
    schedule(ZGE_SELECTOR(SettleMentLayer::playScoreDisappear));
    zge::UIActionManager::getInstance()->playActionByName(kLayoutActions, "score_disappear");
    if (m_scoreAnim)
        m_scoreAnim->SetAction("score_disappear", true, false);
    return true;
}

void SettleMentLayer::playScoreDisappear(float)
{
    // With no animation to wait for, the layer leaves on the first call.
    if (m_scoreAnim && !atLastFrame(m_scoreAnim))
        return;
    unschedule(ZGE_SELECTOR_KEY(SettleMentLayer::playScoreDisappear));
    // Emptying the pop-up layer releases this layer: keep it until the end of this call.
    zge::RefPtr<SettleMentLayer> self(this);
    removeAllChildren();
    m_scoreAnim = nullptr;
    m_root = nullptr;
    m_group = nullptr;
    // removeAllChildren has let the stars go, and with two stars playStarAppear may still be
    // scheduled and read these pointers.
    for (BoneSprite*& s : m_stars)
        s = nullptr;
    if (gameScene)
        if (zge::Layer* popup = gameScene->getPopupLayer())
            popup->removeAllChildren();
    ui_change(m_special ? MQD_UI_LOGIN : MQD_UI_SELECT_GATE);
    isGamePause = false;
}

// The gold reads as drawn or paid, whichever came last, and firstWin comes from the flags noted in
// init, so the payment does not change it.
void SettleMentLayer::writeState(zge::DumpWriter& w) const
{
    w.field("stars", m_starCount);
    w.field("gold", m_gold);
    w.field("kills", static_cast<int>(scoreSettleIndex.levelKills));
    w.field("maxCombo", static_cast<int>(scoreSettleIndex.levelMaxCombo));
    w.field("firstWin", !m_special && !m_passedBefore);
    w.field("graded", m_graded);
    w.field("closeReady", m_closeReady);
}
