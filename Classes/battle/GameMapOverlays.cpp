// The map's own short-lived pictures: the next-wave banner, the skill charge icon on the HUD and the
// skill guide it may open, the skill slot around the hero, the hit-blood flash and the revive
// animation; and the map's calls into its debris world.
#include "battle/GameMap.h"

#include "ZombileTools/GameIds.h"
#include "ZombileTools/TextTools.h"
#include "ZombileTools/TimeTools.h"
#include "battle/GameScene.h"
#include "battle/PLAYER.h"
#include "data/GameDataTables.h"
#include "data/HeroWeaponData.h"
#include "data/ReadString.h"
#include "data/TollGateData.h"
#include "saves/GameData.h"
#include "ui/BeginnerGuid.h"

#include "zge/Actions.h"
#include "zge/Log.h"
#include "zge/ParticleSystem.h"

namespace {

// A key spells the class and method that ZGE_SELECTOR schedules further down. Rename a callback
// and its key must follow, or unschedule no longer matches it and the callback keeps running.
const std::string kBannerKey = "GameMap::nextWaveBannerCheck";
const std::string kHitBloodKey = "GameMap::playerHitBloodTimer";
const std::string kReviveKey = "GameMap::playerReviveTime";

bool endlessMap() { return mapIndex == 1; }

// Detaches the node if it still has a parent, then drops the held reference. An empty pointer
// passes through, so callers need no test of their own, and afterwards the pointer is null.
template <class T>
void removeHeld(zge::RefPtr<T>& node)
{
    if (node && node->getParent())
        node->removeFromParent();
    node.reset();
}

// A missing sprite counts as finished, so a timer waiting on a picture that failed to load ends at
// its next call. With getzongzhen() at 10, index 9 is the last frame.
bool atLastFrame(BoneSprite* s) { return !s || s->GetSequenceIndex() >= s->getzongzhen() - 1; }

// Takes the path without its ending: "spineAnimate/blood" loads blood.json and blood.atlas.
// Returns null when the sprite can't be made, so callers test before they place it.
BoneSprite* spine(const std::string& base, const char* action)
{
    BoneSprite* s = BoneSprite::CreateSpriteSpine((base + ".json").c_str(), (base + ".atlas").c_str(), 0, 0);
    if (!s)
        return nullptr;
    s->SetDelay(1000);
    s->SetAction(action, false, false);
    return s;
}

} // namespace

// The task's clock is the task system's; a guide or a notice holds it as a pause does.
void GameMap::freezeTaskClock() { systems().tasks->pauseClock(this); }

void GameMap::unfreezeTaskClock() { systems().tasks->resumeClock(this); }

// ---- next wave --------------------------------------------------------------------------------------

void GameMap::drawNextWaveEnemyCome()
{
    if (!readyDone)
        return;
    // Clearing the old banner and its check comes before the name test, so a wave whose name is
    // refused doesn't leave the previous wave's banner up.
    removeHeld(nextWaveBanner);
    unschedule(kBannerKey);
    // The banner's file is named by a text; a text that could reach outside the folder is refused.
    const std::string name = ReadString::getInstance()->parse("pic_stage_text0");
    if (!QD_isSafePictureName(name)) {
        zge::log(zge::LogLevel::Warning, "next-wave banner: \"%s\" is no picture name, the banner is skipped",
                 name.c_str());
        return;
    }
    BoneSprite* banner = spine("spineAnimate/" + name, "nextwave");
    if (!banner)
        return;
    banner->setName("nextWaveBanner");
    banner->setPosition(winSize.width - 240, winSize.height - 200);
    addChild(banner, 121);
    nextWaveBanner.reset(banner);
    schedule(ZGE_SELECTOR(GameMap::nextWaveBannerCheck));
}

void GameMap::nextWaveBannerCheck(float)
{
    if (nextWaveBanner && !atLastFrame(nextWaveBanner.get()))
        return;
    removeHeld(nextWaveBanner);
    unschedule(kBannerKey);
}

// ---- skill charge -----------------------------------------------------------------------------------

