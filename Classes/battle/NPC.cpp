/*
 * Drives a companion character through one repeating timer, npc_act, which picks the behaviour by
 * task: escort walks across the map, protect wanders, demolition sets charges. A charge runs
 * through a chain: demolitionStep claims a point, npc_act walks there, explosionMoveCallback
 * starts the work and destroy_bombTime books it. When the targets are met, destroy_AllBombFinished
 * plays the finale and sets the map's explosionDone. The character shares the map's charges, bomb
 * points, enemy list and distance counter, and it counts the remaining targets down in
 * gateGeneralData.taskParameter1.
 */
#include "battle/NPC.h"

#include "battle/GameMap.h"
#include "battle/GameScene.h"
#include "battle/PLAYER.h"
#include "battle/explosionEffect.h"
#include "data/TollGateData.h"
#include "ZombileTools/GameIds.h"
#include "ZombileTools/RandomTools.h"
#include "ZombileTools/TimeTools.h"

#include "zge/Director.h"
#include "zge/DumpWriter.h"

#include <algorithm>

namespace {
const char* const kActKey = "NPC::npc_act";
const char* const kBombKey = "NPC::destroy_bombTime";
const char* const kFinaleKey = "NPC::destroy_AllBombFinished";
// Distance per 0.05 s tick, so wandering covers 50 units a second.
constexpr float kWanderStep = 2.5f;
constexpr int kWalkTicks = 40; // 2 s of 0.05 s ticks
constexpr float kPointStandOff = 72.f;

float windowWidth() { return zge::Director::getInstance()->getWinSize().width; }
float windowHeight() { return zge::Director::getInstance()->getWinSize().height; }

// A draw in [0, n): a range that the scroll has pushed to nothing still gives a number.
int drawBelow(float n) { return RandomInt(0, std::max(1, static_cast<int>(n))); }
} // namespace

// `behind` is how far the hero is ahead of the character in the walking direction. The pace
// doubles only beyond 450: a gap of 450 still gives 1.5, and so does a negative one.
float escortStep(float behind) { return behind > 450.f ? 3.0f : 1.5f; }

NPC* NPC::create(GameMap* map, int kind, int taskType, int direction, const std::string& actionName, float x, float y,
                 float width, float height, float facing, float maxLife)
{
    auto* npc = new NPC();
    if (!npc->initNpc(map, kind, taskType, direction, actionName, x, y, width, height, facing, maxLife)) {
        npc->release();
        return nullptr;
    }
    npc->autorelease();
    return npc;
}

bool NPC::initNpc(GameMap* map, int kind, int taskType, int direction, const std::string& actionName, float x, float y,
                  float width, float height, float facing, float maxLife)
{
    if (!zge::Node::init())
        return false;
    m_map = map;
    m_kind = kind;
    m_taskType = taskType;
    // Reduced to its sign because convoyNpcAI compares with exactly 1 and -1; 0 leaves an escort
    // where it is.
    m_direction = direction > 0 ? 1 : direction < 0 ? -1 : 0;
    // Never zero or below, since update_NpcHole divides by it.
    m_maxLife = maxLife > 0 ? maxLife : 1.f;
    setPosition(x, y);
    const char* skeleton = kind == 1 ? "spineAnimate/soldier.json" : "spineAnimate/girl.json";
    const char* atlas = kind == 1 ? "spineAnimate/soldier.atlas" : "spineAnimate/girl.atlas";
    m_sprite = BoneSprite::CreateSpriteSpine(skeleton, atlas, width, height);
    // Only the skeleton is required, and later methods use m_sprite without a check. Shadow, board
    // and bar may be missing.
    if (!m_sprite)
        return false;
    m_sprite->SetDelay(1000);
    m_sprite->SetAction(actionName.c_str(), false, false);
    m_sprite->setScaleX(facing < 0 ? -1.f : 1.f);
    addChild(m_sprite, 10);
    m_shadow = zge::Sprite::createWithSpriteFrameName("shadow01.png");
    if (m_shadow)
        addChild(m_shadow, 9);
    m_board = zge::Sprite::createWithSpriteFrameName("gamescene_npc_hp_board.png");
    if (m_board) {
        m_board->setPosition(0, 200);
        addChild(m_board, 9);
    }
    if (zge::Sprite* picture = zge::Sprite::createWithSpriteFrameName("gamescene_npc_hp.png")) {
        m_bar = zge::ProgressTimer::create(picture);
        m_bar->setType(zge::ProgressTimer::Type::Bar);
        m_bar->setMidpoint(zge::Vec2(0, 0));
        m_bar->setBarChangeRate(zge::Vec2(1, 0));
        m_bar->setPosition(0, 200);
        m_bar->setPercentage(100);
        addChild(m_bar, 9);
    }
    const float W = windowWidth();
    // Outside the protect task the first target lies near the left edge, with draws under 100
    // raised to 100. A protected character gets one on the side it faces.
    if (taskType != TASK_PROTECT_NPC)
        m_targetX = static_cast<float>(std::max(100, RandomInt(50, 150)));
    else if (facing >= 0)
        m_targetX = x + static_cast<float>(drawBelow(W - 150.f));
    else
        m_targetX = static_cast<float>(drawBelow(x));
    m_waitStart = millisecondNow();
    start_NPC_scheduler();
    return true;
}

