/*
 * Runs the strike as two timers in turn. fallCheck polls the falling skeleton until its last
 * frame, then starts the clock and hands over to blastStep, which scatters explosions, calls
 * strike at most once and finally takes the node off its parent. strike works on the caller's
 * enemy array and hands each newly killed zombie to missileKill. If the falling skeleton cannot be
 * loaded, initMissile starts the second timer directly.
 */
#include "battle/ItemMissile.h"

#include "battle/CombatSystem.h"
#include "battle/Enemy.h"
#include "battle/explosionEffect.h"
#include "battle/GameScene.h"
#include "present/BoneSprite.h"
#include "ZombileTools/RandomTools.h"
#include "ZombileTools/TimeTools.h"

#include "zge/Director.h"
#include "zge/Log.h"

#include <cmath>
#include <vector>

namespace {
const char* const kFallTimer = "ItemMissile_fall";
const char* const kBlastTimer = "ItemMissile_blast";
} // namespace

ItemMissile* ItemMissile::create(GameScene* scene, zge::RefVector<Person>* enemies, int damage)
{
    auto* m = new ItemMissile();
    if (m->initMissile(scene, enemies, damage)) {
        m->autorelease();
        return m;
    }
    m->release();
    return nullptr;
}

bool ItemMissile::initMissile(GameScene* scene, zge::RefVector<Person>* enemies, int damage)
{
    if (!zge::Node::init())
        return false;
    // Scene and enemy list are kept as plain pointers without a reference, so both must outlive
    // the strike.
    m_scene = scene;
    m_enemies = enemies;
    m_damage = damage;
    const zge::Size win = zge::Director::getInstance()->getWinSize();
    m_sprite = BoneSprite::CreateSpriteSpine("spineAnimate/item_missile.json", "spineAnimate/item_missile.atlas", 0, 0);
    if (m_sprite) {
        m_sprite->SetPosition(win.width / 2, win.height / 2 + 150);
        m_sprite->SetDelay(1000);
        m_sprite->SetAction("item_missile_down", false, false);
        addChild(m_sprite, 100);
        schedule([this](float dt) { fallCheck(dt); }, kFallTimer);
    } else {
        // Without the falling missile the strike still comes.
        zge::logError("item missile: no figure; the blasts start at once");
        m_startTime = millisecondNow();
        schedule([this](float dt) { blastStep(dt); }, kBlastTimer);
    }
    return true;
}

void ItemMissile::fallCheck(float)
{
    if (m_sprite->GetSequenceIndex() < m_sprite->getzongzhen() - 1)
        return;
    // This timer stops before the sprite goes: another tick would read through the null m_sprite.
    unschedule(kFallTimer);
    m_sprite->removeFromParentAndCleanup(true);
    m_sprite = nullptr;
    m_startTime = millisecondNow();
    schedule([this](float dt) { blastStep(dt); }, kBlastTimer);
}

void ItemMissile::blastStep(float)
{
    m_nowTime = millisecondNow();
    const int32_t t = elapsedMs(m_nowTime, m_startTime);
    if (t >= 1100) {
        unschedule(kBlastTimer);
        // Holds the node until the return, since its parent may own the last other reference.
        zge::RefPtr<ItemMissile> keep(this);
        removeFromParentAndCleanup(true);
        return;
    }
    // The elapsed time decides, not a tick count: a tick at 200 ms makes a blast, one at 203 ms
    // does not.
    if (t <= 599 && t % 4 == 0) {
        const zge::Size win = zge::Director::getInstance()->getWinSize();
        // At least 1, or the modulo below would divide by zero. A 960 by 640 window gives spans of
        // 910 and 420, so x runs from 50 to 959 and y from 80 to 499.
        const int spanX = std::max(1, static_cast<int>(win.width) - 50);
        const int spanY = std::max(1, static_cast<int>(std::trunc(win.height)) / 2 + 100);
        const float x = 50.f + static_cast<float>(QD_lrand() % spanX);
        const float y = 80.f + static_cast<float>(QD_lrand() % spanY);
        if (explosionEffect* blast = explosionEffect::create(this, "spineAnimate/rpg_boom_01.json",
                                                             "spineAnimate/rpg_boom_01.atlas", "boom", x, y, 0, 200))
            addChild(blast, 200);
    }
    if (t > 499 && !m_damageDone) {
        m_damageDone = true;
        strike();
    }
}

void ItemMissile::strike()
{
    if (!m_enemies)
        return;
    // The loop runs over a copy that holds references, because a kill may change the array or
    // release a zombie midway.
    std::vector<zge::RefPtr<Person>> targets;
    for (size_t i = 0; i < m_enemies->size(); ++i)
        targets.emplace_back((*m_enemies)[i]);
    for (const zge::RefPtr<Person>& p : targets) {
        auto* e = dynamic_cast<Enemy*>(p.get());
        if (!e || e->getIsTreasureBox())
            continue;
        // The fraction is cut toward zero, so a remainder of 0.6 becomes 0 and counts as a kill.
        e->setEnemyLifeMax(static_cast<int>(std::trunc(e->getEnemyLifeMax() - static_cast<float>(m_damage))));
        if (e->getEnemyLifeMax() <= 0 && !e->getIsDead())
            missileKill(m_scene, e);
    }
}
