#ifndef ZOMBIE_PLAYER_H
#define ZOMBIE_PLAYER_H

// PLAYER: the one hero of every battle (mqd_player). It holds the hero's and the weapon's records,
// the action row and the three figures that draw him (body, weapon, arm) plus a ground shadow, all
// built from the hero's animation table in his Lua file. It neither moves nor decides by itself.

#include "present/BoneSprite.h"
#include "battle/Person.h"
#include "data/PlayerRecord.h"
#include "state/BattleState.h"

#include "zge/Ref.h"
#include "zge/Sprite.h"

#include <string>
#include <vector>

/// Action rows of the hero's animation table.
constexpr int PLAYER_ACTION_STAND = 1;
constexpr int PLAYER_ACTION_WALK = 2;
constexpr int PLAYER_ACTION_ATTACK = 3;
constexpr int PLAYER_ACTION_DEAD = 5;
constexpr int PLAYER_ACTION_SKILL = 7;

/// Where the hero stood just before a weapon switch.
struct PlayerDataLast {
    float x = 0;
    float y = 0;
    float facing = 1;
    int actionState = 1;
};
extern PlayerDataLast _playerDataLast;

class PLAYER : public Person, public PlayerRecord {
public:
    /// The process-wide hero; made on first use and never freed.
    static PLAYER* shared();

    const char* kindName() const override { return "PLAYER"; }

    int roleId = 0;
    int weaponId = 0;
    int actionState = PLAYER_ACTION_STAND;
    float startPosX = 0;
    float groundOffsetY = 125.f;
    int comboNum = 0;
    int bulletNum = 0;
    int weaponOffsetX = 0;
    int weaponOffsetY = 0;
    int maxLife = 0;

    /// Builds body, weapon (rows other than 0) and arm on `parent`, and a new shadow.
    void init_player(zge::Node* parent, const std::string& tableName, const std::string& atlasName, int row,
                     int weapon, const zge::Vec2& position, float facing);
    /// Rebuilds the three figures for weapon `w` of hero `h` in the same place, facing and row.
    /// `moveKeyHeld` picks "move" over "standby" for the new figures.
    void player_change_weapon(int h, int w, zge::Node* layer, bool moveKeyHeld);

    /// Plays `name` looping on every figure; the hero counts as dead exactly while it is "dead".
    void setAction(const std::string& name);
    std::string getAction() const;
    /// Stores the row and plays its body action from the current table.
    void changeActionRow(int row);
    /// The animation table of the current hero and weapon.
    std::string currentTableName() const;

    void setDirect(float facing);
    float getDirect() const;
    void setPositionX(float x);
    float getPositionX() const;
    float getPositionY() const;
    void cachePlayerLastData();

    BoneSprite* getCurrentPlayerSprite() const { return m_body.get(); }
    BoneSprite* getCurrentBoneSpriteWeapon() const { return m_weapon.get(); }
    BoneSprite* getCurrentPlayerArmSprite() const { return m_arm.get(); }
    zge::Sprite* getShadow() const { return m_shadow.get(); }
    /// Removes the figures and the shadow from their parents and forgets them.
    void removeSprites();
    /// Forgets the figures without touching them: their battle has gone (the next battle must not
    /// reach into the last one's scene).
    void clearSpriteHandles();

    void setPlayerHitLock(bool on) { m_hitLock = on; }
    bool getPlayerHitLock() const { return m_hitLock; }
    void setPlayerIsDead(bool on) { m_dead = on; }
    bool getPlayerDead() const { return m_dead; }

    // Collision tests, in world space.
    bool isCollisonWithItem(zge::Node* item, const zge::Size& itemSize) const;
    bool isCollisonWithHostage(BoneSprite* hostage) const;
    bool isCollisionWithZombieBarrier(const Person* enemy) const;
    /// Whether an attack of `weaponKind` reaches the enemy figure.
    bool isAttackEnemySuccessful(int weaponKind, BoneSprite* enemySprite, float facing, float mapOffsetX) const;
    /// Target of a rocket: the nearest candidate in the facing direction, else a point ahead.
    zge::Vec2 getRPGBoomPositionShortDistance(std::vector<zge::Vec2>& points, float facing, float offset) const;

private:
    PLAYER() = default;
    BoneSprite* makeBody(const std::string& tableName, const std::string& atlasName, int row, const zge::Vec2& pos,
                         float facing) const;
    BoneSprite* makeWeapon(const std::string& tableName, const std::string& atlasName, int row, int weapon,
                           const zge::Vec2& pos, float facing) const;
    BoneSprite* makeArm(const std::string& tableName, const std::string& atlasName, int row, const zge::Vec2& pos,
                        float facing) const;
    zge::Rect bodyWorldRect() const;

    zge::RefPtr<BoneSprite> m_body, m_weapon, m_arm;
    zge::RefPtr<zge::Sprite> m_shadow;
    bool m_hitLock = false;
    bool m_dead = false;
};

/// The hero.

// Reads of the hero animation table of hero `h`, weapon `w` (missing keys give 0 or "").
int getPlayerContentWidth(int h, int w);
int getPlayerContentHeight(int h, int w);
int getPlayerWeaponContentWidth(int h, int w);
int getPlayerWeaponContentHeight(int h, int w);
int getPlayerWeaponOffsetX(int h, int w, int row);
int getPlayerWeaponOffsetY(int h, int w, int row);
std::string GetPlayerCurrentAction(int row, const std::string& tableName);
std::string GetWuqiModeAction(int row, const std::string& tableName);
std::string GetWuqiModeName(int roleId, int row, int stage, const std::string& tableName);
std::string getPlayerSpineArmAction(int row, const std::string& tableName);
std::string getPlayerSpineArmName(int row, const std::string& tableName);
std::string GetPlayerSpecialAttackAction_0(const std::string& tableName);
std::string GetPlayerSpecialAttackAction_1(const std::string& tableName);
std::string GetPlayerSkillAttackAction_0(const std::string& tableName);
std::string GetPlayerSkillAttackAction_1(const std::string& tableName);

/// Weapon picture tier of `weapon` from its saved upgrade level (0, 1 or 2).
int playerWeaponStage(int weapon);

#endif
