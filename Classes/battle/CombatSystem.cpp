/*
 * Turns the hero's attacks into damage, reactions, deaths and drops among the zombies. A press
 * enters through attackEnemyNearest, which brings the target to the front of enemyArray or arms a
 * shot. After that playerAttacks compares the running animation with the weapon's collision frames
 * and either strikes at once or launches a projectile that strikes later. Direct hits, blasts,
 * beams and sword waves meet in applyHit. The calls are tied together by flags on the scene, such
 * as attackKeyDown, projectileFired, comboBusy and the hit-started mark, so their order within a
 * frame matters.
 */
#include "battle/CombatSystem.h"

#include "battle/Bullet.h"
#include "battle/CombatRules.h"
#include "battle/Enemy.h"
#include "battle/GameMap.h"
#include "battle/GameScene.h"
#include "battle/LaserBullet.h"
#include "battle/PLAYER.h"
#include "battle/SwordLight.h"
#include "battle/TyantBoxingEffect.h"
#include "data/HeroWeaponData.h"
#include "data/TollGateData.h"
#include "present/MusicInterface.h"
#include "ZombileTools/GameIds.h"
#include "ZombileTools/RandomTools.h"
#include "ZombileTools/TimeTools.h"

#include "zge/Director.h"

#include <cmath>
#include <vector>

namespace {

const char* const kRemovalKey = "GameScene::GameScene_interval_RPGBoomDestroy";

bool skillOn(const GameScene* s) { return s->gameMap && s->gameMap->skillRunning; }

MusicInterface* sound() { return MusicInterface::MusicInterfaceGetInstance(); }

std::vector<zge::RefPtr<Person>> enemiesNow(GameMap* map)
{
    // A hit may take an enemy off the list; walk a copy that keeps them alive meanwhile.
    std::vector<zge::RefPtr<Person>> out;
    for (size_t i = 0; i < map->enemyArray.size(); ++i)
        out.emplace_back(map->enemyArray[i]);
    return out;
}

BoneSprite* heroBody() { return mqd_player ? mqd_player->getCurrentPlayerSprite() : nullptr; }

bool isMelee(int w) { return w == USER_ID_SWORD || w == USER_ID_STICK || w == USER_ID_BOXING; }

bool isDirectWeapon(int w)
{
    return w == USER_ID_PISTOL || w == USER_ID_MACHINEGUN || w == USER_ID_SWORD || w == USER_ID_STICK ||
           w == USER_ID_BOXING;
}

bool isRangedWeapon(int w) { return w == USER_ID_GRENADE || w == USER_ID_LASER || w == USER_ID_RPG; }

/// 1, 2 or 3 for the stages of an attack chain, 0 for any other action.
int chainStage(const std::string& action)
{
    if (action == "attack" || action == "skill")
        return 1;
    if (action == "attack_01" || action == "skill_01")
        return 2;
    if (action == "attack_02" || action == "skill_02")
        return 3;
    return 0;
}

// Forgets which chain stage has already played its opening effect, so the next chain plays them
// again. Other weapons keep no such marks.
void clearStageHits(GameScene* s)
{
    const int w = mqd_player->weaponId;
    if (w == USER_ID_SWORD || w == USER_ID_BOXING)
        s->comboStep1Hit = s->comboStep2Hit = s->comboStep3Hit = false;
}

void turnToMoveKey(GameScene* s)
{
    // Left wins when both keys are down; with neither down the facing stays.
    if (s->leftKeyDown)
        mqd_player->setDirect(-1);
    else if (s->rightKeyDown)
        mqd_player->setDirect(1);
}

void playMissSound(int w)
{
    if (w == USER_ID_STICK)
        sound()->play_weapon_attack_effect("AndroidSound/weapon_stick_unhit.OGG");
    else if (w == USER_ID_SWORD)
        sound()->play_weapon_attack_effect("AndroidSound/weapon_japanese_unhit.OGG");
}

void sectionChanged(GameScene* s, Enemy* e, bool barrier)
{
    const int section = e->getEnemyZombieSectionState();
    // The stored section is the last one that threw debris, so repeated hits within one section
    // throw nothing more.
    if (section == e->getsectionStateValue())
        return;
    e->setsectionStateValue(section);
    s->systems().physics->throwDebris(s, e, zge::Vec2(e->getPositionX(), e->getPositionY() + 120), barrier);
}

void countKill(GameScene* s, Enemy* e, bool combo)
{
    const int kind = e->getEnemyZombieID();
    ++s->battleKills;
    // The table has room for kinds 0 to 11; other kinds count in battleKills only.
    if (kind >= 0 && kind < 12)
        ++s->killsByKind[kind];
    e->gameWinTaskTypeLogistic(gateGeneralData.taskType);
    s->systems().tasks->enemyKilled(s, e, combo);
}

// Moves an enemy into its death phase. The callers have already set its dead flag and started its
// death animation.
void dying(GameScene* s, Enemy* e)
{
    e->removeShadow();
    s->gameMap->dyingEnemyArray.pushBack(e);
    s->lastKillTime = millisecondNow();
    e->startDeadTime(e->getdeadIntervalValue());
}

void attackStartPrepare(GameScene* s)
{
    // A press that starts no attack of its own leaves the running one and its shot alone.
    const int w = mqd_player->weaponId;
    if (!isRangedWeapon(w) || !s->freshAttack)
        return;
    // The facing is frozen at the press, so a hero who turns during the swing still fires the way
    // he first aimed. Clearing projectileFired is what lets handlerLongDisWeaponCollison launch
    // one shot for this press.
    s->attackFacing = mqd_player->getDirect();
    s->projectileFired = false;
    s->laserRepair = false;
    // A press that did not bring the hero into an attack action stays silent.
    if (w == USER_ID_LASER && chainStage(mqd_player->getAction()) != 0)
        sound()->play_weapon_effect(USER_ID_LASER);
}

} // namespace

