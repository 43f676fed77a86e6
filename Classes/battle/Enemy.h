#ifndef ZOMBIE_ENEMY_H
#define ZOMBIE_ENEMY_H

// Enemy: every zombie, box and road barrier on the battle map. The node stands where the body
// stands; body, weapon, shadow, boss bar, appearance stone, sparks and bleeding are its children, so
// moving the node moves them all, and its z-order puts an appearing zombie behind the ground strip.

#include "battle/Person.h"

#include "zge/Types.h"

#include <cstdint>
#include <string>

class BoneSprite;
class GameMap;
namespace zge {
class ProgressTimer;
class Sprite;
} // namespace zge

#define ENEMY_PROPERTY(type, name)                                                                                     \
public:                                                                                                                \
    virtual type get##name() const { return m_##name; }                                                                \
    virtual void set##name(type value) { m_##name = value; }                                                           \
                                                                                                                       \
private:                                                                                                               \
    type m_##name{};

/// Life section of `life` out of `originLife`: 1 from 85 % up, 2 from 40 %, 3 below. The ratio is
/// taken in single precision so that exactly 85 % and 40 % belong to the higher section.
int enemySectionOf(float life, int originLife);
/// The x targets of a knock-back from `x`: cumulative offsets away from a hero facing `facing`
/// (1 pushes left, -1 right); false for any other facing.
bool enemyHitbackTargets(float x, float facing, const int offsets[4], float out[4]);

class Enemy : public Person {
    ENEMY_PROPERTY(int, hitIntervalValue)
    ENEMY_PROPERTY(int, deadIntervalValue)
    ENEMY_PROPERTY(float, treasureBoxRateValue)
    ENEMY_PROPERTY(bool, IsAppearance)
    ENEMY_PROPERTY(bool, IsTreasureBoxDestroy)
    ENEMY_PROPERTY(int, sectionStateValue)
    ENEMY_PROPERTY(float, hitBackTime0Value)
    ENEMY_PROPERTY(float, hitBackTime1Value)
    ENEMY_PROPERTY(float, hitBackTime2Value)
    ENEMY_PROPERTY(float, hitBackTime3Value)
    ENEMY_PROPERTY(int, hitBackOffsetX0Value)
    ENEMY_PROPERTY(int, hitBackOffsetX1Value)
    ENEMY_PROPERTY(int, hitBackOffsetX2Value)
    ENEMY_PROPERTY(int, hitBackOffsetX3Value)
    ENEMY_PROPERTY(int, hitSpecialSkillBleedingPosXValue)
    ENEMY_PROPERTY(int, hitSpecialSkillBleedingPosYValue)
    ENEMY_PROPERTY(int, hitSpecialSkillBeatingPosXValue)
    ENEMY_PROPERTY(int, hitSpecialSkillBeatingPosYValue)
    ENEMY_PROPERTY(float, hitBox2dFrictionValue)
    ENEMY_PROPERTY(float, hitBox2dDensityValue)
    ENEMY_PROPERTY(float, hitBox2dRestitutionValue)
    ENEMY_PROPERTY(float, hitBox2dAmplusValue)
    ENEMY_PROPERTY(int, zombieAttackChangeValue)
    ENEMY_PROPERTY(int, zombieHitChangeValue)
    ENEMY_PROPERTY(bool, zombieAttackPlayerOnceValue)
    ENEMY_PROPERTY(bool, zombieAttackCollisionIndexFramePlayerOnceValue)
    ENEMY_PROPERTY(int, baoXiangIDValue)
    ENEMY_PROPERTY(int, enemyAttackCollosionFrameIndexValue)

public:
    /// Null for a box id outside the box table: such an enemy would have no body to show or hit.
    static Enemy* create(int zombieId, float speed, int attackScope, int lifeMax, int attackValue, int defenceValue,
                         int aiType, int specialSkillId, const std::string& appearanceAction, const zge::Vec2& position,
                         float facing, bool waveEnemy, bool boxEnemy, int dropTableId, int attackFrame);
    /// Whether `id` names a box or a road barrier of the box table.
    static bool isBoxId(int id);

    const char* kindName() const override { return "Enemy"; }
    void dumpFields(zge::DumpWriter& w) const override;

    // Person
    int personZombieId() const override { return m_zombieId; }
    Enemy* asEnemy() override { return this; }
    BoneSprite* getCurrentBoneSprite() override { return m_body; }
    void personStand() override;
    zge::Rect personHitBox() const override;

    void setEnemyAction(int zombieId, int section, int state);
    int getEnemyZombieSectionState() const { return enemySectionOf(m_life, m_originLife); }
    void enemyMove(float mapOffsetX, float dt);
    void enemyAIRun(float mapOffsetX, float dt);
    void enemyNormalTypeMode(float mapOffsetX, float dt);
    void enemyDirectTraceTypeMode(float mapOffsetX, float dt);

    void startHitTime(int hitInterval);
    void startDeadTime(int deadInterval);
    void enemyHitbackOff(float heroFacing);
    void setEnemyHitspEffectAction(float heroFacing);
    void setEnemyHitBleedingAction(float heroFacing);
    void startTreasureBoxDestroy();
    bool isCollosionWithHero(zge::Node* target, float facing) const;
    /// The same for a figure (the hero's, an escorted one's): no class test every frame.
    bool isCollosionWithHero(BoneSprite* figure, float facing) const;
    void updateEnemyHpHole(float life);
    void gameWinTaskTypeLogistic(int taskType);