namespace {

zge::ProgressTimer* makeChargeIcon(GameMap* map)
{
    zge::Node* hud = gameScene ? gameScene->getHudLayer() : nullptr;
    if (!hud)
        return nullptr;
    const int hero = clampHeroIndex(gameHistoryData.currentHero);
    zge::ProgressTimer* icon =
        zge::ProgressTimer::create(zge::Sprite::createWithSpriteFrameName(RoleSkillIconTable[hero]));
    if (!icon)
        return nullptr;
    const float W = map->winSize.width, H = map->winSize.height;
    icon->setName("skillCharge");
    icon->setType(zge::ProgressTimer::Type::Radial);
    icon->setMidpoint(zge::Vec2(0.5f, 0.5f));
    // 730 and 547 are the place on a 960 x 640 window, with 547 counted from the top, hence the
    // subtraction from H. At 960 x 640 this gives (730, 93); at 1280 x 720 it gives about (997,
    // 157).
    icon->setPosition((W / 960.f - 1.f) * 800.f + 730.f, H - ((H / 640.f - 1.f) * 128.f + 547.f));
    icon->setPercentage(100);
    hud->addChild(icon, 20);
    return icon;
}

} // namespace

// Starts a new charge of the given length. Duration and start time are noted for
// handleGameSkillShortCutPause, which works out the rest from them. Completion is the last action
// in the icon's sequence, so with no HUD to hold an icon nothing is set running.
void GameMap::handleGameSkillShortCutUI(float seconds)
{
    chargeDuration = seconds;
    chargeStartTime = millisecondNow();
    chargePaused = false;
    removeSkillCutIcon();
    skillChargeIcon.reset(makeChargeIcon(this));
    if (!skillChargeIcon)
        return;
    skillChargeIcon->runAction(
        zge::Sequence::create({zge::ProgressTo::create(seconds, 100),
                               zge::CallFunc::create([this] { handleGameSkillShortCutXuliFullCallback(); })}));
}

// Completes the charge through the same sequence as a normal one, in a millisecond. Stopping the
// old actions first keeps the earlier sequence from calling the full callback a second time;
// clearing chargePaused keeps a later resume from starting another.
void GameMap::handleGameSkillShortCutFull()
{
    if (!skillChargeIcon)
        skillChargeIcon.reset(makeChargeIcon(this));
    if (!skillChargeIcon)
        return;
    chargePaused = false;
    skillChargeIcon->stopAllActions();
    skillChargeIcon->runAction(
        zge::Sequence::create({zge::ProgressTo::create(0.001f, 100),
                               zge::CallFunc::create([this] { handleGameSkillShortCutXuliFullCallback(); })}));
}

void GameMap::handleGameSkillShortCutPause()
{
    // A second pause is ignored, since recomputing would count the paused time as charging. With
    // 10 s to charge and 3700 ms gone, 3 whole seconds are taken off and 7 remain.
    if (!skillChargeIcon || chargePaused)
        return;
    chargePaused = true;
    // Whole seconds have passed; a charge that should be complete keeps one more second.
    chargeRemaining = chargeDuration - static_cast<float>(elapsedMs(millisecondNow(), chargeStartTime) / 1000);
    if (chargeRemaining <= 0)
        chargeRemaining = 1;
    skillChargeIcon->stopAllActions();
}

void GameMap::handleGameSkillShortCutResume()
{
    if (!skillChargeIcon || !chargePaused)
        return;
    // For a 10 s charge paused with 7 left, the start is set 3000 ms before now, so a further
    // pause two seconds on finds 5 gone and 5 left.
    chargePaused = false;
    // The time paused is not charging time: the clock goes on from where the pause left it.
    chargeStartTime = millisecondNow() - static_cast<int32_t>((chargeDuration - chargeRemaining) * 1000.f);
    skillChargeIcon->runAction(
        zge::Sequence::create({zge::ProgressTo::create(chargeRemaining, 100),
                               zge::CallFunc::create([this] { handleGameSkillShortCutXuliFullCallback(); })}));
}

void GameMap::handleGameSkillShortCutRemove() { removeSkillCutIcon(); }

void GameMap::removeSkillCutIcon()
{
    if (skillChargeIcon)
        skillChargeIcon->stopAllActions();
    removeHeld(skillChargeIcon);
}