zge::Rect enemyWorldRect(Enemy* e)
{
    const float w = e->getEnemyContentWidth(), h = e->getEnemyContentHeight();
    // The enemy's position is the middle of its bottom edge: x 500 with width 80 covers 460 to
    // 540. Only the origin is converted to world space, so the size is taken unscaled.
    zge::Rect r(e->getPositionX() - w / 2, e->getPositionY(), w, h);
    if (e->getParent())
        r.origin = e->getParent()->convertToWorldSpace(r.origin);
    return r;
}

// ---- pressing attack ---------------------------------------------------------------------------------

void CombatSystem::attackEnemyNearest(GameScene* s)
{
    if (!mqd_player || !s->gameMap)
        return;
    const int w = mqd_player->weaponId;
    const bool skill = skillOn(s);
    if ((w == USER_ID_MACHINEGUN || w == USER_ID_LASER || w == USER_ID_RPG) && mqd_player->bulletNum < 1)
        sound()->play_weapon_attack_effect("AndroidSound/weapon_none.OGG");
    // An empty machine gun stops here, before any target is chosen, unless the skill is running.
    // An empty laser or rocket launcher has played its click and goes on to the checks further
    // down.
    if (w == USER_ID_MACHINEGUN && mqd_player->bulletNum < 1 && !skill)
        return;
    if (isDirectWeapon(w)) {
        // The target must be at the front of the list before the swing's collision frame, because
        // handlerShortDisWeaponCollison strikes only the front enemy in an ordinary attack.
        attackEnemySort(s);
        if (w == USER_ID_PISTOL || w == USER_ID_MACHINEGUN)
            sound()->play_weapon_effect(static_cast<_USER_ID>(w));
        if (w == USER_ID_MACHINEGUN && !skill && s->freshAttack)
            s->spendBullet();
    }
    attackStartPrepare(s);
    // The beam object is made at the press, while a rocket or grenade is made at the collision
    // frame. Its ammunition is paid later, in handlerLongDisWeaponCollison.
    if (w == USER_ID_LASER && mqd_player->bulletNum >= 1 && s->freshAttack) {
        if (LaserBullet* laser = LaserBullet::create(zge::Vec2(mqd_player->getPositionX(), mqd_player->getPositionY()),
                                                     mqd_player->getDirect()))
            s->gameMap->bulletArray.pushBack(laser);
    }
}

void CombatSystem::attackEnemySort(GameScene* s)
{
    // Blocks a nested call while the list is being reordered. The flag is static, so any new exit
    // added below must clear it first, or no target would be chosen again.
    static bool sorting = false;
    if (sorting || !mqd_player || !s->gameMap)
        return;
    sorting = true;
    GameMap* map = s->gameMap;
    const float facing = mqd_player->getDirect(), heroX = mqd_player->getPositionX();
    const float offset = map->getMapOffsetX();
    std::vector<Person*> ahead;
    for (size_t i = 0; i < map->enemyArray.size(); ++i) {
        auto* e = dynamic_cast<Enemy*>(map->enemyArray[i]);
        if (!e || e->getIsDead() || e->getIsAppearance())
            continue;
        // Enemies are placed in the map's own coordinates and the hero on the screen; adding the
        // offset makes them comparable. An enemy at 700 with an offset of -300 stands at 400.
        const float x = e->getPositionX() + offset;
        // A facing other than 1 is treated as left. An enemy exactly at the hero's x is ahead on
        // neither side.
        if (facing == 1 ? x > heroX : x < heroX)
            ahead.push_back(e);
    }
    // With a single enemy there is nothing to reorder. With nobody ahead the front enemy stays
    // where it is, and the reach test in GameScenePlayerAttack decides whether the swing misses
    // it.
    if (map->enemyArray.size() > 1 && !ahead.empty()) {
        Person* nearest = GameMap::getShortestDistanceEnemy(ahead, static_cast<int>(facing));
        nearest->setZOrder(99);
        map->enemyArray.exchange(map->enemyArray.front(), nearest);
    }
    sorting = false;
}

void CombatSystem::punchWave(GameScene* s, const std::string& comboStep)
{
    if (!mqd_player || !s->gameMap)
        return;
    TyantBoxingEffect* wave = TyantBoxingEffect::create(
        zge::Vec2(mqd_player->getPositionX(), mqd_player->getPositionY()), comboStep, mqd_player->getDirect());
    if (!wave)
        return;
    s->gameMap->worldLayer()->addChild(wave, 1);
    s->gameMap->bulletArray.pushBack(wave);
}

// ---- a hit ----------------------------------------------------------------------------------------------