    // ---- access ---------------------------------------------------------------------------------
    int getEnemyZombieID() const { return m_zombieId; }
    float getEnemyLifeMax() const { return m_life; }
    void setEnemyLifeMax(int life) { m_life = static_cast<float>(life); }
    int getOriginZombieLife() const { return m_originLife; }
    int getZombieAttackValue() const { return m_attackValue; }
    int getZombieDefenceValue() const { return m_defenceValue; }
    int getZombieAttackScope() const { return m_attackScope; }
    float getZombieSpeed() const { return m_speed; }
    int getAIType() const { return m_aiType; }
    int getSpecialSkillId() const { return m_specialSkillId; }
    bool getIsComeWaveRule() const { return m_waveEnemy; }
    bool getIsTreasureBox() const { return m_boxEnemy; }
    bool getIsAttack() const { return m_isAttack; }
    void setIsAttack(bool on) { m_isAttack = on; }
    bool getIsHit() const { return m_isHit; }
    void setIsHit(bool on) { m_isHit = on; }
    bool getIsDead() const { return m_isDead; }
    void setIsDead(bool on) { m_isDead = on; }
    bool getIsWalking() const { return m_walking; }
    int getEnemyZombieActionState() const { return m_actionState; }
    const std::string& getAppearanceAction() const { return m_appearanceAction; }
    float getEnemyPositionX() const { return getPositionX(); }
    void setEnemyPositionX(float x) { setPositionX(x); }
    float getEnemyPositionY() const { return getPositionY(); }
    float getEnemyWeaponPositionX() const;
    float getEnemyWeaponPositionY() const;
    float getEnemyContentWidth() const;
    float getEnemyContentHeight() const;
    float getEnemyWeaponContentWidth() const;
    float getEnemyWeaponContentHeight() const;
    void setEnemyScaleX(float s);
    float getEnemyScaleX() const;
    void setEnemyWeaponScaleX(float s);
    float getEnemyWeaponScaleX() const;
    BoneSprite* getCurrentWeaponSprite() const { return m_weapon; }
    BoneSprite* getCurrentAppearanceSprite() const { return m_appearanceSprite; }
    zge::Sprite* getCurrentShadowSprite() const { return m_shadow; }
    zge::Sprite* getBossBoard() const { return m_bossBoard; }
    zge::ProgressTimer* getBossBar() const { return m_bossBar; }
    void removeShadow();
    int getAssistantCollosionOffsetX() const { return m_assistantOffsetX; }
    int getAssistantCollosionOffsetY() const { return m_assistantOffsetY; }
    void setAssistantCollosionOffsetX(int v) { m_assistantOffsetX = v; }
    void setAssistantCollosionOffsetY(int v) { m_assistantOffsetY = v; }
    /// The hit spark shown for hero weapon `weapon`, and the bleeding (null for boxes).
    BoneSprite* getHitSpark(int weapon) const;
    BoneSprite* getBleeding() const { return m_bleeding; }
    /// Whether an unknown AI type has been reported for this enemy.
    bool aiTypeReported() const { return m_aiTypeReported; }

protected:
    Enemy() = default;
    bool initEnemy(int zombieId, float speed, int attackScope, int lifeMax, int attackValue, int defenceValue,
                   int aiType, int specialSkillId, const std::string& appearanceAction, const zge::Vec2& position,
                   float facing, bool waveEnemy, bool boxEnemy, int dropTableId, int attackFrame);

private:
    bool weaponReaches(const zge::Node* target, const zge::Size& targetSize, float facing) const;
    bool buildBox(float facing);
    bool buildZombie(float facing);
    void makeHitSparks();
    void appearanceEffect();
    void appearanceTimer(float dt);
    void boxTimer(float dt);
    void hitCheck(float dt);
    void deadTimer(float dt);
    void skillTimer(float dt);
    void boxDestroyCheck(float dt);
    /// Leaves the map: the enemy array and its parent.
    void leaveMap();
    GameMap* map() const;

    int m_zombieId = 0;
    float m_speed = 0;
    int m_attackScope = 0;
    float m_life = 0;
    int m_originLife = 0;
    int m_attackValue = 0;
    int m_defenceValue = 0;
    int m_aiType = 0;
    int m_specialSkillId = 0;
    std::string m_appearanceAction;
    bool m_waveEnemy = false;
    bool m_boxEnemy = false;
    bool m_isAttack = false;
    bool m_isHit = false;
    bool m_isDead = false;
    bool m_walking = false;
    bool m_aiTypeReported = false;
    int m_actionState = -1;
    int32_t m_skillClock = 0;
    int32_t m_deadStart = 0;
    int m_deadInterval = 0;
    int m_assistantOffsetX = 0;
    int m_assistantOffsetY = 0;
    int m_sparkWeapon = 0;
    zge::Size m_winSize;

    BoneSprite* m_body = nullptr;
    BoneSprite* m_weapon = nullptr;
    BoneSprite* m_bleeding = nullptr;
    BoneSprite* m_hitSparks[7] = {};
    BoneSprite* m_appearanceSprite = nullptr;
    zge::Sprite* m_shadow = nullptr;
    zge::Sprite* m_bossBoard = nullptr;
    zge::ProgressTimer* m_bossBar = nullptr;
};

#undef ENEMY_PROPERTY

#endif
