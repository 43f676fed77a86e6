/*
 * Builds and drives the hero: the body, weapon and arm figures with their shadow, the reads of his
 * Lua animation tables, and the hit tests against other nodes. A table read goes from the table's
 * name to the hero's Lua state, walks a path of keys and falls back to 0 or an empty string.
 * init_player builds the figures for a battle and player_change_weapon swaps them during play;
 * both need roleId and weaponId to match the table in use. Afterwards action, facing and x are
 * written to all figures together, while the body alone is read back.
 */
#include "battle/PLAYER.h"

#include "ZombileTools/GameIds.h"
#include "saves/GameData.h"
#include "data/GameDataTables.h"
#include "data/LuaDataMgr.h"

#include "zge/Log.h"

#include <lua.hpp>

#include <cmath>
#include <utility>

// Written by cachePlayerLastData and read by player_change_weapon; it carries place, facing and
// row from the old figures to the new ones.
PlayerDataLast _playerDataLast;

PLAYER* PLAYER::shared()
{
    if (!mqd_player) {
        mqd_player = new PLAYER();  // kept for the whole process, as the readers fill it
        // Done once, together with the creation, so the record readers write into this same
        // object.
        setPlayerRecordTarget(mqd_player);
    }
    return mqd_player;
}

// ---- the hero animation tables ----------------------------------------------------------------------

namespace {

/// One step into a table: an array position or a key.
struct Key {
    // Counts only while name is null; pushPath tests name first. The two implicit constructors let
    // a path be written as {row, 1, "action"}.
    int index = 0;
    const char* name = nullptr;
    Key(int i) : index(i) {}
    Key(const char* n) : name(n) {}
};

/// Pushes tableName[k1][k2]... and returns true when every step was a table (the last may be any
/// value). The caller pops `pushed` values.
bool pushPath(lua_State* L, const std::string& tableName, std::initializer_list<Key> path, int& pushed)
{
    // Counts every value left on the Lua stack, also when the walk stops early, so the caller can
    // pop exactly that many. The path {2, 1, "action"} leaves four: the global table, row 2, its
    // entry 1 and the action.
    pushed = 0;
    if (!L)
        return false;
    lua_getglobal(L, tableName.c_str());
    pushed = 1;
    for (const Key& k : path) {
        // Checked before each step because indexing a nil raises a Lua error. A missing last key
        // still returns true with nil on top, which is why the readers test the type themselves.
        if (!lua_istable(L, -1))
            return false;
        if (k.name)
            lua_getfield(L, -1, k.name);
        else
            lua_rawgeti(L, -1, k.index);
        ++pushed;
    }
    return true;
}

int heroOfTable(const std::string& tableName)
{
    // RoleTable holds WEAPON_COUNT entries in a row for each hero, so the division drops the
    // weapon: with 6 weapons, entry 13 would belong to hero 2. An unknown name falls back to hero
    // 0.
    for (int i = 0; i < HERO_COUNT * WEAPON_COUNT; ++i)
        if (tableName == RoleTable[i])
            return i / WEAPON_COUNT;
    return 0;
}

lua_State* heroState(const std::string& tableName)
{
    return LuaDataMgr::getInstance()->getL(RoleCommonLuaTable[heroOfTable(tableName)]);
}

std::string readString(const std::string& tableName, std::initializer_list<Key> path)
{
    lua_State* L = heroState(tableName);
    int pushed = 0;
    std::string value;
    // The strict type test turns a number into an empty string, where lua_tostring alone would
    // convert it. The text is copied into value before the pop, since Lua may free the string once
    // it is off the stack.
    if (pushPath(L, tableName, path, pushed) && lua_type(L, -1) == LUA_TSTRING)
        value = lua_tostring(L, -1);
    if (L)
        lua_pop(L, pushed);
    return value;
}

int readInt(const std::string& tableName, std::initializer_list<Key> path)
{
    lua_State* L = heroState(tableName);
    int pushed = 0;
    int value = 0;
    if (pushPath(L, tableName, path, pushed) && lua_type(L, -1) == LUA_TNUMBER) {
        double d = lua_tonumber(L, -1);
        // Casting a double that does not fit an int is undefined, so infinities, NaN and
        // magnitudes from 2.0e9 up give 0. Fractions are cut toward zero: 12.7 gives 12.
        value = std::isfinite(d) && std::fabs(d) < 2.0e9 ? static_cast<int>(d) : 0;
    }
    if (L)
        lua_pop(L, pushed);
    return value;
}

std::string tableOf(int h, int w)
{
    // Both indexes are forced into range, so a bad weapon number reads the hero's first table and
    // not a neighbour's.
    return RoleTable[clampHeroIndex(h) * WEAPON_COUNT + (w >= 0 && w < WEAPON_COUNT ? w : 0)];
}

std::string spinePath(const std::string& base, const char* extension)
{
    return "spineAnimate/" + base + extension;
}

} // namespace