void NPC::close_NPC_scheduler() { unschedule(kActKey); }

void NPC::start_NPC_scheduler()
{
    // The check lets the start be called again while the timer runs without resetting it.
    if (!isScheduled(kActKey))
        schedule([this](float dt) { npc_act(dt); }, kActKey, 0.05f);
}

float NPC::getNpcContentWidth() { return m_sprite->bone_getContentSize().width; }
float NPC::getNpcContentHeight() { return m_sprite->bone_getContentSize().height; }

void NPC::update_NpcHole(float life)
{
    // 30 of 120 shows as 25 percent; the clamp holds overfull or negative life inside the bar.
    if (m_bar)
        m_bar->setPercentage(std::clamp(life / m_maxLife * 100.f, 0.f, 100.f));
}

float NPC::lifePercent() const { return m_bar ? m_bar->getPercentage() : 0.f; }

void NPC::play(const char* action)
{
    // The behaviours ask for their action on every tick, and setting it again each time would keep
    // restarting the animation.
    if (m_sprite->GetActionName() != action)
        m_sprite->SetAction(action, false, false);
}

void NPC::npc_act(float)
{
    if (isGamePause)
        return;
    // The bar shows the hero's life, not one of the character's own.
    if (mqd_player)
        update_NpcHole(static_cast<float>(mqd_player->playerMaxLife));
    // The walk to a bomb point goes before any behaviour and returns, so the task logic cannot
    // move the character as well. Its last tick starts the charge.
    if (m_walkTicks > 0) {
        setPositionX(getPositionX() + m_walkStep);
        if (--m_walkTicks == 0)
            explosionMoveCallback();
        return;
    }
    switch (m_taskType) {
    case TASK_ESCORT_NPC: convoyNpcAI(); break;
    case TASK_PROTECT_NPC: wanderAI(false); break;
    case TASK_DEMOLITION:
        // While a charge is being set the character stays put. Otherwise it tries to claim a
        // point, and it wanders only if there is none in view or no charge to spend.
        if (!m_settingBomb && !demolitionStep(true))
            wanderAI(true);
        break;
    default: break;
    }
}

// Walks until 150 short of the window's edge on its side and then stands. distanceCounter is
// signed: steps to the right add to it, steps to the left subtract.
void NPC::convoyNpcAI()
{
    const float W = windowWidth();
    const float x = getPositionX();
    const float hero = mqd_player ? mqd_player->getPositionX() : x;
    if (m_direction == 1) {
        if (x < W - 150.f) {
            play("move");
            const float v = escortStep(hero - x);
            setPositionX(x + v);
            m_map->distanceCounter += v;
        } else {
            play("standby");
        }
    } else if (m_direction == -1) {
        if (x > 150.f) {
            play("move");
            const float v = escortStep(x - hero);
            setPositionX(x - v);
            m_map->distanceCounter -= v;
        } else {
            play("standby");
        }
    }
}