bool CombatSystem::machineGunHit(GameScene* s, Person* p)
{
    auto* e = dynamic_cast<Enemy*>(p);
    BoneSprite* body = heroBody();
    if (!e || !body)
        return true;
    if (body->GetSequenceIndex() < mqd_player->weaponCollisionFrame) {
        // Reopens the one-hit gate, so that a later frame can try this shot again.
        s->setHitStarted(false); // the shot has not gone yet
        return false;
    }
    return GameScenePlayerAttack(s, e);
}

// Tests the reach of a direct weapon, works out the damage and passes it to applyHit. A miss
// returns true, like most hits. False means that the gun is empty or the zombie is still
// appearing, or is passed on from applyHit; it makes the caller stop its pass.
bool CombatSystem::GameScenePlayerAttack(GameScene* s, Enemy* e)
{
    const int w = mqd_player->weaponId;
    GameMap* map = s->gameMap;
    if (!mqd_player->isAttackEnemySuccessful(w, e->getCurrentBoneSprite(), mqd_player->getDirect(),
                                             map->getMapOffsetX())) {
        // A miss puts an ordinary zombie into action 0 of its present section. Chests, the dead
        // and those still appearing keep the animation they have.
        if (!e->getIsTreasureBox() && !e->getIsDead() && !e->getIsAppearance())
            e->setEnemyAction(e->getEnemyZombieID(), e->getEnemyZombieSectionState(), 0);
        playMissSound(w);
        return true;
    }
    const bool skill = skillOn(s);
    if (w == USER_ID_MACHINEGUN && mqd_player->bulletNum < 1 && !skill)
        return false;
    if (e->getIsAppearance())
        return false;
    if (isMelee(w))
        sound()->play_weapon_effect(static_cast<_USER_ID>(w));
    const int attack = baseAttackValue();
    const int type = obtainCurrentSkillType();
    // Only the lucky strike draws a number, so the other hits leave the random sequence alone.
    const float roll = skill && type == 0 ? RandomFloat() : 1.f;
    const DirectHit hit =
        directHitDamage(attack, map->itemAttackBonus, skill, type, skillAttr.parameter0, skillAttr.parameter1, roll);
    if (hit.lucky) {
        s->gameSkillScreenRewhite();
        s->GameSceneScreenShake(-5, 5, 5);
    }
    // Both numbers are handed over: damage includes the item bonus and the skill, attack is the
    // bare value, and applyHit chooses between them by source when it tests for a heavy blow.
    return applyHit(s, e, hit.damage, attack, HitSource::Direct);
}

// The common end of all the hero's hits: takes off life, then plays a reaction or carries out the
// death. It returns false in one case only, when a killed zombie leaves a drop, and the loops over
// enemies stop on that.
bool CombatSystem::applyHit(GameScene* s, Enemy* e, int damage, int attack, HitSource source)
{
    GameMap* map = s->gameMap;
    const float facing = mqd_player->getDirect();
    const int id = e->getEnemyZombieID();
    // This field holds the life that is left: 120 less a damage of 45 stores 75. It is reduced
    // before any flag is looked at, so a zombie still reeling from the last hit loses life too and
    // only its new reaction is skipped.
    e->setEnemyLifeMax(static_cast<int>(std::trunc(e->getEnemyLifeMax() - static_cast<float>(damage))));
    const float life = e->getEnemyLifeMax();
    if (id == ZOMBILE_ID_ARMOR_01)
        e->updateEnemyHpHole(life);
    // Kinds from 1000 upward are barriers. They react with their own animation and throw debris of
    // the barrier sort.
    const bool barrier = id >= 1000;
    if (life > 0) {
        if (e->getIsHit() || e->getIsDead())
            return true;
        if (e->getIsTreasureBox()) {
            // A chest that survives loses life without showing it, and so does a barrier touched
            // by a sword wave.
            if (!barrier || source == HitSource::SwordWave)
                return true;
            if (BoneSprite* body = e->getCurrentBoneSprite())
                body->SetAction((std::to_string(e->getEnemyZombieSectionState()) + "st_hit").c_str(), false, false);
            e->startHitTime(e->gethitIntervalValue());
            s->lastHitTime = millisecondNow();
            e->setIsHit(true);
            e->setEnemyHitspEffectAction(facing);
            sectionChanged(s, e, true);
            return true;
        }
        if (source != HitSource::SwordWave && id == ZOMBILE_ID_ARMOR &&
            (source == HitSource::Direct ? damage : attack) > 100) {
            e->setEnemyAction(id, e->getEnemyZombieSectionState(), 13);
        } else if (e->getzombieHitChangeValue() == 0) {
            e->setzombieHitChangeValue(1);
            e->setEnemyAction(id, e->getEnemyZombieSectionState(), 2);
        } else {
            e->setzombieHitChangeValue(0);
            e->setEnemyAction(id, e->getEnemyZombieSectionState(), 11);
        }
        e->setZOrder(99);
        e->startHitTime(e->gethitIntervalValue());
        s->lastHitTime = millisecondNow();
        if (source == HitSource::Direct) {
            // Only a direct hit sets this flag on a zombie. Area hits and sword waves leave it
            // unset, so the next strike can show its reaction at once.
            e->setIsHit(true);
            // The knock-back's rule takes its offsets toward a hero of that facing; a blow drives the
            // zombie away from him.
            if (isMelee(mqd_player->weaponId))
                e->enemyHitbackOff(-facing);
            e->setEnemyHitspEffectAction(facing);
            e->setEnemyHitBleedingAction(facing);
        } else if (source == HitSource::SwordWave || mqd_player->weaponId == USER_ID_LASER) {
            e->setEnemyHitspEffectAction(facing);
        }
        sectionChanged(s, e, false);
        sound()->play_zombie_hurt_effect(static_cast<__ZOMBILE_ID>(id));
        return true;
    }
    // Several strikes can reach the same zombie after its life is gone. Without this test each of
    // them would count the kill and make the drop again.
    if (e->getIsDead())
        return true;
    e->setIsDead(true);
    // Tested before the chest case, because something can be both; a barrier must break with
    // debris and must not open as a chest. It returns before the combo, the kill count and the
    // drops.
    if (barrier) {
        if (BoneSprite* body = e->getCurrentBoneSprite())
            body->SetAction("dead", false, false);
        dying(s, e);
        e->setEnemyHitspEffectAction(facing);
        s->systems().physics->throwDebris(s, e, zge::Vec2(e->getPositionX(), e->getPositionY() + 120), true);
        return true;
    }
    // An opened chest drops its items but counts neither as a kill nor toward the combo.
    if (e->getIsTreasureBox()) {
        sound()->play_itemBox_destroy_effect();
        e->startTreasureBoxDestroy();
        s->systems().items->dropFrom(s, e);
        return true;
    }
    e->setEnemyAction(id, e->getEnemyZombieSectionState(), 3);
    dying(s, e);
    ++mqd_player->comboNum;
    e->setEnemyHitspEffectAction(facing);
    if (source == HitSource::Direct)
        e->setEnemyHitBleedingAction(facing);
    if (id == ZOMBILE_ID_UP)
        map->ladyCalledZombieGone();
    s->systems().physics->throwDebris(s, e, zge::Vec2(e->getPositionX(), e->getPositionY() + 120), false);
    sound()->play_zombie_dead_effect(static_cast<__ZOMBILE_ID>(id));
    countKill(s, e, true);
    // A drop turns the result false, which ends the present pass over the enemies.
    return !s->systems().items->dropFrom(s, e);
}