// The sizes are top-level keys of the table. Keys match by exact spelling, and a mismatch gives 0
// without an error.
int getPlayerContentWidth(int h, int w) { return readInt(tableOf(h, w), {"contentWidth"}); }
int getPlayerContentHeight(int h, int w) { return readInt(tableOf(h, w), {"contentHeight"}); }
int getPlayerWeaponContentWidth(int h, int w) { return readInt(tableOf(h, w), {"weaponContentWidth"}); }
int getPlayerWeaponContentHeight(int h, int w) { return readInt(tableOf(h, w), {"weponContentHeight"}); }
// Within a row, entry 1 describes the weapon and entry 2 the arm; the body's own action sits
// directly in the row.
int getPlayerWeaponOffsetX(int h, int w, int row) { return readInt(tableOf(h, w), {row, 1, "revert_x"}); }
int getPlayerWeaponOffsetY(int h, int w, int row) { return readInt(tableOf(h, w), {row, 1, "revert_y"}); }

std::string GetPlayerCurrentAction(int row, const std::string& tableName) { return readString(tableName, {row, "action"}); }
std::string GetWuqiModeAction(int row, const std::string& tableName) { return readString(tableName, {row, 1, "action"}); }

std::string GetWuqiModeName(int roleId, int row, int stage, const std::string& tableName)
{
    zge::logDebug("~~~~~ weapon Level = %d, userModeId = %d, equipId = %d,tableName = %s", stage, roleId, row,
                  tableName.c_str());
    // Stage 0, and any value other than 1 or 2, reads the plain "name" key. The stage normally
    // comes from playerWeaponStage.
    const char* key = stage == 1 ? "name1" : stage == 2 ? "name2" : "name";
    std::string name = readString(tableName, {row, 1, key});
    zge::logDebug("~~~~~~~ weanponName = %s", name.c_str());
    return name;
}

std::string getPlayerSpineArmAction(int row, const std::string& tableName) { return readString(tableName, {row, 2, "action"}); }
std::string getPlayerSpineArmName(int row, const std::string& tableName) { return readString(tableName, {row, 2, "name"}); }
// Rows 3 and 7 here are PLAYER_ACTION_ATTACK and PLAYER_ACTION_SKILL; renumbering those constants
// means changing these reads too.
std::string GetPlayerSpecialAttackAction_0(const std::string& tableName) { return readString(tableName, {3, "action_0"}); }
std::string GetPlayerSpecialAttackAction_1(const std::string& tableName) { return readString(tableName, {3, "action_1"}); }
std::string GetPlayerSkillAttackAction_0(const std::string& tableName) { return readString(tableName, {7, "action_0"}); }
std::string GetPlayerSkillAttackAction_1(const std::string& tableName) { return readString(tableName, {7, "action_1"}); }

int playerWeaponStage(int weapon)
{
    // Guards the index into weaponData; an unknown weapon counts as stage 0.
    if (weapon < 0 || weapon >= WEAPON_COUNT)
        return 0;
    return weaponTier(gameHistoryData.weaponData[weapon].currentWeaponUpdateLevel);
}

// ---- building the figures -----------------------------------------------------------------------------

std::string PLAYER::currentTableName() const { return tableOf(roleId, weaponId); }