void GameMap::handleGameSkillShortCutXuliFullCallback()
{
    // The charge is marked before the tests below, which decide only about the guide: it needs
    // gateData[0] not yet passed and no guide shown on this map.
    skillCharged = true;
    if (gameHistoryData.gateData[0].passed || skillGuideShown || !gameScene)
        return;
    const bool heroDead = mqd_player && (mqd_player->playerMaxLife <= 0 || mqd_player->getPlayerDead());
    if (gameScene->getChildByTag(kTutorialOverlayTag) || beginnerGuideData.skillBeginnerGuide || heroDead)
        return;
    beginnerGuideData.skillBeginnerGuide = 1;
    saveBeginnerGuideData();
    skillGuideShown = true;
    waitingSkillPress = true;
    // holdFlag keeps GameScene_act from adding enemies and isGamePause stops both of the scene's
    // frame callbacks. The sprites run apart from these and are halted by gameAllAnimatePause
    // below.
    holdFlag = true;
    isGamePause = true;
    const float W = winSize.width, H = winSize.height;
    // Shifts the guide's rectangle with the window: at 1280 x 720 R is about 267 and e is 15,
    // giving a corner at (999, 560). A height of 640 or less leaves e at 0.
    const float R = (W / 960.f - 1.f) * 800.f;
    const float e = H > 640 ? (H / 640.f - 1.f) * 120.f : 0.f;
    if (BeginnerGuid* guide =
            BeginnerGuid::create("gamescene_skill_black.png", zge::Rect(R + 732, 545 + e, 83, 83), 0, 5, R + 730, 1, 1))
        gameScene->addChild(guide, kBeginnerGuideZ, kTutorialOverlayTag);
    gameAllAnimatePause();
}

// ---- skill slot ---------------------------------------------------------------------------------------

void GameMap::gameSkillSlotDraw(float seconds)
{
    gameSkillSlotRemove();
    zge::Node* P = worldLayer();
    PLAYER* p = mqd_player;
    if (!P || !p)
        return;
    const float hx = p->getPositionX(), hy = p->getPositionY();
    BoneSprite* body = p->getCurrentPlayerSprite();
    // The hero's own depth sets the order of the effects: with hz at 101 the red particles lie at
    // 100 behind him and the opening animation at 102 in front of him.
    const int hz = body ? body->getZOrder() : 101;
    const bool tyant = p->roleId == USER_MODE_TYANT;

    // gameSkillRemoveScreenRewhite in GameScene puts back this black, opacity 150 and order -1
    // after a white flash, so the values in the two places must change together.
    shadeLayer = zge::LayerColor::create(zge::Color4B(0, 0, 0, 150));
    shadeLayer->setName("skillShade");
    if (!endlessMap())
        shadeLayer->setContentSize(zge::Size(2042, 768));
    P->addChild(shadeLayer, -1);

    countdownBack.reset(zge::Sprite::createWithSpriteFrameName("gamescene_countdown_black.png"));
    countdownBack->setPosition(hx + 2, hy + 201);
    P->addChild(countdownBack.get(), 20);
    countdownRing.reset(zge::ProgressTimer::create(zge::Sprite::createWithSpriteFrameName("gamescene_countdown.png")));
    if (countdownRing) {
        countdownRing->setName("skillCountdown");
        countdownRing->setType(zge::ProgressTimer::Type::Bar);
        countdownRing->setMidpoint(zge::Vec2(0, 0));
        countdownRing->setBarChangeRate(zge::Vec2(1, 0));
        countdownRing->setPosition(hx, tyant ? hy + 400 : hy + 200);
        P->addChild(countdownRing.get(), 20);
        countdownRing->runAction(zge::ProgressFromTo::create(seconds, 100, 0));
    }

    auto* red = zge::ParticleSystem::create("particle/red.plist", "particle/red.png");
    red->setPosition(hx, hy + 100);
    P->addChild(red, hz - 1);
    slotRedParticle.reset(red);
    auto* line = zge::ParticleSystem::create("particle/line.plist", "particle/line.png");
    line->setPosition(endlessMap() ? winSize.width : 2 * winSize.width, winSize.height / 2);
    P->addChild(line, 0);
    slotLineParticle.reset(line);

    skillOpenAnimate.reset(spine("spineAnimate/skill_open", "skill_open"));
    if (skillOpenAnimate) {
        skillOpenAnimate->setPosition(hx, hy + 100);
        P->addChild(skillOpenAnimate.get(), hz + 1);
    }
    if (tyant) {
        tyantSkillAnimate.reset(spine("spineAnimate/tyant_skill", "skill"));
        if (tyantSkillAnimate) {
            tyantSkillAnimate->setPosition(hx, hy + 100);
            P->addChild(tyantSkillAnimate.get(), hz + 1);
        }
    }
}

// Called from GameScene_update while the skill runs, so the countdown and the effects stay with
// the hero. Parts that weren't created are skipped; the tyant animation, for one, exists just for
// that role.
void GameMap::gameSkillSlotPosUpdate()
{
    PLAYER* p = mqd_player;
    if (!p)
        return;
    const float x = endlessMap() ? p->getPositionX() : p->getPositionX() - mapOffsetX;
    const float hy = p->getPositionY();
    if (countdownBack)
        countdownBack->setPosition(x + 2, hy + 201);
    if (countdownRing)
        countdownRing->setPosition(x, hy + 200);
    for (zge::Node* n : {slotRedParticle.get(), static_cast<zge::Node*>(skillOpenAnimate.get()),
                         static_cast<zge::Node*>(tyantSkillAnimate.get())})
        if (n)
            n->setPosition(x, hy + 100);
}