// Kills outright, whatever life is left, and counts the kill without adding to the combo, throwing
// debris or making a drop. The caller must pass a living enemy, since a second call would count it
// twice.
void missileKill(GameScene* s, Enemy* e)
{
    if (!s || !s->gameMap)
        return;
    e->setIsDead(true);
    e->setEnemyAction(e->getEnemyZombieID(), e->getEnemyZombieSectionState(), 3);
    dying(s, e);
    sound()->play_zombie_dead_effect(static_cast<__ZOMBILE_ID>(e->getEnemyZombieID()));
    if (e->getEnemyZombieID() == ZOMBILE_ID_UP)
        s->gameMap->ladyCalledZombieGone();
    countKill(s, e, false);
}

// ---- the frame's resolution -------------------------------------------------------------------------------

void CombatSystem::playerAttacks(GameScene* s)
{
    // The handlers below use the player, the map and the hero's figure without testing them again,
    // so they rely on this line.
    if (!mqd_player || !s->gameMap || !heroBody())
        return;
    const int w = mqd_player->weaponId;
    if (s->attackKeyDown && isDirectWeapon(w))
        handlerShortDisWeaponCollison(s);
    if (s->attackKeyDown && isRangedWeapon(w))
        handlerLongDisWeaponCollison(s);
    // Explosions are handled whether or not the attack key is down, since they go on after the
    // swing that launched them has ended.
    if ((w == USER_ID_GRENADE || w == USER_ID_RPG) && !s->gameMap->bulletArray.empty())
        handleGeneradeExplosionCollison(s);
    if (mqd_player->roleId == USER_MODE_BABY_DOLL && w == USER_ID_SWORD)
        handleSwordLightExplosionCollison(s);
}

// Tells whether the present stage of a sword or boxing chain may strike, and plays the stage's
// opening effect on the first frame that may. An action outside the chain counts as open.
bool CombatSystem::gameThreeTimeAttackForSwordAndTyant(GameScene* s)
{
    BoneSprite* body = heroBody();
    const int frame = body->GetSequenceIndex();
    const int w = mqd_player->weaponId;
    const bool skill = skillOn(s);
    const int stage = chainStage(mqd_player->getAction());
    const int frames[4] = {0, mqd_player->weaponCollisionFrame, mqd_player->weaponCollisionFrame0,
                           mqd_player->weaponCollisionFrame1};
    if (stage == 0)
        return true;
    // Strictly later than the collision frame: with 5 stored for the stage, the gate opens at
    // frame 6.
    if (frame <= frames[stage])
        return false;
    // Each stage has a mark saying that its effect has been played. Entry 0 is null, which is
    // harmless because stage 0 has already returned.
    bool* markers[4] = {nullptr, &s->comboStep1Hit, &s->comboStep2Hit, &s->comboStep3Hit};
    if (!*markers[stage]) {
        if (w == USER_ID_SWORD && skill)
            gameSwordSkillLightGenerate(s);
        if (stage == 3 && w == USER_ID_BOXING)
            s->GameSceneScreenShake(-4, 5, 4);
    }
    // Marking this stage clears the other two, so when the chain comes round to stage 1 its effect
    // plays again.
    for (int k = 1; k <= 3; ++k)
        *markers[k] = k == stage;
    return true;
}

