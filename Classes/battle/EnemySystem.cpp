/*
 * Builds the boxes and barriers the map asks for, and steps the map's enemies once per call. A
 * step walks each enemy unless the game is paused, then passes it to the attack hook, which
 * subclasses can override. Without a scene or map the step does nothing.
 */
#include "battle/EnemySystem.h"

#include "battle/Enemy.h"
#include "battle/EnemyGenerator.h"
#include "battle/GameMap.h"
#include "battle/GameScene.h"
#include "data/EnemyData.h"
#include "state/BattleState.h"

#include "zge/Ref.h"

#include <vector>

Person* EnemySystem::makeMapEnemy(GameMap*, const MapEnemyRequest& r)
{
    Enemy* e = Enemy::create(r.zombieId, r.speed, r.attackScope, r.life, r.attack, r.defence, r.aiType, r.skill,
                             r.action, r.position, r.facing, r.waveEnemy, r.boxEnemy, r.dropTableId, r.attackFrame);
    if (!e)
        return nullptr;
    // A barrier takes its remaining values from the shared barrier record, so the request's
    // deadIntervalMs is used for other enemies only.
    if (r.barrier)
        applyEnemyRecord(e, enemyBatterierAttr);
    else
        e->setdeadIntervalValue(r.deadIntervalMs);
    e->setIsTreasureBoxDestroy(false);
    return e;
}

void EnemySystem::move(GameScene* scene, float dt)
{
    GameMap* map = scene ? scene->gameMap : nullptr;
    if (!map)
        return;
    // A step may remove enemies from the array; walk a copy that keeps them alive meanwhile.
    std::vector<zge::RefPtr<Person>> enemies;
    for (size_t i = 0; i < map->enemyArray.size(); ++i)
        enemies.emplace_back(map->enemyArray[i]);
    const float offset = map->getMapOffsetX();
    for (const zge::RefPtr<Person>& p : enemies) {
        Enemy* e = p ? p->asEnemy() : nullptr;
        if (!e)
            continue;
        // The pause holds back only the walk and the heal; attack and the z-order reset below
        // still run, so overrides get called while paused.
        if (!isGamePause) {
            e->enemyMove(offset, dt);
            if (map->nurseHealFlag)
                e->setEnemyLifeMax(e->getOriginZombieLife());
        }
        attack(scene, e);
        // Once out of the ground, a zombie stands in front of the scenery again.
        if (!e->getIsTreasureBox() && !e->getIsAppearance() && e->getZOrder() != 0)
            e->setZOrder(0);
    }
}