BoneSprite* PLAYER::makeBody(const std::string& tableName, const std::string& atlasName, int row, const zge::Vec2& pos,
                             float facing) const
{
    const int h = heroOfTable(tableName);
    // The size is looked up with the member weaponId, not with a weapon taken from tableName, so
    // callers set weaponId before calling.
    const int w = weaponId;
    BoneSprite* body = BoneSprite::CreateSpriteSpine(spinePath(tableName, ".json").c_str(),
                                                     spinePath(atlasName, ".atlas").c_str(),
                                                     static_cast<float>(getPlayerContentWidth(h, w)),
                                                     static_cast<float>(getPlayerContentHeight(h, w)));
    if (!body) {
        zge::logError("PLAYER: no body figure %s", tableName.c_str());
        return nullptr;
    }
    body->SetDelay(1000);
    body->setPosition(pos);
    body->SetAction(GetPlayerCurrentAction(row, tableName).c_str(), false, false);
    body->setScaleX(facing);
    return body;
}

BoneSprite* PLAYER::makeWeapon(const std::string& tableName, const std::string& atlasName, int row, int weapon,
                               const zge::Vec2& pos, float facing) const
{
    const int h = heroOfTable(tableName);
    std::string base = GetWuqiModeName(h, row, playerWeaponStage(weapon), tableName);
    // No name for this row means the row has no separate weapon figure, so null is returned
    // without logging; a name whose figure can't be made is logged.
    if (base.empty())
        return nullptr;
    BoneSprite* sprite = BoneSprite::CreateSpriteSpine(spinePath(base, ".json").c_str(),
                                                       spinePath(atlasName, ".atlas").c_str(),
                                                       static_cast<float>(getPlayerWeaponContentWidth(h, weapon)),
                                                       static_cast<float>(getPlayerWeaponContentHeight(h, weapon)));
    if (!sprite) {
        zge::logError("PLAYER: no weapon figure %s", base.c_str());
        return nullptr;
    }
    sprite->SetDelay(1000);
    sprite->setPosition(pos);
    sprite->SetAction(GetWuqiModeAction(row, tableName).c_str(), false, false);
    sprite->setScaleX(facing);
    return sprite;
}

BoneSprite* PLAYER::makeArm(const std::string& tableName, const std::string& atlasName, int row, const zge::Vec2& pos,
                            float facing) const
{
    std::string base = getPlayerSpineArmName(row, tableName);
    if (base.empty())
        return nullptr;
    // The arm gets a zero content size; the hit tests use only the body and the weapon.
    BoneSprite* arm = BoneSprite::CreateSpriteSpine(spinePath(base, ".json").c_str(),
                                                    spinePath(atlasName, ".atlas").c_str(), 0, 0);
    if (!arm) {
        zge::logError("PLAYER: no arm figure %s", base.c_str());
        return nullptr;
    }
    arm->SetDelay(1000);
    arm->setPosition(pos);
    arm->SetAction(getPlayerSpineArmAction(row, tableName).c_str(), false, false);
    arm->setScaleX(facing);
    return arm;
}

