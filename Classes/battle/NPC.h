#ifndef ZOMBIE_NPC_H
#define ZOMBIE_NPC_H

// NPC: the character a protect, escort or demolition level puts on the map. The node stands where
// the character stands (the zombies aim at its x and the scroll moves it); figure, shadow and life
// bar are its children. The hero's life is its health.

#include "present/BoneSprite.h"

#include "zge/Node.h"
#include "zge/ProgressTimer.h"
#include "zge/Sprite.h"

#include <cstdint>
#include <string>

class GameMap;

/// The escort's step per tick: faster when the hero is far ahead (`behind` px beyond the NPC).
float escortStep(float behind);
/// Explosion points a demolition level can hold.
constexpr int kExplosionPoints = 5;

class NPC : public zge::Node {
public:
    static NPC* create(GameMap* map, int kind, int taskType, int direction, const std::string& actionName, float x,
                       float y, float width, float height, float facing, float maxLife);
    const char* kindName() const override { return "NPC"; }
    void dumpFields(zge::DumpWriter& w) const override;

    void close_NPC_scheduler();
    void start_NPC_scheduler();
    void npc_setPositionX(float x) { setPositionX(x); }
    float npc_getPositionX() const { return getPositionX(); }
    float npc_getPositionY() const { return getPositionY(); }
    float getNpcContentWidth();
    float getNpcContentHeight();
    BoneSprite* getNpcSprite() const { return m_sprite; }
    void update_NpcHole(float life);
    float lifePercent() const;
    float getMaxLife() const { return m_maxLife; }
    int getKind() const { return m_kind; }
    bool isWaiting() const { return m_waiting; }
    int getPointIndex() const { return m_pointIndex; }
    float getTargetX() const { return m_targetX; }

    // ---- demolition ------------------------------------------------------------------------------
    bool getNpcIsSettingBombState() const { return m_settingBomb; }
    void setNpcSettingBombState(bool on) { m_settingBomb = on; }
    /// Walks to explosion point `pointIndex` at window x `x` and sets the charge there.
    void npc_moveToDestroyBomb(float x, int facing, int pointIndex);
    bool pointDone(int i) const { return i >= 0 && i < kExplosionPoints && m_pointDone[i]; }
    bool pointClaimed(int i) const { return i >= 0 && i < kExplosionPoints && m_pointClaimed[i]; }
    /// The first point not yet claimed whose charge sits on the visible window; -1 when none.
    int firstVisiblePoint() const;
    /// Sends the soldier to the first visible point not yet claimed; `useCharge` spends one of the
    /// map's carried charges and waits while he is busy. False when he was not sent.
    bool demolitionStep(bool useCharge);
    /// Back to standing after a revive: no charge is being set.
    void reviveStandby();

private:
    bool initNpc(GameMap* map, int kind, int taskType, int direction, const std::string& actionName, float x, float y,
                 float width, float height, float facing, float maxLife);
    void npc_act(float dt);
    void convoyNpcAI();
    void wanderAI(bool demolition);
    void play(const char* action);
    void explosionMoveCallback();
    void destroy_bombTime(float dt);
    void destroy_AllBombFinished(float dt);
    void removeBombPoints();

    GameMap* m_map = nullptr;
    int m_kind = 0;
    int m_taskType = 0;
    int m_direction = 0;
    bool m_waiting = true;
    float m_targetX = 0;
    int32_t m_waitStart = 0, m_now = 0;
    float m_maxLife = 1;
    bool m_settingBomb = false;
    int m_pointIndex = -1;
    bool m_pointDone[kExplosionPoints] = {};
    bool m_pointClaimed[kExplosionPoints] = {};
    // the walk to a point: ticks left and the step of each
    int m_walkTicks = 0;
    float m_walkStep = 0;
    int m_lastFlashFrame = -1;
    bool m_finale = false; // the last charge has gone off: the flash runs to the win
    BoneSprite* m_sprite = nullptr;
    zge::Sprite* m_shadow = nullptr;
    zge::Sprite* m_board = nullptr;
    zge::ProgressTimer* m_bar = nullptr;
};

#endif