// Ends or links the stages of a three-part chain. Before the last frame it opens the following
// stage from the disturb frame on, or lets a held move key break off into a walk; on the last
// frame it resets the chain and puts the hero into a walk or a stand.
void CombatSystem::threePressDisturbReset(GameScene* s)
{
    BoneSprite* body = heroBody();
    const int frame = body->GetSequenceIndex(), last = body->getzongzhen() - 1;
    const int stage = chainStage(mqd_player->getAction());
    const bool moving = s->leftKeyDown || s->rightKeyDown;
    if (stage != 0 && frame < last) {
        const int disturb[4] = {0, mqd_player->weaponDisturbFrame, mqd_player->weaponDisturbFrame0,
                                mqd_player->weaponDisturbFrame1};
        // Stage 1 opens stage 2, stage 2 opens stage 3, and stage 3 opens stage 1. Clearing
        // comboBusy afterwards makes this happen once per stage.
        if (frame >= disturb[stage] && s->comboBusy) {
            if (stage == 1)
                s->comboStep2Ready = true;
            else if (stage == 2)
                s->comboStep3Ready = true;
            else
                s->comboStep1Ready = true;
            s->comboBusy = false;
        }
        // This must follow the block above: comboBusy may just have been cleared there, and then a
        // held key ends the chain on the very same frame.
        if (!s->comboBusy && moving) {
            // A held move key ends the chain in a walk.
            turnToMoveKey(s);
            s->comboStep1Ready = true;
            s->comboStep2Ready = s->comboStep3Ready = false;
            s->moveLock = false;
            s->moveAttackBusy = false;
            s->changeAction(PLAYER_ACTION_WALK, &s->attackKeyDown, false);
            clearStageHits(s);
        }
        return;
    }
    // An action outside the chain also comes here and is left to run until its last frame.
    if (frame < last)
        return;
    // A finished chain can only start again from its first stage.
    s->comboStep2Ready = s->comboStep3Ready = false;
    s->comboStep1Ready = true;
    s->comboBusy = false;
    s->moveLock = false;
    s->moveAttackBusy = false;
    if (moving) {
        turnToMoveKey(s);
        s->changeAction(PLAYER_ACTION_WALK, &s->attackKeyDown, false);
    } else {
        s->changeAction(PLAYER_ACTION_STAND, &s->attackKeyDown, false);
    }
    clearStageHits(s);
}

// From the disturb frame of the first swing the second may follow. The return to standing on the
// last frame is left to the caller.
void CombatSystem::doublePressDisturbReset(GameScene* s)
{
    BoneSprite* body = heroBody();
    const int frame = body->GetSequenceIndex();
    const int stage = chainStage(mqd_player->getAction());
    if (stage == 1 && frame >= mqd_player->weaponDisturbFrame)
        s->comboStep2Ready = true;
    else if (stage == 2 && frame >= mqd_player->weaponDisturbFrame0)
        s->attackKeyDown = true;
}

