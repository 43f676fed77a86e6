/*
 * Tests enemy blasts against the hero and gathers the sprites of everything in flight for the
 * battle-wide pause. Both jobs read the map's projectile arrays and pick out the classes they know
 * by dynamic_cast. A hit lowers the hero's life, refreshes the display, breaks his combo and, at
 * no life left, starts his death.
 */
#include "battle/ProjectileSystem.h"

#include "battle/Bullet.h"
#include "battle/CombatRules.h"
#include "battle/EnemyAttackSystem.h"
#include "battle/EnemyBullet.h"
#include "battle/GameMap.h"
#include "battle/GameScene.h"
#include "battle/PLAYER.h"
#include "battle/SwordLight.h"
#include "battle/TyantBoxingEffect.h"

#include <cmath>
#include <vector>

// Appends to `out` without clearing it. Nodes of other classes are skipped, and without a battle
// nothing is added.
void ProjectileSystem::listAnimatedSprites(std::vector<BoneSprite*>& out)
{
    GameMap* map = gameScene ? gameScene->gameMap : nullptr;
    if (!map)
        return;
    for (size_t i = 0; i < map->bulletArray.size(); ++i) {
        zge::Node* n = map->bulletArray[i];
        if (auto* b = dynamic_cast<Bullet*>(n))
            out.push_back(b->getBulletSprite());
        else if (auto* w = dynamic_cast<SwordLight*>(n))
            out.push_back(w->getCurrentSwordLightSprite());
        else if (auto* t = dynamic_cast<TyantBoxingEffect*>(n))
            out.push_back(t->getSprite());
    }
    for (size_t i = 0; i < map->enemyBulletArray.size(); ++i)
        if (auto* b = dynamic_cast<EnemyBullet*>(map->enemyBulletArray[i]))
            out.push_back(b->getCurrentEnemyBulletSprite());
}

void ProjectileSystem::handleEnemyBulletCollison(GameScene* s)
{
    GameMap* map = s->gameMap;
    if (!map || !mqd_player || map->heroDownFlag || map->enemyBulletArray.empty())
        return;
    zge::Node* target = EnemyAttackSystem::target(s);
    BoneSprite* body = mqd_player->getCurrentPlayerSprite();
    if (!target || !body)
        return;
    // A skeletal figure reports its size through its own call, which replaces the node's content
    // size.
    zge::Size ts = target->getContentSize();
    if (auto* figure = dynamic_cast<BoneSprite*>(target))
        ts = figure->bone_getContentSize();
    zge::Rect targetRect(target->getPositionX(), target->getPositionY(), ts.width, ts.height);
    if (body->getParent())
        targetRect.origin = body->getParent()->convertToWorldSpace(targetRect.origin);
    // Works on a copy that holds references, because the array can lose entries inside the loop.
    std::vector<zge::RefPtr<zge::Node>> blasts;
    for (size_t i = 0; i < map->enemyBulletArray.size(); ++i)
        blasts.emplace_back(map->enemyBulletArray[i]);
    for (const zge::RefPtr<zge::Node>& n : blasts) {
        auto* b = dynamic_cast<EnemyBullet*>(n.get());
        if (!b)
            continue;
        BoneSprite* sprite = b->getCurrentEnemyBulletSprite();
        const float w = b->getEnemyBulletContentWidth(), h = b->getEnemyBulletContentHeight();
        // The box starts 120 beyond the position on one side or ends 120 before it on the other.
        // With a position of 500 and a width of 80 it spans 620 to 700 for direction -1, else 300
        // to 380.
        const float x = b->getdirectValue() == -1 ? b->getEnemyBulletPosX() + 120 : b->getEnemyBulletPosX() - 120 - w;
        zge::Rect area(x, b->getEnemyBulletPosY(), w, h);
        // Both boxes are compared in world space. Only the corner is converted; width and height
        // are used as they are.
        if (sprite && sprite->getParent())
            area.origin = sprite->getParent()->convertToWorldSpace(area.origin);
        // Only animation indices 0, 20, 40 and so on can hurt, which spaces out the hits of one
        // blast.
        if (sprite && !b->getIsLifeEnd() && sprite->GetSequenceIndex() % 20 == 0 && area.intersectsRect(targetRect) &&
            !s->heroFallen() && !s->levelWonPending()) {
            mqd_player->playerMaxLife =
                heroLifeAfterHit(mqd_player->playerMaxLife, heroBlastDamage(b->getHurtValue(), heroTotalDefence()));
            s->systems().overlays->bloodSplash(s);
            s->systems().hud->lifeBarRefresh(s);
            mqd_player->comboNum = 0;
            if (mqd_player->playerMaxLife < 1)
                heroDeathStep(s, false);
        }
        // An ended blast is erased and the loop stops, so at most one goes per call and the rest
        // wait for the next.
        if (b->getIsLifeEnd()) {
            map->enemyBulletArray.eraseObject(b);
            b->removeFromParentAndCleanup(true);
            break;
        }
    }
}