// roleId is not set here, so the caller sets it to fit tableName first. Only the old shadow is
// taken off its parent; earlier figures lose their handles but stay attached unless removeSprites
// has run.
void PLAYER::init_player(zge::Node* parent, const std::string& tableName, const std::string& atlasName, int row,
                         int weapon, const zge::Vec2& position, float facing)
{
    m_hitLock = false;
    m_dead = false;
    weaponId = weapon;
    // The range test relies on the ids from USER_MODE_BABY_DOLL to USER_MODE_CAMMY being
    // consecutive. For these heroes a pistol puts the body at z 103, above the weapon and the arm.
    const bool pistolHero = weapon == USER_ID_PISTOL && roleId >= USER_MODE_BABY_DOLL && roleId <= USER_MODE_CAMMY;
    m_body.reset(makeBody(tableName, atlasName, row, position, facing));
    if (m_body && parent)
        parent->addChild(m_body.get(), pistolHero ? 103 : 101);
    // A copy taken at build time; later changes to playerMaxLife do not reach it.
    maxLife = playerMaxLife;
    m_weapon.reset();
    // Row 0 is drawn without a weapon. The handle was emptied just above, so m_weapon is then null
    // and isAttackEnemySuccessful reports no hit.
    if (row != 0) {
        m_weapon.reset(makeWeapon(tableName, atlasName, row, weapon, position, facing));
        if (m_weapon && parent)
            parent->addChild(m_weapon.get(), weapon == USER_ID_PISTOL && (roleId == USER_MODE_ALTUVE || roleId == USER_MODE_CAMMY) ? 102 : 101);
    }
    m_arm.reset(makeArm(tableName, atlasName, row, position, facing));
    if (m_arm && parent)
        parent->addChild(m_arm.get(), 101);
    // Loaded for this row only. changeActionRow does not reload them, so they hold until the next
    // build or weapon switch.
    weaponOffsetX = getPlayerWeaponOffsetX(roleId, weaponId, row);
    weaponOffsetY = getPlayerWeaponOffsetY(roleId, weaponId, row);
    zge::logDebug(" offsetx = %d,offsetY = %d,", weaponOffsetX, weaponOffsetY);
    if (m_shadow && m_shadow->getParent())
        m_shadow->removeFromParent();
    m_shadow.reset(zge::Sprite::createWithSpriteFrameName("shadow01.png"));
    if (m_shadow) {
        m_shadow->setPosition(position);
        if (parent)
            parent->addChild(m_shadow.get(), 101);
    }
}

void PLAYER::player_change_weapon(int h, int w, zge::Node* layer, bool moveKeyHeld)
{
    // Has to come first: place and facing are read from the current body, which is replaced
    // further down.
    cachePlayerLastData();
    const std::string tableName = tableOf(h, w);
    const std::string atlasName = RoleTableAtlasName[clampHeroIndex(h)];
    const int row = _playerDataLast.actionState;
    weaponOffsetX = getPlayerWeaponOffsetX(h, w, row);
    weaponOffsetY = getPlayerWeaponOffsetY(h, w, row);
    const zge::Vec2 pos(_playerDataLast.x, _playerDataLast.y);
    const float facing = _playerDataLast.facing;
    // Set before the figures are built, because makeBody reads weaponId for its size.
    roleId = h;
    weaponId = w;
    const bool pistolHero = w == USER_ID_PISTOL && h >= USER_MODE_BABY_DOLL && h <= USER_MODE_CAMMY;
    zge::RefPtr<BoneSprite> nextBody(makeBody(tableName, atlasName, row, pos, facing));
    // The row selects which weapon model and arm are loaded; the action they end up playing is
    // overridden below.
    zge::RefPtr<BoneSprite> nextWeapon(row != 0 ? makeWeapon(tableName, atlasName, row, w, pos, facing) : nullptr);
    zge::RefPtr<BoneSprite> nextArm(makeArm(tableName, atlasName, row, pos, facing));
    if (layer) {
        if (nextBody)
            layer->addChild(nextBody.get(), pistolHero ? 103 : 101);
        if (nextWeapon)
            layer->addChild(nextWeapon.get(), pistolHero ? 102 : 101);
        if (nextArm)
            layer->addChild(nextArm.get(), 101);
    }
    m_hitLock = false;
    // The new figures are already on the layer at this point. After the swap the local handles
    // keep the old ones alive until they have been detached. The shadow is not rebuilt, as the
    // hero has not moved.
    std::swap(m_body, nextBody);
    std::swap(m_weapon, nextWeapon);
    std::swap(m_arm, nextArm);
    // Sent straight to the figures and not through setAction, so m_dead and actionState stay as
    // they were.
    const char* action = moveKeyHeld ? "move" : "standby";
    for (BoneSprite* s : {m_body.get(), m_weapon.get(), m_arm.get()})
        if (s)
            s->SetAction(action, false, false);
    // The previous figures now sit in the "next" handles.
    for (BoneSprite* s : {nextBody.get(), nextWeapon.get(), nextArm.get()})
        if (s && s->getParent())
            s->removeFromParentAndCleanup(true);
}

void PLAYER::setAction(const std::string& name)
{
    for (BoneSprite* s : {m_body.get(), m_weapon.get(), m_arm.get()})
        if (s)
            s->SetAction(name.c_str(), false, false);
    // Any other action clears the flag, even one set through setPlayerIsDead.
    m_dead = name == "dead";
}

