/*
 * Shows the explosion of a rocket or a grenade and tells the combat code where it is and how big
 * it is. Creation picks the skeleton and animation from the kind, the current hero, the grenade's
 * upgrade level and whether the skill is running. A timer then watches the animation and hides the
 * figure on its last frame, while the node itself stays until other code removes it. The position
 * and size getters read the figure, so they give 0 when it could not be loaded.
 */
#include "battle/Bullet.h"

#include "battle/CombatRules.h"
#include "battle/GameMap.h"
#include "battle/GameScene.h"
#include "data/GameDataTables.h"
#include "present/BoneSprite.h"
#include "saves/GameData.h"
#include "ZombileTools/GameIds.h"

#include "zge/Log.h"

namespace {

const char* const kEndTimer = "Bullet_end";
// Shared by all rockets, so the alternation carries on from one Bullet to the next until
// resetRocketTurn.
bool g_nextRocketIsSecond = false;

// Level 9 has no suffix, 10 to 19 give "_lv2", and 20 upward give "_lv3".
std::string grenadeStage(int level) { return level < 10 ? "" : level < 20 ? "_lv2" : "_lv3"; }

const char* grenadeHeroName(int hero)
{
    switch (hero) {
    case USER_MODE_CAMMY: return "cammy";
    case USER_MODE_TYANT: return "tyant";
    case USER_MODE_RAMBO: return "rambo";
    default: return "lion";
    }
}

} // namespace

std::string grenadeExplosionSkeleton(int hero, int level)
{
    // USER_MODE_CAMMY at level 12 gives spineAnimate/cammy_generade_boom_lv2.json.
    return std::string("spineAnimate/") + grenadeHeroName(hero) + "_generade_boom" + grenadeStage(level) + ".json";
}

void Bullet::resetRocketTurn() { g_nextRocketIsSecond = false; }

Bullet* Bullet::create(const zge::Vec2& position, int kind, float facing)
{
    auto* b = new Bullet();
    if (b->initBullet(position, kind, facing)) {
        // The creation reference goes to the autorelease pool, so the caller must add the node to
        // a parent or a list to keep it.
        b->autorelease();
        return b;
    }
    b->release();
    return nullptr;
}

bool Bullet::initBullet(const zge::Vec2& position, int kind, float facing)
{
    if (!zge::Node::init())
        return false;
    m_kind = kind;
    m_facing = facing;
    if (kind == USER_ID_RPG) {
        m_sprite =
            BoneSprite::CreateSpriteSpine("spineAnimate/rpg_boom_01.json", "spineAnimate/rpg_boom_01.atlas", 200, 200);
        if (m_sprite) {
            m_sprite->setPosition(position.x, position.y + 50);
            m_sprite->SetAction(g_nextRocketIsSecond ? "boom_01" : "boom", false, false);
        }
        // The turn passes on even when the figure failed to load.
        g_nextRocketIsSecond = !g_nextRocketIsSecond;
    } else if (kind == USER_ID_GRENADE) {
        const int hero = clampHeroIndex(gameHistoryData.currentHero);
        const int level = gameHistoryData.weaponData[USER_ID_GRENADE].currentWeaponUpdateLevel;
        const bool skill = gameScene && gameScene->gameMap && gameScene->gameMap->skillRunning;
        const std::string skeleton = grenadeExplosionSkeleton(hero, level);
        const std::string atlas = std::string("spineAnimate/") +
                                  (hero == USER_MODE_CAMMY   ? "cammy"
                                   : hero == USER_MODE_TYANT ? "tyant"
                                   : hero == USER_MODE_RAMBO ? "rambo"
                                                             : "lion") +
                                  ".atlas";
        float w = 150, h = 150;
        if (hero == USER_MODE_CAMMY) {
            w = skill ? 400 : 200;
            h = skill ? 200 : 100;
        }
        m_sprite = BoneSprite::CreateSpriteSpine(skeleton.c_str(), atlas.c_str(), w, h);
        if (m_sprite) {
            m_sprite->setPosition(position);
            m_sprite->SetAction(hero == USER_MODE_CAMMY && skill ? "skill" : "attack", false, false);
            // Mirrors the figure for a throw to the left; a facing other than 1 or -1 leaves the
            // scale alone.
            if (facing == 1.f || facing == -1.f)
                m_sprite->setScaleX(facing);
        }
    } else {
        zge::logError("bullet: kind %d is neither a rocket nor a grenade", kind);
        return false;
    }
    if (!m_sprite) {
        // The area still counts from where it would have been; nothing shows.
        zge::logError("bullet: no explosion figure for kind %d", kind);
        // The node is returned with a null figure and without the timer, which is why endCheck can
        // use m_sprite untested.
        return true;
    }
    m_sprite->SetDelay(1000);
    addChild(m_sprite);
    schedule([this](float dt) { endCheck(dt); }, kEndTimer);
    return true;
}

void Bullet::endCheck(float)
{
    // Frames count from 0, so a ten-frame animation ends at index 9.
    if (m_sprite->GetSequenceIndex() < m_sprite->getzongzhen() - 1)
        return;
    m_sprite->setVisible(false);
    unschedule(kEndTimer);
}

void Bullet::setBulletPosX(float x)
{
    if (m_sprite)
        m_sprite->setPositionX(x);
}

void Bullet::setBulletPosY(float y)
{
    if (m_sprite)
        m_sprite->setPositionY(y);
}

float Bullet::getBulletPosX() const
{
    if (!m_sprite)
        return 0;
    // For a grenade this is not what setBulletPosX stored: a figure at 300 reads 530 facing right
    // and -80 facing left.
    return m_kind == USER_ID_GRENADE ? grenadeExplosionX(m_sprite->getPositionX(), m_facing) : m_sprite->getPositionX();
}

float Bullet::getBulletPosY() const { return m_sprite ? m_sprite->getPositionY() : 0.f; }
float Bullet::getBulletContentWidth() const { return m_sprite ? m_sprite->bone_getContentSize().width : 0.f; }
float Bullet::getBulletContentHeight() const { return m_sprite ? m_sprite->bone_getContentSize().height : 0.f; }
