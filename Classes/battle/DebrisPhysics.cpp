/*
 * Turns kills, broken barriers and fired rounds into small physics sprites that fly apart. A
 * Box2dHandler, rebuilt for each map by attach, holds the physics world, and the spawning methods
 * return early while there is none. Requests come in through throwDebris and ejectCase, which pass
 * positions and material values to the GameMap. The spawners give each sprite a body and a
 * fixture, add it to a layer, then apply an impulse to the world at the spawn point.
 */
#include "battle/DebrisPhysics.h"

#include "ZombileTools/RandomTools.h"
#include "battle/B2Sprite.h"
#include "battle/Enemy.h"
#include "battle/Box2DUtils.h"
#include "battle/GameMap.h"
#include "battle/GameScene.h"
#include "battle/PLAYER.h"
#include "data/TollGateData.h"

#include "zge/DumpWriter.h"

// clang-format off
const char* const DebrisPhysics::box2dImgTable[4][6] = {
    {"uiNew/meat_001.png", "uiNew/meat_005.png", "uiNew/meat_006.png", "default", "default", "default"},
    {"uiNew/meat_002.png", "uiNew/meat_003.png", "uiNew/meat_004.png", "uiNew/meat_007.png", "default", "default"},
    {"uiNew/meat_001.png", "uiNew/meat_004.png", "uiNew/meat_005.png", "uiNew/meat_006.png", "uiNew/meat_010.png", "default"},
    {"uiNew/meat_001.png", "uiNew/meat_004.png", "uiNew/meat_005.png", "uiNew/meat_008.png", "uiNew/meat_009.png", "uiNew/meat_010.png"},
};
const char* const DebrisPhysics::box2dBarrierImgTable[2][5] = {
    {"uiNew/po1.png", "uiNew/po2.png", "uiNew/po3.png", "uiNew/po6.png", "uiNew/default"},
    {"uiNew/po1.png", "uiNew/po3.png", "uiNew/po4.png", "uiNew/po5.png", "uiNew/po6.png"},
};
// clang-format on

namespace {

constexpr int kDebrisZ = 28;
// Tags restart from this base on every burst, so pieces from different bursts share tags and a tag
// does not identify one piece.
constexpr int kFirstDebrisTag = 10000;

// Returns null when the image cannot be loaded, and callers then skip that piece. The sprite comes
// back with its body and fixture but without a parent, so the caller must add it to a layer.
B2Sprite* piece(Box2dHandler* h, const char* image, float x, float y, float d, float f, float r, bool box)
{
    B2Sprite* s = B2Sprite::create(image);
    if (!s)
        return nullptr;
    s->setPosition(x, y);
    s->setIsShell(false);
    h->addBodyForSprite(s);
    h->addFixtureForSprite(s, d, f, r, box);
    return s;
}

} // namespace

void DebrisPhysics::attach(GameMap* map)
{
    zge::Node* objects = map->worldLayer();
    // The old handler leaves its parent before the reset, so the node tree does not keep the
    // previous map's handler beside the new one.
    if (m_handler && m_handler->getParent())
        m_handler->removeFromParent();
    m_handler.reset(Box2dHandler::create());
    if (!m_handler || !objects)
        return;
    m_handler->registerlayerBund(objects, map->getFrontLayer(), mapIndex);
    objects->addChild(m_handler.get());
}

void DebrisPhysics::shiftBodies(float dx)
{
    if (m_handler)
        m_handler->updateBox2dPosition(dx);
}

void DebrisPhysics::ejectCase(GameScene* scene, float facing)
{
    if (!scene || !scene->gameMap || !mqd_player)
        return;
    // The case starts 30 units behind the hero, and subtracting the map offset turns his x into a
    // map position. With x 400, facing 1 and offset -200 it starts at 400 - 30 + 200 = 570.
    GameMap* map = scene->gameMap;
    map->load_weapon_attackBox2dBulletShell(mqd_player->getPositionX() - 30 * facing - map->getMapOffsetX(),
                                            mqd_player->getPositionY() + 110, static_cast<int>(facing), 0.32f);
}

void DebrisPhysics::throwDebris(GameScene* scene, Person* enemy, const zge::Vec2& from, bool barrier)
{
    auto* e = dynamic_cast<Enemy*>(enemy);
    if (!scene || !scene->gameMap || !e)
        return;
    const float d = e->gethitBox2dDensityValue(), f = e->gethitBox2dFrictionValue();
    const float r = e->gethitBox2dRestitutionValue(), s = e->gethitBox2dAmplusValue();
    if (barrier)
        scene->gameMap->load_enemyBarrier_hitBox2dEffect(from.x, from.y, 0, d, f, r, s);
    else
        scene->gameMap->load_enemy_hitBox2dEffect(from.x, from.y, 0, d, f, r, s);
}

void DebrisPhysics::enemyGore(GameMap*, float x, float y, float density, float friction, float restitution,
                              float strength)
{
    Box2dHandler* h = m_handler.get();
    if (!h || !h->getObjectLayer())
        return;
    const int count = RandomInt(3, 6); // 3, 4 or 5
    // The count also picks the table row: 4 pieces use row 1, whose first four entries are real
    // images. Only the second piece passes false for the box fixture.
    for (int k = 0; k < count; ++k)
        if (B2Sprite* s = piece(h, box2dImgTable[count - 3][k], x, y, density, friction, restitution, k != 1))
            h->getObjectLayer()->addChild(s, kDebrisZ, kFirstDebrisTag + k);
    Box2DUtils::PhysExplosion(h->getWorld(), b2Vec2(x / PTM_RATIO, y / PTM_RATIO), 10, strength);
}

void DebrisPhysics::barrierFragments(GameMap*, float x, float y, float density, float friction, float restitution,
                                     float strength)
{
    Box2dHandler* h = m_handler.get();
    if (!h || !h->getObjectLayer())
        return;
    for (int k = 0; k < 4; ++k)
        if (B2Sprite* s = piece(h, box2dBarrierImgTable[1][k], x, y, density, friction, restitution, k != 1))
            h->getObjectLayer()->addChild(s, kDebrisZ, kFirstDebrisTag + k);
    // Positions are in pixels while Box2D works in its own units, hence the division by PTM_RATIO.
    Box2DUtils::PhysExplosion(h->getWorld(), b2Vec2(x / PTM_RATIO, y / PTM_RATIO), 10, strength);
}

void DebrisPhysics::shellCase(GameMap* map, float x, float y, int direction, float strength)
{
    Box2dHandler* h = m_handler.get();
    // On map index 0 the case goes into the front layer, on other maps directly under the map
    // node.
    zge::Node* parent = mapIndex == 0 ? map->getFrontLayer() : static_cast<zge::Node*>(map);
    if (!h || !parent)
        return;
    B2Sprite* s = B2Sprite::create("uiNew/shell_case.png");
    if (!s)
        return;
    s->setPosition(x, y);
    s->setIsShell(true);
    h->addBodyForSprite(s);
    h->addFixtureForSprite(s, 8, 0.2f, 0.2f, true);
    parent->addChild(s, 10, kFirstDebrisTag);
    Box2DUtils::PhysBulletShellExplosion(h->getWorld(), b2Vec2(x / PTM_RATIO, y / PTM_RATIO), 15, strength, direction);
}

void DebrisPhysics::writeState(zge::DumpWriter& w) const
{
    w.field("debrisCount", m_handler ? m_handler->debrisCount() : 0);
    w.field("shellCount", m_handler ? m_handler->shellCount() : 0);
    w.field("gravityY", m_handler ? static_cast<double>(m_handler->getWorld()->GetGravity().y) : 0.0);
}
