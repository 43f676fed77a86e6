/*
 * Runs one enemy's attack on the hero or escort and the hero's death that can follow. attack takes
 * one enemy: GameSceneZombieAttack starts its swing and lands the blow while the target is in
 * reach, and hanle_enemy_attack sends it walking again when a swing ends out of reach. Damage goes
 * through gameRoleHurtBloodFunc, and a hero without life goes to heroDeathStep. Two pieces of
 * state tie the enemies together: the hit lock on the hero, which lets one owed blow through, and
 * heroDeathRun on the scene, which move clears after a revive.
 */
#include "battle/EnemyAttackSystem.h"

#include "battle/CombatRules.h"
#include "battle/Enemy.h"
#include "battle/EnemyBullet.h"
#include "battle/GameMap.h"
#include "battle/GameScene.h"
#include "battle/PLAYER.h"
#include "data/GameDataTables.h"
#include "data/TollGateData.h"
#include "present/MusicInterface.h"
#include "saves/GameData.h"
#include "ZombileTools/GameIds.h"
#include "ZombileTools/TimeTools.h"

#include "zge/SkeletonAnimation.h"

namespace {

bool escortTask(int task) { return task == TASK_PROTECT_NPC || task == TASK_ESCORT_NPC || task == TASK_DEMOLITION; }

// Frames count from 0, so a 20-frame animation is at its end from index 19 on. A null figure
// counts as not at its end.
bool reachedEnd(BoneSprite* s) { return s && s->GetSequenceIndex() >= s->getzongzhen() - 1; }

} // namespace

BoneSprite* EnemyAttackSystem::target(GameScene* s)
{
    // The escort is aimed at only while the map has an npc with a figure. Otherwise the zombies
    // fall back to the hero, and the result is null when there is none.
    if (escortTask(gateGeneralData.taskType) && s->gameMap && s->gameMap->npc)
        if (BoneSprite* figure = s->systems().npcs->figure(s->gameMap))
            return figure;
    return mqd_player ? mqd_player->getCurrentPlayerSprite() : nullptr;
}

void EnemyAttackSystem::move(GameScene* s, float dt)
{
    // A revived hero may die again, and takes touches again.
    if (s && s->heroDeathRun && mqd_player && mqd_player->playerMaxLife > 0 &&
        mqd_player->actionState != PLAYER_ACTION_DEAD) {
        // Undoes the latch and the touch lock set by heroDeathStep; with the latch still set, a
        // second death would be ignored.
        s->heroDeathRun = false;
        s->setTouchEnabled(true);
    }
    EnemySystem::move(s, dt);
}

void EnemyAttackSystem::attack(GameScene* s, Enemy* e)
{
    // The functions below use the hero and the map without testing them, so this check has to come
    // first.
    if (!mqd_player || !s->gameMap)
        return;
    hanle_enemy_attack(s, e);
    // Asked for every zombie every frame: the key is built once.
    static const std::string gameOver = "GameScene::GameScene_gameOver";
    // The win waits while the hero is down: kills stay counted, so it comes once he is revived.
    if (!s->heroFallen() && s->systems().tasks->enemyCheck(s, e) && !s->gameOverLatched() && !s->isScheduled(gameOver))
        s->scheduleOnce([s](float dt) { s->GameScene_gameOver(dt); }, gameOver, 0.8f);
}

void EnemyAttackSystem::hanle_enemy_attack(GameScene* s, Enemy* e)
{
    // True means the target is in reach and the enemy alive, so the swing is already being handled
    // there.
    if (GameSceneZombieAttack(s, e))
        return;
    const int state = e->getEnemyZombieActionState();
    if (e->getIsDead() || e->getIsHit() || e->getIsTreasureBox() || e->getIsAppearance() || state == 5 || state == 6 ||
        state == 7 || !e->getIsAttack())
        return;
    if (!reachedEnd(e->getCurrentBoneSprite()))
        return;
    // Out of reach at the end of its swing: it walks after the hero again.
    e->setEnemyAction(e->getEnemyZombieID(), e->getEnemyZombieSectionState(), 0);
    // With the attack flag down, the early return above stops this block from restarting the walk
    // on later frames.
    e->setIsAttack(false);
    e->setzombieAttackCollisionIndexFramePlayerOnceValue(false);
}