// Runs one frame of a pistol, machine gun, sword, stick or boxing attack in three steps: wait for
// the collision frame, strike, then end or cut the swing. Every return before the last step leaves
// the swing running for the next frame.
void CombatSystem::handlerShortDisWeaponCollison(GameScene* s)
{
    GameMap* map = s->gameMap;
    BoneSprite* body = heroBody();
    PLAYER* p = mqd_player;
    const int w = p->weaponId;
    const bool special = w == p->playerSpecialWeaponID;
    const bool chainHero = (w == USER_ID_SWORD && p->roleId == USER_MODE_BABY_DOLL) ||
                           (w == USER_ID_BOXING && p->roleId == USER_MODE_TYANT);
    const bool skill = skillOn(s);
    // Not a pure test: for a special sword or boxing weapon it also launches the wave, shakes the
    // screen and moves the stage marks, so it is called at most once in a frame. Weapons other
    // than sword and boxing strike on the collision frame itself, not one frame later.
    auto gateOpen = [&] {
        const int frame = body->GetSequenceIndex();
        if (w == USER_ID_SWORD || w == USER_ID_BOXING)
            return special ? gameThreeTimeAttackForSwordAndTyant(s) : frame > p->weaponCollisionFrame;
        return frame >= p->weaponCollisionFrame;
    };
    const bool moving = s->leftKeyDown || s->rightKeyDown;
    const bool pistolLion = p->roleId == USER_MODE_LION && w == USER_ID_PISTOL;

    if (map->enemyArray.empty()) {
        if (isMelee(w)) {
            if (!gateOpen())
                return;
            // With no enemies the gate stays open for the rest of the swing, so the sound is tied
            // to the single frame after the collision frame.
            if (body->GetSequenceIndex() == p->weaponCollisionFrame + 1)
                playMissSound(w);
        }
    } else {
        if (!gateOpen())
            return;
        if (s->swingEnded)
            return;
        // Set on the last frame, but this call still goes on to strike and to end the swing; later
        // calls stop at the test above until the flag is cleared elsewhere.
        if (body->GetSequenceIndex() >= body->getzongzhen() - 1)
            s->swingEnded = true;
        if (w == USER_ID_STICK && skill) {
            // The stick's skill strikes every enemy in reach on even frames, such as 6, 8 and 10,
            // and does not use the one-hit gate.
            if (body->GetSequenceIndex() % 2 == 0) {
                s->GameSceneScreenShake(-1.5f, 3, 1.5f);
                for (const zge::RefPtr<Person>& q : enemiesNow(map))
                    if (auto* e = dynamic_cast<Enemy*>(q.get()); e && !GameScenePlayerAttack(s, e))
                        break;
            }
        } else if (!s->hitStarted()) {
            // Set before the strike, so an ordinary swing hits once although many frames pass the
            // gate. GameScenePlayerAttack returning false skips the end of the swing for this
            // frame.
            s->setHitStarted(true);
            if (auto* e = dynamic_cast<Enemy*>(map->enemyArray.front()); e && !GameScenePlayerAttack(s, e))
                return;
        }
    }
    // The swing's end, or its cut at the disturb frame.
    const int frame = body->GetSequenceIndex(), last = body->getzongzhen() - 1;
    const bool pastDisturb = frame >= p->weaponDisturbFrame;
    if (moving) {
        // The chain heroes have stage flags to reset as well, so their walk is handled entirely in
        // threePressDisturbReset.
        if (chainHero) {
            threePressDisturbReset(s);
            return;
        }
        if (frame >= last) {
            s->changeAction(PLAYER_ACTION_WALK, &s->attackKeyDown, false);
            s->moveAttackBusy = s->moveLock = s->comboBusy = false;
            if (!pistolLion)
                turnToMoveKey(s);
        } else if (pastDisturb) {
            s->moveAttackBusy = s->comboBusy = false;
            // The lion with his pistol is not turned by the move key and walks on only at the last
            // frame; the others may break off into a walk from the disturb frame.
            if (!pistolLion) {
                s->moveLock = false;
                turnToMoveKey(s);
                s->changeAction(PLAYER_ACTION_WALK);
            }
        }
        return;
    }
    if (special) {
        // The value selects how the swing ends: 2 links two swings, 3 runs the three-stage chain,
        // and 999 frees comboBusy at the disturb frame. Other values fall through to the ordinary
        // ending below.
        switch (p->playerSpecialWeaponContinueTime) {
        case 2:
            doublePressDisturbReset(s);
            if (frame >= last)
                s->changeAction(PLAYER_ACTION_STAND, &s->attackKeyDown, false);
            return;
        case 3: threePressDisturbReset(s); return;
        case 999:
            if (pastDisturb)
                s->comboBusy = false;
            if (frame >= last)
                s->changeAction(PLAYER_ACTION_STAND, &s->attackKeyDown, false);
            return;
        default: break;
        }
    }
    if (pastDisturb) {
        s->comboBusy = false;
        // The hero may move before the swing is over only when no enemy is left.
        if (map->enemyArray.empty())
            s->moveLock = false;
    }
    if (frame >= last)
        s->changeAction(PLAYER_ACTION_STAND, &s->attackKeyDown, false);
}

// Runs one frame of a grenade, laser or rocket attack: launches at the collision frame, lets the
// beam strike while it lasts, and closes the swing. Damage from grenades and rockets comes later,
// from handleGeneradeExplosionCollison.
void CombatSystem::handlerLongDisWeaponCollison(GameScene* s)
{
    BoneSprite* body = heroBody();
    PLAYER* p = mqd_player;
    const int w = p->weaponId;
    const int frame = body->GetSequenceIndex(), last = body->getzongzhen() - 1;
    // Only a swing fires: a press with no ammunition leaves the hero standing with the key down.
    const bool swinging = chainStage(p->getAction()) != 0;
    // The comparison allows for a skipped frame, and projectileFired keeps the later frames from
    // firing again.
    if (swinging && frame >= p->weaponCollisionFrame && !s->projectileFired) {
        s->projectileFired = true;
        if (w == USER_ID_RPG) {
            gameRPGBulletGenerate(s);
            s->spendBullet();
        } else if (w == USER_ID_GRENADE) {
            gameGeneradeSlingThrowing(s);
            // A grenade is free while the skill runs; a rocket and a beam are paid for even then.
            if (!skillOn(s))
                s->spendBullet();
        } else {
            s->spendBullet();
        }
    }
    if (w == USER_ID_LASER && swinging && s->projectileFired && !s->laserRepair) {
        // The beam strikes on multiples of 4 up to 20. With a collision frame of 7 that means 8,
        // 12, 16 and 20; from 21 on laserRepair closes it until the next fresh press.
        if (frame >= 21)
            s->laserRepair = true;
        else if (frame % 4 == 0)
            handleLongDistanceWeaponLogic(s);
    }
    if (frame >= last) {
        // A move key still held walks him on: the key stays down and the walk is no longer locked,
        // or he would mark time in his walk until the key is pressed again.
        if (s->leftKeyDown || s->rightKeyDown) {
            s->moveLock = false;
            s->changeAction(PLAYER_ACTION_WALK);
        } else {
            s->changeAction(PLAYER_ACTION_STAND, &s->attackKeyDown, false);
        }
        s->comboBusy = false;
        s->attackKeyDown = false;
    } else if (frame == p->weaponDisturbFrame) {
        s->comboBusy = false;
    }
}