// Does nothing when no slot is drawn. shadeLayer isn't held like the other parts and has to be
// nulled by hand, because the scene's whitening code tests it before touching the layer.
void GameMap::gameSkillSlotRemove()
{
    if (shadeLayer && shadeLayer->getParent())
        shadeLayer->removeFromParent();
    shadeLayer = nullptr;
    removeHeld(countdownBack);
    removeHeld(countdownRing);
    removeHeld(slotRedParticle);
    removeHeld(slotLineParticle);
    removeHeld(skillOpenAnimate);
    removeHeld(tyantSkillAnimate);
}

// ---- hit blood and revive ---------------------------------------------------------------------------------

void GameMap::playerHitBloodAction()
{
    BoneSprite* blood = spine("spineAnimate/blood", "blood");
    if (blood) {
        blood->setName("hitBlood");
        blood->setPosition(winSize.width / 2, winSize.height / 2);
        addChild(blood, 200);
    }
    // A hit during a running flash replaces it. If the new one couldn't be made, hitBlood ends up
    // null and the timer stops itself on its first call.
    removeHeld(hitBlood);
    hitBlood.reset(blood);
    hitBloodStartTime = millisecondNow();
    schedule(ZGE_SELECTOR(GameMap::playerHitBloodTimer));
}

void GameMap::playerHitBloodTimer(float)
{
    if (hitBlood && !atLastFrame(hitBlood.get()))
        return;
    removeHeld(hitBlood);
    unschedule(kHitBloodKey);
}

namespace {
zge::Vec2 reviveAt(GameMap* map)
{
    const int task = gateGeneralData.taskType;
    if ((task == TASK_PROTECT_NPC || task == TASK_ESCORT_NPC || task == TASK_DEMOLITION) && map->npc)
        return map->npc->getPosition();
    return mqd_player ? zge::Vec2(mqd_player->getPositionX(), mqd_player->getPositionY()) : zge::Vec2();
}
} // namespace

void GameMap::playerRevive()
{
    removeHeld(reviveAnimate);
    reviveAnimate.reset(spine("spineAnimate/resurrection", "resurrection"));
    if (reviveAnimate) {
        reviveAnimate->setName("reviveAnimate");
        reviveAnimate->setPosition(reviveAt(this));
        addChild(reviveAnimate.get(), 102);
    }
    // The hero stays down and touch stays off until playerReviveTime releases them, so the two
    // functions must stay in step.
    heroDownFlag = true;
    if (gameScene)
        gameScene->setTouchEnabled(false);
    schedule(ZGE_SELECTOR(GameMap::playerReviveTime));
}

void GameMap::playerReviveTime(float)
{
    BoneSprite* a = reviveAnimate.get();
    // Touch returns from frame index 10, ahead of the end of a longer animation, while
    // heroDownFlag holds until the last frame.
    if (a && a->GetSequenceIndex() > 9 && gameScene)
        gameScene->setTouchEnabled(true);
    if (a)
        a->setPosition(reviveAt(this));
    if (!atLastFrame(a))
        return;
    // Needed again for an animation of ten frames or fewer, whose index never passes 9, and for
    // one that failed to load, which atLastFrame reports as finished on the first call.
    if (gameScene)
        gameScene->setTouchEnabled(true);
    heroDownFlag = false;
    unschedule(kReviveKey);
    removeHeld(reviveAnimate);
}

// ---- debris -------------------------------------------------------------------------------------------------

void GameMap::initBox2dFunc() { systems().physics->attach(this); }

// The unnamed int is accepted but not passed on; the debris depends on the other values alone.
void GameMap::load_enemy_hitBox2dEffect(float x, float y, int, float density, float friction, float restitution,
                                        float strength)
{
    systems().physics->enemyGore(this, x, y, density, friction, restitution, strength);
}

void GameMap::load_enemyBarrier_hitBox2dEffect(float x, float y, int, float density, float friction, float restitution,
                                               float strength)
{
    systems().physics->barrierFragments(this, x, y, density, friction, restitution, strength);
}

void GameMap::load_weapon_attackBox2dBulletShell(float x, float y, int direction, float strength)
{
    systems().physics->shellCase(this, x, y, direction, strength);
}