void NPC::wanderAI(bool demolition)
{
    const float W = windowWidth();
    const float x = getPositionX();
    // The sprite's mirroring doubles as the walking direction, so a change of scale here also
    // changes where the character goes.
    const bool facingLeft = m_sprite->getScaleX() < 0;
    if (m_waiting) {
        m_now = millisecondNow();
        // Stands for 1.2 s, then draws a side and a new target; the walk itself begins on the next
        // tick.
        if (elapsedMs(m_now, m_waitStart) <= 1199)
            return;
        m_waiting = false;
        play("move");
        if (RandomInt(0, 2) == 0) {
            m_sprite->setScaleX(-1.f);
            // In the demolition task a walk to the left heads back to the band near the left edge
            // instead of a spot drawn from its own position.
            m_targetX = demolition ? static_cast<float>(std::max(100, RandomInt(50, 150)))
                                   : static_cast<float>(drawBelow(x + 1.f) + 50);
        } else {
            m_sprite->setScaleX(1.f);
            m_targetX = std::min(x + static_cast<float>(drawBelow(W - 150.f)), W - 150.f);
        }
        return;
    }
    play("move");
    const float nx = facingLeft ? x - kWanderStep : x + kWanderStep;
    setPositionX(nx);
    // Going left the node's position must reach the target; going right the figure's width is
    // added, so it stops earlier.
    const bool arrived = facingLeft ? nx <= m_targetX : nx + getNpcContentWidth() >= m_targetX;
    if (!arrived)
        return;
    m_waiting = !m_waiting;
    m_sprite->setScaleX(facingLeft ? 1.f : -1.f);
    if (m_waiting) {
        m_waitStart = millisecondNow();
        play("standby");
    }
}

void NPC::reviveStandby()
{
    // A charge the death broke off is set again from the start.
    if (m_pointIndex >= 0 && !m_pointDone[m_pointIndex])
        m_pointClaimed[m_pointIndex] = false;
    unschedule(kBombKey);
    m_settingBomb = false;
    // A finale already begun is resumed if its timer was lost, because destroy_AllBombFinished is
    // what sets explosionDone.
    if (m_finale && !isScheduled(kFinaleKey))
        schedule([this](float dt) { destroy_AllBombFinished(dt); }, kFinaleKey);
    m_walkTicks = 0;
    play("standby");
}

// ---- demolition ----------------------------------------------------------------------------------

int NPC::firstVisiblePoint() const
{
    if (!m_map)
        return -1;
    const float W = windowWidth();
    const float layerX = m_map->getMapLayerPositionX();
    // The task's point count is capped at kExplosionPoints so that the loop stays inside the
    // arrays.
    for (int i = 0; i < std::min(gateGeneralData.taskParameter0, kExplosionPoints); ++i) {
        if (m_pointClaimed[i] || !m_map->dynamiteSoldier[i])
            continue;
        // Points are stored in map coordinates, and adding the layer's offset gives the window
        // position: 1500 with an offset of -900 is 600, in view.
        const float sx = static_cast<float>(m_map->explosionPosX[i]) + layerX;
        if (sx >= 0 && sx <= W)
            return i;
    }
    return -1;
}

// True only when a new walk has begun. With useCharge false no charge is asked for or spent.
bool NPC::demolitionStep(bool useCharge)
{
    if (m_settingBomb || m_taskType != TASK_DEMOLITION || (useCharge && m_map->explosionCounter < 1))
        return false;
    const int i = firstVisiblePoint();
    if (i < 0)
        return false;
    // Spent only after a point was found, so a failed search costs nothing.
    if (useCharge)
        --m_map->explosionCounter;
    const float sx = static_cast<float>(m_map->explosionPosX[i]) + m_map->getMapLayerPositionX();
    npc_moveToDestroyBomb(sx, getPositionX() > sx ? -1 : 1, i);
    return true;
}

void NPC::npc_moveToDestroyBomb(float x, int facing, int pointIndex)
{
    if (pointIndex < 0 || pointIndex >= kExplosionPoints)
        return;
    m_settingBomb = true;
    m_pointIndex = pointIndex;
    // Claimed when the walk starts, so firstVisiblePoint passes over it from now on.
    m_pointClaimed[pointIndex] = true;
    m_sprite->setScaleX(facing < 0 ? -1.f : 1.f);
    // The character stops 72 short of the point, on the side it comes from. The walk takes 40
    // ticks at any distance: from 200 to a point at 600 it stops at 528, 8.2 a tick.
    const float stop = facing < 0 ? x + kPointStandOff : x - kPointStandOff;
    m_walkTicks = kWalkTicks;
    m_walkStep = (stop - getPositionX()) / static_cast<float>(kWalkTicks);
    play("move");
}