bool EnemyAttackSystem::GameSceneZombieAttack(GameScene* s, Enemy* e)
{
    GameMap* map = s->gameMap;
    PLAYER* p = mqd_player;
    // The weapon's horizontal scale serves as the facing for the reach test.
    if (!e->isCollosionWithHero(target(s), e->getEnemyWeaponScaleX()) || e->getIsDead())
        return false;
    const int id = e->getEnemyZombieID();
    if (!e->getIsTreasureBox() && !e->getIsAppearance()) {
        // Held from the start of a swing to the end of the animation, so an enemy staying in reach
        // starts one swing and not one per frame.
        if (!e->getzombieAttackPlayerOnceValue()) {
            e->setzombieAttackPlayerOnceValue(true);
            const int section = e->getEnemyZombieSectionState();
            // Successive swings alternate between actions 1 and 12.
            if (e->getzombieAttackChangeValue() == 0) {
                e->setzombieAttackChangeValue(1);
                e->setEnemyAction(id, section, 1);
            } else {
                e->setzombieAttackChangeValue(0);
                e->setEnemyAction(id, section, 12);
            }
            e->setIsAttack(true);
            // One blow is now owed. The lock sits on the hero, not on the zombie: if two zombies
            // are swinging, the first to reach its attack frame uses it up, and the second lands
            // nothing unless another swing has set it again.
            p->setPlayerHitLock(true);
            // The bomb zombie dies as its swing starts and hurts at once, without waiting for the
            // attack frame. Releasing the lock here keeps the frame check below from landing a
            // second blow.
            if (id == ZOMBILE_ID_BOMB) {
                e->setIsDead(true);
                e->removeShadow();
                map->dyingEnemyArray.pushBack(e);
                e->startDeadTime(e->getdeadIntervalValue());
                if (BoneSprite* weapon = e->getCurrentWeaponSprite(); weapon && weapon->spineNode())
                    weapon->spineNode()->setContentSize(zge::Size(200, 200));
                if (!map->heroDownFlag && p->getPlayerHitLock()) {
                    p->setPlayerHitLock(false);
                    gameRoleHurtBloodFunc(s, e);
                    p->comboNum = 0;
                }
            } else if (id == ZOMBILE_ID_DR) {
                // The blast carries the attack value itself, which is why the attack frame below
                // lands no blow for this zombie.
                if (EnemyBullet* blast =
                        EnemyBullet::create(6, e->getPosition(), e->getEnemyScaleX(), e->getZombieAttackValue())) {
                    map->worldLayer()->addChild(blast, 200);
                    map->enemyBulletArray.pushBack(blast);
                }
            }
        }
        BoneSprite* body = e->getCurrentBoneSprite();
        if (body && !reachedEnd(body)) {
            // The same animation frame can be seen on several game frames, so the flag lets it
            // count once per swing.
            if (body->GetSequenceIndex() == e->getenemyAttackCollosionFrameIndexValue() && !map->heroDownFlag &&
                !e->getzombieAttackCollisionIndexFramePlayerOnceValue()) {
                e->setzombieAttackCollisionIndexFramePlayerOnceValue(true);
                if (id != ZOMBILE_ID_DR && p->getPlayerHitLock() && e->getIsAttack()) {
                    p->setPlayerHitLock(false);
                    gameRoleHurtBloodFunc(s, e);
                    p->comboNum = 0;
                }
            }
        } else if (body) {
            // End of the swing: both once-flags open for the next one, and a blow that did not
            // land is no longer owed.
            e->setzombieAttackPlayerOnceValue(false);
            e->setzombieAttackCollisionIndexFramePlayerOnceValue(false);
            p->setPlayerHitLock(false);
        }
    }
    if (map->heroDownFlag)
        return true;
    s->lastAttackTime = millisecondNow();
    // playerMaxLife holds the life the hero has left, since blows are subtracted from it; below 1
    // he is dead.
    if (p->playerMaxLife >= 1)
        return true;
    // Does nothing after the first call of a death, so the pause is set again below.
    heroDeathStep(s, true);
    if (!e->getIsDead() && !e->getIsTreasureBox())
        e->setEnemyAction(id, e->getEnemyZombieSectionState(), 0);
    // Also after a blast's death, which leaves the game running: the battle stops at the first
    // zombie that reaches the fallen hero.
    isGamePause = true;
    return true;
}

void EnemyAttackSystem::gameRoleHurtBloodFunc(GameScene* s, Enemy* e)
{
    PLAYER* p = mqd_player;
    // Nothing more lands on a fallen hero, nor once the level is won: it ends with the decisive kill.
    if (s->heroFallen() || s->levelWonPending())
        return;
    const bool skill = s->gameMap && s->gameMap->skillRunning;
    // A shield saves the life and skips the blood and the bar, but the shake and the hurt sound
    // still follow.
    if (!heroShielded(clampHeroIndex(gameHistoryData.currentHero), skill)) {
        p->playerMaxLife =
            heroLifeAfterHit(p->playerMaxLife, heroBlowDamage(e ? e->getZombieAttackValue() : 0, heroTotalDefence()));
        s->systems().overlays->bloodSplash(s);
        s->systems().hud->lifeBarRefresh(s);
    }
    if (e && e->getEnemyZombieID() == ZOMBILE_ID_BOMB)
        s->GameSceneScreenShake(-4, 3, -4);
    else
        s->GameSceneScreenShake(-1.5f, 3, -1.5f);
    MusicInterface::MusicInterfaceGetInstance()->play_player_hurt_effect();
}

void heroDeathStep(GameScene* s, bool pause)
{
    // Several zombies can find the hero dead in one frame; the first one passes.
    if (s->heroDeathRun || !mqd_player)
        return;
    s->heroDeathRun = true;
    GameMap* map = s->gameMap;
    const int task = gateGeneralData.taskType;
    // On escort levels with a figure present the escort plays the death, and the hero keeps his
    // current action.
    BoneSprite* escort = escortTask(task) && map && map->npc ? s->systems().npcs->figure(map) : nullptr;
    if (escort) {
        escort->SetAction("dead", false, false);
        map->npc->unscheduleAllCallbacks();
    } else if (mqd_player->actionState != PLAYER_ACTION_DEAD) {
        s->changeAction(PLAYER_ACTION_DEAD);
    }
    if ((task == TASK_PROTECT_NPC || task == TASK_SURVIVE_TIME) && map)
        s->systems().tasks->pauseClock(map); // the time left is kept for a revive
    s->setTouchEnabled(false);
    // Held fire has to be ended here, because touches have just been switched off.
    if (continuPressed)
        s->setContinuousFire(false, false);
    s->systems().overlays->pauseSkillShortcut(s);
    MusicInterface::MusicInterfaceGetInstance()->play_player_dead_effect(
        static_cast<_USER_MODE>(clampHeroIndex(mqd_player->roleId)));
    s->schedule([s](float dt) { s->GameScene_player_dead(dt); }, "GameScene::GameScene_player_dead");
    if (pause)
        isGamePause = true;
}