std::string PLAYER::getAction() const { return m_body ? m_body->GetActionName() : std::string(); }

void PLAYER::changeActionRow(int row)
{
    // The row is kept so that a weapon switch can rebuild the figures from it. The body's action
    // name is then played on the weapon and the arm as well, which keeps the three in step.
    actionState = row;
    setAction(GetPlayerCurrentAction(row, currentTableName()));
}

// Facing is stored as the x scale, 1 for right and -1 for left, and getDirect reads it back from
// the body. Any other scale on the body would come back as a facing that matches neither direction
// in the attack tests.
void PLAYER::setDirect(float facing)
{
    for (BoneSprite* s : {m_body.get(), m_weapon.get(), m_arm.get()})
        if (s)
            s->setScaleX(facing);
}

float PLAYER::getDirect() const { return m_body ? m_body->getScaleX() : 1.f; }

// Moves the shadow too, so the figures and their shadow keep one common x; y is left alone.
void PLAYER::setPositionX(float x)
{
    for (BoneSprite* s : {m_body.get(), m_weapon.get(), m_arm.get()})
        if (s)
            s->setPositionX(x);
    if (m_shadow)
        m_shadow->setPositionX(x);
}

float PLAYER::getPositionX() const { return m_body ? m_body->getPositionX() : 0.f; }
float PLAYER::getPositionY() const { return m_body ? m_body->getPositionY() : 0.f; }

void PLAYER::cachePlayerLastData()
{
    // Without a body these getters give x 0, y 0 and facing 1.
    _playerDataLast.x = getPositionX();
    _playerDataLast.y = getPositionY();
    _playerDataLast.facing = getDirect();
    _playerDataLast.actionState = actionState;
}

void PLAYER::removeSprites()
{
    for (BoneSprite* s : {m_body.get(), m_weapon.get(), m_arm.get()})
        if (s && s->getParent())
            s->removeFromParentAndCleanup(true);
    if (m_shadow && m_shadow->getParent())
        m_shadow->removeFromParent();
    // Handles are dropped only after detaching, since the parent may hold the last other reference
    // to a figure.
    clearSpriteHandles();
}

void PLAYER::clearSpriteHandles()
{
    m_body.reset();
    m_weapon.reset();
    m_arm.reset();
    m_shadow.reset();
}

// ---- collision tests -------------------------------------------------------------------------------------

namespace {

// The node's position is taken as the lower left corner, not the centre. Positions are relative to
// the parent, so the parent does the conversion; a node without one is taken to be in world space
// already. The size is used unscaled.
zge::Rect worldRect(const zge::Node* node, const zge::Size& size)
{
    zge::Vec2 origin = node->getPosition();
    if (node->getParent())
        origin = node->getParent()->convertToWorldSpace(origin);
    return zge::Rect(origin, size);
}

} // namespace

zge::Rect PLAYER::bodyWorldRect() const
{
    if (!m_body)
        return zge::Rect();
    return worldRect(m_body.get(), m_body->bone_getContentSize());
}

bool PLAYER::isCollisonWithItem(zge::Node* item, const zge::Size& itemSize) const
{
    if (!item || !m_body)
        return false;
    return worldRect(item, itemSize).intersectsRect(bodyWorldRect());
}

bool PLAYER::isCollisonWithHostage(BoneSprite* hostage) const
{
    if (!hostage || !m_body)
        return false;
    return worldRect(hostage, hostage->bone_getContentSize()).intersectsRect(bodyWorldRect());
}

bool PLAYER::isCollisionWithZombieBarrier(const Person* enemy) const
{
    // Enemies with an id below 1000 do not count as barriers and never collide here.
    if (!enemy || !m_body || enemy->personZombieId() < 1000)
        return false;
    zge::Rect box = enemy->personHitBox();
    if (enemy->getParent())
        box.origin = enemy->getParent()->convertToWorldSpace(box.origin);
    return box.intersectsRect(bodyWorldRect());
}