void NPC::explosionMoveCallback()
{
    m_sprite->SetAction("skill", false, false);
    if (BoneSprite* point = m_map ? m_map->dynamiteSoldier[m_pointIndex] : nullptr)
        point->SetAction("black", false, false);
    schedule([this](float dt) { destroy_bombTime(dt); }, kBombKey);
}

void NPC::destroy_bombTime(float)
{
    // The charge counts only once the working animation has reached its last frame.
    if (m_sprite->GetSequenceIndex() < m_sprite->getzongzhen() - 1)
        return;
    unschedule(kBombKey);
    // Frees the character for the next point; m_waiting gives it a rest before it wanders again.
    m_settingBomb = false;
    play("standby");
    m_waiting = true;
    m_waitStart = millisecondNow();
    if (BoneSprite* point = m_map->dynamiteSoldier[m_pointIndex])
        point->SetAction("play2", false, false);
    m_pointDone[m_pointIndex] = true;
    --gateGeneralData.taskParameter1;
    // More targets than points could never reach 0: every point done ends it too.
    bool allDone = true;
    for (int i = 0; i < std::min(gateGeneralData.taskParameter0, kExplosionPoints); ++i)
        allDone = allDone && m_pointDone[i];
    if (gateGeneralData.taskParameter1 > 0 && !allDone)
        return;
    // Without npc_act the character neither wanders nor claims another point during the finale.
    close_NPC_scheduler();
    if (m_map->whiteFlash) {
        m_map->whiteFlash->setVisible(true);
        m_map->whiteFlash->SetAction("white_bg", false, false);
    }
    m_map->holdFlag = true;
    if (gameScene)
        gameScene->GameSceneScreenShake(-4, 5, -4);
    // Tells reviveStandby that the finale has to go on.
    m_finale = true;
    schedule([this](float dt) { destroy_AllBombFinished(dt); }, kFinaleKey);
}

void NPC::removeBombPoints()
{
    // Taken by reference so that the map's own slots become null, which firstVisiblePoint reads as
    // no point there.
    for (BoneSprite*& point : m_map->dynamiteSoldier) {
        if (point && point->getParent())
            point->removeFromParent();
        point = nullptr;
    }
}

// Follows the flash animation's frames instead of a clock. Without a flash both frame and last are
// 0, so the first tick goes straight to the end.
void NPC::destroy_AllBombFinished(float)
{
    BoneSprite* flash = m_map->whiteFlash;
    const int frame = flash ? flash->GetSequenceIndex() : 0;
    const int last = flash ? flash->getzongzhen() - 1 : 0;
    const bool newFrame = frame != m_lastFlashFrame;
    m_lastFlashFrame = frame;
    // Several ticks can show the same frame, so a blast is made only when the frame changes, on
    // multiples of four up to 56.
    if (newFrame && frame <= 59 && frame % 4 == 0)
        explosionEffect::create(m_map, "spineAnimate/rpg_boom_01.json", "spineAnimate/rpg_boom_01.atlas", "boom",
                                50.f + static_cast<float>(drawBelow(windowWidth() - 50.f)),
                                80.f + static_cast<float>(drawBelow(windowHeight())), 100, 200);
    // A range, not a single frame, because a slow tick can skip frames. Clearing again is
    // harmless, and the end repeats it in case the whole range was missed.
    if (frame >= 61 && frame <= 69) {
        m_map->enemyArray.clear();
        removeBombPoints();
    }
    if (frame < last)
        return;
    unschedule(kFinaleKey);
    m_finale = false;
    m_map->enemyArray.clear();
    removeBombPoints();
    m_map->explosionDone = true;
    if (flash)
        flash->removeFromParent();
    // The flash may be freed once it leaves its parent, so the map must not keep the pointer.
    m_map->whiteFlash = nullptr;
}

void NPC::dumpFields(zge::DumpWriter& w) const
{
    zge::Node::dumpFields(w);
    w.field("npcKind", m_kind);
    w.field("waiting", m_waiting);
    w.field("settingBomb", m_settingBomb);
}