// Watches the explosions and sets off their damage on one chosen frame of the figure's animation:
// the weapon's collision frame for a grenade, with its own value during the skill, and frame 6 for
// a rocket.
void CombatSystem::handleGeneradeExplosionCollison(GameScene* s)
{
    const bool skill = skillOn(s);
    const int grenadeFrame = skill ? mqd_player->weaponSkillCollisionFrame : mqd_player->weaponCollisionFrame;
    bool strike = false;
    GameMap* map = s->gameMap;
    for (size_t i = 0; i < map->bulletArray.size(); ++i) {
        auto* b = dynamic_cast<Bullet*>(map->bulletArray[i]);
        if (!b)
            continue;
        BoneSprite* sprite = b->getBulletSprite();
        if (b->getBulletKind() == USER_ID_GRENADE) {
            if (!sprite)
                break;
            strike = strike || sprite->GetSequenceIndex() == grenadeFrame;
        } else if (sprite && sprite->GetSequenceIndex() == 6) {
            strike = true;
        }
    }
    // Called once after the scan, because handleLongDistanceWeaponLogic walks all the projectiles
    // itself. Calling it per explosion would strike the same zombies several times in a frame.
    if (strike)
        handleLongDistanceWeaponLogic(s);
}

// Gives each projectile of the weapon in hand an area in world space and hits the enemies whose
// rectangles overlap it. Damage is the bare attack value, without the item bonus or the skill's
// parameters.
void CombatSystem::handleLongDistanceWeaponLogic(GameScene* s)
{
    GameMap* map = s->gameMap;
    const int w = mqd_player->weaponId;
    const int hero = mqd_player->roleId;
    const bool skill = skillOn(s);
    const int attack = baseAttackValue();
    std::vector<zge::RefPtr<zge::Node>> objects;
    for (size_t i = 0; i < map->bulletArray.size(); ++i)
        objects.emplace_back(map->bulletArray[i]);
    for (const zge::RefPtr<zge::Node>& obj : objects) {
        zge::Rect area;
        if (w == USER_ID_LASER) {
            auto* laser = dynamic_cast<LaserBullet*>(obj.get());
            if (!laser)
                continue;
            // The beam's area is taken from where the hero stands and faces now, not from where he
            // fired.
            area = laser->getLaserBulletRectBody(zge::Vec2(mqd_player->getPositionX(), mqd_player->getPositionY()),
                                                 mqd_player->getDirect());
            if (BoneSprite* body = heroBody(); body && body->getParent())
                area.origin = body->getParent()->convertToWorldSpace(area.origin);
        } else {
            auto* b = dynamic_cast<Bullet*>(obj.get());
            if (!b || b->getBulletKind() != w || !b->getBulletSprite())
                continue;
            const float bw = b->getBulletContentWidth(), bh = b->getBulletContentHeight();
            if (w == USER_ID_RPG) {
                // The rocket's area is centred on its position. The grenade's, below, starts at
                // its reference x and hangs down from its position: y 260 with height 100 covers
                // 160 to 260.
                area = zge::Rect(b->getBulletPosX() - bw / 2, b->getBulletPosY() - bh / 2, bw, bh);
            } else {
                float x = b->getBulletPosX();
                // Only this hero's area is shifted: 50 further left for a throw to the left, or
                // centred on the reference point for a skill throw to the right.
                if (hero == USER_MODE_CAMMY) {
                    if (s->attackFacing == -1)
                        x -= 50;
                    else if (skill)
                        x -= bw / 2;
                }
                area = zge::Rect(x, b->getBulletPosY() - bh, bw, bh);
            }
            area.origin = b->convertToWorldSpace(area.origin);
        }
        for (const zge::RefPtr<Person>& q : enemiesNow(map)) {
            auto* e = dynamic_cast<Enemy*>(q.get());
            if (!e)
                continue;
            if (e->getIsAppearance())
                return; // a zombie still coming out holds the whole pass
            if (!enemyWorldRect(e).intersectsRect(area))
                continue;
            // A drop ends the pass for this projectile only; the next one starts again from the
            // first enemy.
            if (!applyHit(s, e, attack, attack, HitSource::Area))
                break;
        }
        // A beam strikes several times, so the test keeps it from being listed for removal more
        // than once.
        if (!map->bulletEndArray.contains(obj.get()))
            map->bulletEndArray.pushBack(obj.get());
        restartProjectileRemoval(s);
    }
}

// Puts the removal at 1.5 s after the latest strike. Strikes at 0 and 0.4 s lead to one removal at
// 1.9 s, because the pending timer under the same key is dropped first.
void CombatSystem::restartProjectileRemoval(GameScene* s)
{
    s->unschedule(kRemovalKey);
    s->scheduleOnce([s](float) { GameScene_interval_RPGBoomDestroy(s); }, kRemovalKey, 1.5f);
}