bool PLAYER::isAttackEnemySuccessful(int weaponKind, BoneSprite* enemySprite, float facing, float mapOffsetX) const
{
    // Every weapon kind measures from the weapon figure, so without one nothing can be hit.
    if (!enemySprite || !m_weapon)
        return false;
    switch (weaponKind) {
    case USER_ID_SWORD:
    case USER_ID_STICK:
    case USER_ID_BOXING: {
        zge::Size es = enemySprite->bone_getContentSize();
        // Here the enemy's x is its middle: at x 300 with width 80 the box spans 260 to 340.
        zge::Rect enemy(enemySprite->getPositionX() - es.width / 2, enemySprite->getPositionY(), es.width, es.height);
        if (enemySprite->getParent())
            enemy.origin = enemySprite->getParent()->convertToWorldSpace(enemy.origin);
        zge::Size ws = m_weapon->bone_getContentSize();
        // The reach is mirrored around the weapon's x. With x 200, offset 20 and width 100 it
        // covers 220 to 320 when facing 1, and 80 to 180 otherwise.
        float x = facing == 1 ? m_weapon->getPositionX() + weaponOffsetX
                              : m_weapon->getPositionX() - weaponOffsetX - ws.width;
        zge::Rect hero(x, m_weapon->getPositionY() + weaponOffsetY, ws.width, ws.height);
        if (m_weapon->getParent())
            hero.origin = m_weapon->getParent()->convertToWorldSpace(hero.origin);
        return enemy.intersectsRect(hero);
    }
    case USER_ID_PISTOL:
    case USER_ID_MACHINEGUN: {
        // A zombie's figure stands at the origin of its enemy node, which is what walks.
        float ex = enemySprite->getPositionX();
        if (auto* owner = dynamic_cast<Person*>(enemySprite->getParent()))
            ex += owner->getPositionX();
        // mapOffsetX shifts the enemy's x so that it can be compared with the weapon's. Height
        // plays no part for guns.
        float e = ex + mapOffsetX;
        float p = m_weapon->getPositionX();
        // The enemy must be strictly ahead and at most 450 away: from x 200 facing 1, an enemy at
        // 650 is hit, while one at 651 or at 200 itself is not.
        if (facing == 1)
            return e - p > 0 && e - p <= 450;
        if (facing == -1)
            return p - e > 0 && p - e <= 450;
        return false;
    }
    default:
        return false;
    }
}

// Candidates are not checked for being ahead of the hero, so the caller passes only those that
// are. The caller's list is reordered in the process.
zge::Vec2 PLAYER::getRPGBoomPositionShortDistance(std::vector<zge::Vec2>& points, float facing, float offset) const
{
    const size_t n = points.size();
    if (n >= 2) {
        for (size_t i = 0; i < n; ++i)
            for (size_t j = 0; j < n; ++j) {
                // Exchanging over every ordered pair leaves the list ascending for 1, descending for -1.
                bool swap = facing == 1 ? points[j].x > points[i].x : facing == -1 ? points[j].x < points[i].x : false;
                if (swap)
                    std::swap(points[i], points[j]);
            }
    }
    // After the sort the first point is the nearest one ahead: 300, 500 and 400 give 300 when
    // facing 1, and 500 when facing -1. With offset 50 the first case returns x 250.
    if (n >= 1)
        return zge::Vec2(points[0].x - offset, points[0].y);
    if (!m_weapon)
        return zge::Vec2(0, 0);
    const float W = m_weapon->getPositionX();
    const float Ww = m_weapon->bone_getContentSize().width;
    const float Y = m_weapon->getPositionY();
    // With no candidate the rocket goes to a point 400 past the weapon's far edge, 60 above the
    // weapon's y: x 200.7, width 100 and offset 50 give 200 + 100 - 50 + 400 = 650.
    if (facing == 1)
        return zge::Vec2(std::trunc(W) + std::trunc(Ww) - std::trunc(offset) + 400, Y + 60);
    if (facing == -1)
        return zge::Vec2(std::trunc(W - weaponOffsetX - Ww) - weaponOffsetX - std::trunc(offset) - 400, Y + 60);
    return zge::Vec2(0, 0);
}