// Removes the listed projectiles that belong to the weapon held at this moment; the others stay in
// the list. It walks a copy, so that the list may change while projectiles are removed.
void CombatSystem::GameScene_interval_RPGBoomDestroy(GameScene* s)
{
    GameMap* map = s->gameMap;
    if (!map || !mqd_player)
        return;
    const int w = mqd_player->weaponId;
    std::vector<zge::RefPtr<zge::Node>> ended;
    for (size_t i = 0; i < map->bulletEndArray.size(); ++i)
        ended.emplace_back(map->bulletEndArray[i]);
    for (const zge::RefPtr<zge::Node>& obj : ended) {
        const bool match = (w == USER_ID_SWORD && dynamic_cast<SwordLight*>(obj.get())) ||
                           ((w == USER_ID_GRENADE || w == USER_ID_RPG) && dynamic_cast<Bullet*>(obj.get())) ||
                           (w == USER_ID_LASER && dynamic_cast<LaserBullet*>(obj.get()));
        if (match)
            removeHeroProjectile(obj.get());
    }
}

// Gathers the enemies the rocket could reach, lets the player choose the landing point, and places
// the explosion there directly.
void CombatSystem::gameRPGBulletGenerate(GameScene* s)
{
    GameMap* map = s->gameMap;
    BoneSprite* body = heroBody();
    const float offset = map->getMapOffsetX();
    const float heroX = mqd_player->getPositionX(), w = body->bone_getContentSize().width;
    const float facing = s->attackFacing;
    std::vector<zge::Vec2> candidates;
    for (size_t i = 0; i < map->enemyArray.size(); ++i) {
        auto* e = dynamic_cast<Enemy*>(map->enemyArray[i]);
        if (!e || e->getIsDead())
            continue;
        const float x = e->getPositionX() + offset;
        // An enemy must be more than half the hero's figure width away: with the hero at 300 and a
        // width of 100, facing right takes those beyond 350 and below 960. A facing other than 1
        // or -1 finds nobody.
        const bool ahead = facing == 1 ? x - w / 2 > heroX && x < 960 : facing == -1 && x + w / 2 < heroX && x > 0;
        if (ahead)
            candidates.emplace_back(x, e->getPositionY() + 60);
    }
    const zge::Vec2 target = mqd_player->getRPGBoomPositionShortDistance(candidates, facing, offset);
    Bullet* rocket = Bullet::create(target, USER_ID_RPG, facing);
    if (!rocket)
        return;
    map->worldLayer()->addChild(rocket, 31, 21);
    map->bulletArray.pushBack(rocket);
    sound()->play_weapon_effect(USER_ID_RPG);
}

void CombatSystem::gameGeneradeSlingThrowing(GameScene* s)
{
    GameMap* map = s->gameMap;
    Bullet* grenade =
        Bullet::create(zge::Vec2(mqd_player->getPositionX() - map->getMapOffsetX(), mqd_player->getPositionY()),
                       USER_ID_GRENADE, s->attackFacing);
    if (!grenade)
        return;
    map->worldLayer()->addChild(grenade, 9, 24);
    map->bulletArray.pushBack(grenade);
    sound()->play_weapon_effect(USER_ID_GRENADE);
}

void CombatSystem::gameSwordSkillLightGenerate(GameScene* s)
{
    SwordLight* wave =
        SwordLight::create(zge::Vec2(mqd_player->getPositionX(), 260), "", static_cast<int>(mqd_player->getDirect()));
    if (!wave)
        return;
    s->gameMap->worldLayer()->addChild(wave, 200);
    s->gameMap->bulletArray.pushBack(wave);
}

// Tests the sword waves against the enemies. No animation frame is checked, so a zombie is struck
// on every call while a wave overlaps it.
void CombatSystem::handleSwordLightExplosionCollison(GameScene* s)
{
    GameMap* map = s->gameMap;
    std::vector<zge::RefPtr<zge::Node>> waves;
    // Only waves are collected, which is what makes the static_cast below valid.
    for (size_t i = 0; i < map->bulletArray.size(); ++i)
        if (dynamic_cast<SwordLight*>(map->bulletArray[i]))
            waves.emplace_back(map->bulletArray[i]);
    for (const zge::RefPtr<zge::Node>& obj : waves) {
        auto* wave = static_cast<SwordLight*>(obj.get());
        BoneSprite* sprite = wave->getCurrentSwordLightSprite();
        const float ww = static_cast<float>(wave->getSwordLightWidth());
        const float wh = static_cast<float>(wave->getSwordLightHeight());
        zge::Rect area(sprite->getPositionX() - ww / 2, sprite->getPositionY() - wh / 2, ww, wh);
        area.origin = wave->convertToWorldSpace(area.origin);
        for (const zge::RefPtr<Person>& q : enemiesNow(map)) {
            auto* e = dynamic_cast<Enemy*>(q.get());
            if (e && enemyWorldRect(e).intersectsRect(area) && !handleSwordLightLogic(s, e))
                break;
        }
        if (!map->bulletEndArray.contains(wave))
            map->bulletEndArray.pushBack(wave);
        restartProjectileRemoval(s);
    }
}

// Returning false for a zombie that is still appearing ends this wave's pass for the frame.
bool CombatSystem::handleSwordLightLogic(GameScene* s, Enemy* e)
{
    if (e->getIsAppearance())
        return false;
    // A wave takes a fixed 5 per strike, so a zombie with 30 life falls at the sixth. The attack
    // value is passed along, but applyHit does not read it for this source.
    return applyHit(s, e, 5, baseAttackValue(), HitSource::SwordWave);
}
