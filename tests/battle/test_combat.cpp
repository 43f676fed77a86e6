// Fights as a player has them: each weapon group against zombies standing where a level brings them,
// the zombies' blows and the doctor's blast on the hero, and the hero's one death.
#include "battle/BattleTestSupport.h"

#include "battle/Bullet.h"
#include "battle/CombatRules.h"
#include "battle/Enemy.h"
#include "battle/EnemyBullet.h"
#include "battle/EnemyGenerator.h"
#include "battle/ItemMissile.h"
#include "battle/LaserBullet.h"
#include "battle/SwordLight.h"
#include "battle/TyantBoxingEffect.h"
#include "data/EnemyData.h"
#include "data/HeroWeaponData.h"
#include "present/MusicInterface.h"
#include "ZombileTools/TimeTools.h"

#include "zge/AudioEngine.h"

#include <algorithm>
#include <cmath>
#include <set>

using namespace battletest;

namespace {

// Sets up small staged fights and reads the outcome from lives, bullet counts, action names and
// scene flags. A test calls fight() first, since zombie() measures from the hero and the map
// offset of the level just entered. It then presses keys, lets frames() carry the battle forward
// and compares the state before and after. The map, gameScene and mqd_player are shared with the
// battle code, so a value set by hand, such as the hero's defence, takes effect in the frames that
// follow. Where timing matters the loops step one frame at a time, so that a hit can be tied to
// its frame.
class FightTest : public BattleTest {
protected:
    /// Enters level 1 with the hero and weapon, with no zombie of the waves coming.
    void fight(int hero, int weapon)
    {
        equip(hero, weapon);
        enter(1);
        waitReady();
        // The flag holds the waves back, and the clear drops whatever they placed before the level
        // was ready. After this enemyArray holds what the test puts there, so its order and its
        // losses can be predicted.
        map()->holdFlag = true;
        map()->enemyArray.clear();
        soundSwitch = true;
    }

    /// A zombie of `kind` standing still `dx` ahead of the hero (window x), as the waves place them.
    Enemy* zombie(int kind, float dx, int life = 1000, int attack = 10, float speed = 0)
    {
        // Zombies live in world coordinates, while heroX() is a window x, so the map's offset is
        // taken off. With the hero at 300, dx 200 and an offset of -100 the world x is 600, which
        // shows at window x 500.
        const float x = heroX() + dx - map()->getMapOffsetX();
        // The scale's sign is the facing: 1 looks left, so a zombie ahead of the hero and one
        // behind him (-1) both face him.
        Enemy* e = Enemy::create(kind, speed, 0, life, attack, 0, 0, 0, "1st_move", zge::Vec2(x, 195),
                                 dx > 0 ? 1.f : -1.f, false, false, 900, 12);
        if (!e)
            return nullptr;
        applyEnemyRecord(e, enemyAttr);
        map()->worldLayer()->addChild(e, 0, 25);
        // The list needs the zombie as well as the layer: targets are looked up in enemyArray. It
        // goes in at the back, so the list starts in order of creation.
        map()->enemyArray.pushBack(e);
        return e;
    }

    // Press and release come with no frame between them. The attack has to be latched by the press
    // itself, which is why attackKeyDown can still be set after the key is up.
    void tap()
    {
        key("J", true);
        key("J", false);
    }

    BoneSprite* body() const { return mqd_player->getCurrentPlayerSprite(); }

    // Tells the three stages of an attack chain from standby, move and other actions, so that
    // stage changes can be counted.
    static bool chainStageName(const std::string& a) { return a == "attack" || a == "attack_01" || a == "attack_02"; }

    /// Frames until the hero's attack has ended (at most ~3 s).
    void untilSwingEnds()
    {
        // The cap stops a swing that never ends from hanging the run. The helper reports nothing
        // then, so callers check the action or the damage afterwards.
        for (int i = 0; i < 200 && gameScene->attackKeyDown; ++i)
            frames(1);
    }

    int count(const std::string& effect) const
    {
        // Looks at the engine's list as it stands now. fight() turns soundSwitch on so that
        // effects can get there.
        const auto& e = zge::AudioEngine::state().effects;
        return static_cast<int>(std::count(e.begin(), e.end(), effect));
    }
};

} // namespace

TEST_F(FightTest, PistolHitsOnlyTheNearerOfTwoZombiesAheadByTheFormula)
{
    fight(0, 0); // lion and his pistol
    Enemy* near = zombie(0, 200);
    Enemy* far = zombie(0, 230);
    Enemy* behind = zombie(0, -150);
    ASSERT_TRUE(near && far && behind);
    // The list now reads behind, far, near. A shot that took the first entry, or the first one
    // ahead, would hit the wrong zombie; the check on front() below shows that the press did the
    // sorting.
    map()->enemyArray.exchange(near, behind); // the press sorts the nearest one ahead to the front
    map()->itemAttackBonus = 5.5f;
    // The fraction is cut after the sum, not before: a base of 30 with the bonus 5.5 gives 35.5
    // and so takes 35.
    const int damage = static_cast<int>(std::trunc(baseAttackValue() + 5.5f));
    ASSERT_GT(damage, 0);
    tap();
    untilSwingEnds();
    EXPECT_EQ(near->getEnemyLifeMax(), 1000 - damage);
    EXPECT_EQ(far->getEnemyLifeMax(), 1000);
    EXPECT_EQ(behind->getEnemyLifeMax(), 1000);
    EXPECT_EQ(map()->enemyArray.front(), near);
    EXPECT_EQ(mqd_player->getAction(), "standby"); // the swing ended by itself
    EXPECT_NE(gameScene->lastHitTime, 0);

    // Out of reach: 451 ahead is missed.
    map()->enemyArray.clear();
    // Reach counts from the weapon, not from the hero. With the hero at 300 and the weapon at 320,
    // dx is 471 and the zombie stands at 771, which is 451 past the weapon.
    Enemy* distant = zombie(0, 451 + mqd_player->getCurrentBoneSpriteWeapon()->getPositionX() - heroX());
    tap();
    untilSwingEnds();
    EXPECT_EQ(distant->getEnemyLifeMax(), 1000);
}

TEST_F(FightTest, HeldMachineGunFiresUntilReleasedOneBulletPerShot)
{
    fight(2, 1); // rambo's machine gun
    // The large life keeps the target standing through the whole burst, so that no shot is lost
    // for want of a zombie.
    Enemy* target = zombie(0, 250, 100000);
    ASSERT_NE(target, nullptr);
    const int bullets = mqd_player->bulletNum;
    const int damage = baseAttackValue();
    key("J", true);
    frames(120);
    key("J", false);
    const int spent = bullets - mqd_player->bulletNum;
    EXPECT_GE(spent, 4);
    // The count kept per weapon, indexed by weapon number, has to move together with the hero's
    // own bulletNum.
    EXPECT_EQ(weaponBulletCapacityItemNum[1], mqd_player->bulletNum);
    frames(60);
    EXPECT_EQ(bullets - mqd_player->bulletNum, spent); // released: no more shots
    // Ties ammunition to damage: 8 bullets at a base value of 30 must take exactly 240. A miss, a
    // double hit or a bullet spent without a shot would break the equality.
    EXPECT_EQ(1000 * 100 - static_cast<int>(target->getEnemyLifeMax()), spent * damage);
}

TEST_F(FightTest, RocketWithNoZombieAheadExplodes400AheadAndHitsItsArea)
{
    fight(2, 6); // rambo's rocket launcher
    // Standing this far right pushes the aim point past 960, so the zombies placed around it are
    // not picked as targets and the rocket takes its default distance.
    mqd_player->setPositionX(600);
    BoneSprite* weapon = mqd_player->getCurrentBoneSpriteWeapon();
    // Both parts are cut to whole numbers before they are added. A weapon at 620.7 with a width of
    // 80.5 gives 620 + 80 + 400 = 1100, where cutting the sum would give 1101.
    const float aim = std::trunc(weapon->getPositionX()) + std::trunc(weapon->bone_getContentSize().width) + 400;
    ASSERT_GT(aim, 960); // past the screen's edge: nothing there counts as a target
    // Taking heroX() off turns the window x back into the distance zombie() expects, so the two
    // stand 60 and 200 past the aim point.
    Enemy* inArea = zombie(0, aim - heroX() + 60);
    Enemy* outside = zombie(0, aim - heroX() + 200);
    ASSERT_TRUE(inArea && outside);
    const int bullets = mqd_player->bulletNum;
    tap();
    Bullet* rocket = nullptr;
    // The rocket is not there at the press but comes during the swing, so the loop waits for it
    // and catches it on its first frame, before it has burst.
    for (int i = 0; i < 120 && !rocket; ++i) {
        frames(1);
        if (!map()->bulletArray.empty())
            rocket = dynamic_cast<Bullet*>(map()->bulletArray.front());
    }
    ASSERT_NE(rocket, nullptr);
    EXPECT_EQ(mqd_player->bulletNum, bullets - 1);
    EXPECT_NEAR(rocket->getBulletPosX() + map()->getMapOffsetX(), aim, 1);
    frames(40);
    EXPECT_LT(inArea->getEnemyLifeMax(), 1000);
    // The explosion may hit more than once, so the loss is checked as a multiple: 60 at a base
    // value of 30 leaves no remainder. An added bonus would normally leave one.
    EXPECT_EQ(static_cast<int>(1000 - inArea->getEnemyLifeMax()) % baseAttackValue(), 0); // the base value
    EXPECT_EQ(outside->getEnemyLifeMax(), 1000);
    frames(120); // 1.5 s after its last hit the explosion is gone
    EXPECT_TRUE(map()->bulletArray.empty());
    EXPECT_TRUE(map()->bulletEndArray.empty());
}

TEST_F(FightTest, LaserHitsOnEveryFourthFrameFromItsCollisionFrameUntil20)
{
    fight(0, 5); // lion's laser
    Enemy* target = zombie(0, 300, 100000);
    ASSERT_NE(target, nullptr);
    const int c = mqd_player->weaponCollisionFrame;
    ASSERT_GT(c, 0);
    // A collision frame of 20 or less also keeps the expected set from being empty, because 20
    // itself is divisible by 4.
    ASSERT_LT(c, 21);
    tap();
    std::set<int> hitFrames;
    float life = target->getEnemyLifeMax();
    for (int i = 0; i < 150 && gameScene->attackKeyDown; ++i) {
        frames(1);
        // The loss is noted under the body's current animation frame, read straight after the step
        // that caused it. Stepping several frames at once would put hits under the wrong number.
        if (target->getEnemyLifeMax() < life)
            hitFrames.insert(body()->GetSequenceIndex());
        life = target->getEnemyLifeMax();
    }
    std::set<int> expected;
    // With a collision frame of 9, for example, this gives 12, 16 and 20.
    for (int f = c; f < 21; ++f)
        if (f % 4 == 0)
            expected.insert(f);
    EXPECT_EQ(hitFrames, expected);
    EXPECT_TRUE(gameScene->laserRepair);
}

TEST_F(FightTest, BoxingChainPlaysThreeStagesThrowsThreeWavesAndShakesOnTheThird)
{
    fight(5, 7); // tyant's claws: three presses in time
    ASSERT_EQ(mqd_player->playerSpecialWeaponContinueTime, 3);
    std::vector<std::string> stages;
    int waves = 0;
    // Pointers rather than copies, so that the waiting loops see the flags change as the scene
    // runs.
    const bool* ready[3] = {&gameScene->comboStep1Ready, &gameScene->comboStep2Ready, &gameScene->comboStep3Ready};
    std::vector<int> shakesAt;
    for (int stage = 0; stage < 3; ++stage) {
        // The press has to fall inside the stage's own window, so the test waits for that flag
        // before it taps.
        for (int i = 0; i < 120 && !*ready[stage]; ++i)
            frames(1);
        ASSERT_TRUE(*ready[stage]) << "stage " << stage + 1;
        const int before = gameScene->shakeCount;
        tap();
        stages.push_back(mqd_player->getAction());
        // Counted right after the tap, with no frame between. A wave of an earlier stage that is
        // still in flight is counted again, which is why the total is checked as at least three.
        for (size_t k = 0; k < map()->bulletArray.size(); ++k)
            waves += dynamic_cast<TyantBoxingEffect*>(map()->bulletArray[k]) ? 1 : 0;
        frames(1);
        // The first two stages stop as soon as the next window opens, so the next tap comes in
        // time. The third has no successor and runs all 60 frames, which leaves room for its
        // shake.
        for (int i = 0; i < 60 && !(stage < 2 && *ready[stage + 1]); ++i)
            frames(1);
        shakesAt.push_back(gameScene->shakeCount - before);
    }
    EXPECT_EQ(stages, (std::vector<std::string>{"attack", "attack_01", "attack_02"}));
    EXPECT_GE(waves, 3);
    EXPECT_EQ(shakesAt, (std::vector<int>{0, 0, 1}));
    untilSwingEnds();
    EXPECT_EQ(mqd_player->getAction(), "standby");
    EXPECT_TRUE(gameScene->comboStep1Ready);
}

TEST_F(FightTest, AZombieAtReachHurtsAStandingHeroTenPerBlowOnce)
{
    fight(0, 0);
    // Far above the zombie's attack of 10, so what he loses is the least a blow can take and not a
    // difference of the two values.
    mqd_player->playerDefenceValue = 1000; // blows below his defence
    Enemy* z = zombie(0, 60, 1000, 10, 0);
    ASSERT_NE(z, nullptr);
    // playerMaxLife is the life he has left here: blows are taken from it, so the losses below are
    // its drops from frame to frame.
    const int life0 = mqd_player->playerMaxLife;
    std::vector<int> losses;
    int life = life0;
    for (int i = 0; i < 300; ++i) {
        frames(1);
        if (mqd_player->playerMaxLife != life)
            losses.push_back(life - mqd_player->playerMaxLife);
        life = mqd_player->playerMaxLife;
    }
    // Must come before the comparison, which sizes its expected list from losses and would pass on
    // an empty one. Two blows landing in one frame would show as a single 20 and fail it.
    ASSERT_GE(losses.size(), 2u);
    EXPECT_EQ(losses, std::vector<int>(losses.size(), 10)); // one blow per attack, 10 each
    EXPECT_EQ(gameScene->shakeCount, static_cast<int>(losses.size()));
    EXPECT_TRUE(z->getIsAttack());
}

TEST_F(FightTest, TheDoctorsBlastCostsFiveUnderTheHerosDefenceAndIsRemovedWhenItEnds)
{
    fight(0, 0);
    mqd_player->playerDefenceValue = 1000;
    // Cast by a doctor on the hero's right, who faces left (scale 1).
    EnemyBullet* blast = EnemyBullet::create(6, zge::Vec2(heroX() + 150 - map()->getMapOffsetX(), 195), 1.f, 40);
    ASSERT_NE(blast, nullptr);
    // Holds the blast after the battle drops it from the layer and the list; without this
    // reference the getParent() check could read a freed object.
    zge::RefPtr<EnemyBullet> keep(blast);
    map()->worldLayer()->addChild(blast, 200);
    map()->enemyBulletArray.pushBack(blast);
    const int life0 = mqd_player->playerMaxLife;
    std::vector<int> losses;
    int life = life0;
    for (int i = 0; i < 200 && !map()->enemyBulletArray.empty(); ++i) {
        frames(1);
        if (mqd_player->playerMaxLife != life)
            losses.push_back(life - mqd_player->playerMaxLife);
        life = mqd_player->playerMaxLife;
    }
    EXPECT_TRUE(map()->enemyBulletArray.empty());
    EXPECT_EQ(blast->getParent(), nullptr);
    ASSERT_FALSE(losses.empty());
    EXPECT_EQ(losses, std::vector<int>(losses.size(), 5));
}

TEST_F(FightTest, ABombZombieBlowsUpAtOnceAndShakesHarder)
{
    fight(0, 0);
    mqd_player->playerDefenceValue = 1000;
    Enemy* bomb = zombie(ZOMBILE_ID_BOMB, 60, 100, 50, 0);
    ASSERT_NE(bomb, nullptr);
    const int life0 = mqd_player->playerMaxLife;
    // Stops on the frame the bomb is dead, so the loss read next belongs to its blast. The 120
    // frames further down then show that the dying bomb does not strike again.
    for (int i = 0; i < 30 && !bomb->getIsDead(); ++i)
        frames(1);
    EXPECT_TRUE(bomb->getIsDead());
    EXPECT_EQ(life0 - mqd_player->playerMaxLife, 10); // the blow rule: at least 10
    EXPECT_TRUE(map()->dyingEnemyArray.contains(bomb));
    frames(120);
    EXPECT_EQ(life0 - mqd_player->playerMaxLife, 10); // once
}

TEST_F(FightTest, WithEnoughBlowsTheHeroDiesOnceAndStaysDead)
{
    fight(0, 0);
    mqd_player->playerMaxLife = 25;
    // Four attackers at 50, 55, 60 and 65 keep blows coming close together, so that some may fall
    // due around the moment he dies.
    for (int k = 0; k < 4; ++k)
        ASSERT_NE(zombie(0, 50 + 5 * k, 1000, 40), nullptr);
    int deathSounds = 0, scheduled = 0;
    const std::string sound = MusicInterface::playerDeadEffectFile(0);
    for (int i = 0; i < 400; ++i) {
        frames(1);
        // Adds up the list after every frame, so the expected total of 1 also requires that the
        // sound stays listed for just one of these checks.
        deathSounds += count(sound);
        scheduled += gameScene->isScheduled("GameScene::GameScene_player_dead") ? 1 : 0;
        if (gameScene->heroDeathRun && !isGamePause)
            ADD_FAILURE() << "a blow's death pauses the battle";
    }
    EXPECT_TRUE(gameScene->heroDeathRun);
    EXPECT_EQ(deathSounds, 1);
    EXPECT_EQ(mqd_player->actionState, PLAYER_ACTION_DEAD);
    EXPECT_EQ(mqd_player->getAction(), "dead");
    EXPECT_LE(mqd_player->playerMaxLife, 0);
    // Touches are off while he dies; a tap does not stand him up.
    tap();
    frames(5);
    EXPECT_EQ(mqd_player->getAction(), "dead");
}

TEST_F(FightTest, KillsAreCountedAndARisenZombieNeverTakesTheCallUpCountBelowNothing)
{
    fight(0, 0);
    // Starting from zero makes a wrong decrement visible: taking one off for the risen zombie
    // would leave -1.
    map()->ladyCallUpCount = 0;
    Enemy* risen = zombie(ZOMBILE_ID_UP, 200, 1);
    ASSERT_NE(risen, nullptr);
    tap();
    untilSwingEnds();
    EXPECT_TRUE(risen->getIsDead());
    EXPECT_EQ(risen->getEnemyZombieActionState(), 3);
    EXPECT_EQ(map()->ladyCallUpCount, 0);
    EXPECT_EQ(gameScene->battleKills, 1);
    EXPECT_EQ(gameScene->killsByKind[ZOMBILE_ID_UP], 1);
    EXPECT_EQ(mqd_player->comboNum, 1);
    EXPECT_NE(gameScene->lastKillTime, 0);
    EXPECT_TRUE(map()->dyingEnemyArray.contains(risen));
}

TEST_F(FightTest, TheMissileStrikeHitsEveryZombieOnceAndLeavesBoxesAlone)
{
    fight(0, 0);
    // The strike takes 100. This one drops from 150 to 50, and a second hit would take it below
    // zero, while the other has 50 and dies at once.
    Enemy* a = zombie(0, 300, 150);
    Enemy* b = zombie(1, 500, 50);
    ASSERT_TRUE(a && b);
    Person* box = map()->addTreasureBox(900, 20, 600, 195, 0);
    ItemMissile* missile = ItemMissile::create(gameScene, &map()->enemyArray, 100);
    ASSERT_NE(missile, nullptr);
    gameScene->addChild(missile, 100);
    // Keeps the missile readable after it has left the scene, for damageDone() and getParent().
    // The release at the end pairs with it.
    missile->retain();
    for (int i = 0; i < 240 && missile->getParent(); ++i)
        frames(1);
    EXPECT_TRUE(missile->damageDone());
    EXPECT_EQ(missile->getParent(), nullptr); // gone 1.1 s after its blasts began
    EXPECT_EQ(a->getEnemyLifeMax(), 50);      // once
    EXPECT_TRUE(b->getIsDead());
    EXPECT_EQ(mqd_player->comboNum, 0); // no combo from the strike
    EXPECT_EQ(gameScene->battleKills, 1);
    if (auto* boxEnemy = dynamic_cast<Enemy*>(box)) {
        EXPECT_EQ(boxEnemy->getEnemyLifeMax(), 20);
    }
    missile->release();
}

TEST_F(FightTest, AnAttackPressedWhileAGuideHoldsTheBattleDoesNotFreezeTheHero)
{
    // The first level's move guide holds the hero's figure until his first step.
    gameHistoryData.gateData[0].passed = 0;
    enter(0, {}, false);
    frames(200);
    ASSERT_TRUE(map()->waitingFirstMove);
    tap();
    frames(30);
    EXPECT_EQ(mqd_player->getAction(), "standby");
    EXPECT_FALSE(gameScene->comboBusy);
    // Standby alone would not prove that he is free, since a frozen hero looks the same. Walking
    // on the next key does.
    key("Right", true);
    frames(5);
    EXPECT_EQ(mqd_player->getAction(), "move");
    key("Right", false);

    fight(0, 0);
    // Set by hand in place of an overlay. The press must be refused outright, not stored:
    // attackKeyDown stays false, and 60 frames after the pause lifts he still has not swung.
    isGamePause = true; // a guide's overlay holds the battle
    tap();
    EXPECT_FALSE(gameScene->attackKeyDown);
    EXPECT_EQ(mqd_player->getAction(), "standby");
    frames(10);
    isGamePause = false;
    frames(60);
    EXPECT_EQ(mqd_player->getAction(), "standby");
    key("Right", true);
    frames(5);
    EXPECT_EQ(mqd_player->getAction(), "move");
    key("Right", false);
}

TEST_F(FightTest, TheBattleWidePauseStopsTheWholeZombieAndEveryProjectile)
{
    fight(0, 0);
    Enemy* z = zombie(0, 300);
    ASSERT_NE(z, nullptr);
    ASSERT_NE(z->getCurrentWeaponSprite(), nullptr);
    // Built directly instead of being fired, so the hero's swing plays no part. Like a zombie it
    // has to be in both the layer and its list.
    Bullet* rocket = Bullet::create(zge::Vec2(400, 195), 6, 1);
    ASSERT_NE(rocket, nullptr);
    map()->worldLayer()->addChild(rocket);
    map()->bulletArray.pushBack(rocket);
    frames(3);
    gameAllAnimatePause();
    // Sampled after the pause call, so any later change would mean that the pause let an animation
    // through.
    const int club = z->getCurrentWeaponSprite()->GetSequenceIndex();
    const int boom = rocket->getBulletSprite()->GetSequenceIndex();
    frames(20);
    EXPECT_EQ(z->getCurrentWeaponSprite()->GetSequenceIndex(), club);
    EXPECT_EQ(rocket->getBulletSprite()->GetSequenceIndex(), boom);
    gameAllAnimateResume();
    frames(20);
    // Shows that the rocket's picture stood still because of the pause and not because its
    // animation had already run out.
    EXPECT_NE(rocket->getBulletSprite()->GetSequenceIndex(), boom);
}

TEST_F(FightTest, SwordSwingKnocksBackAndItsSkillThrowsWavesThatCutForFive)
{
    fight(1, 2); // baby_doll's sword, her own weapon
    Enemy* z = zombie(0, 90, 100000);
    ASSERT_NE(z, nullptr);
    const float x0 = z->getPositionX();
    tap();
    untilSwingEnds();
    const int cut = 100000 - static_cast<int>(z->getEnemyLifeMax());
    EXPECT_EQ(cut, baseAttackValue()); // one direct hit, no skill
    EXPECT_GT(z->getPositionX(), x0);  // pushed away from the hero

    // With her skill running each chain step throws a wave that runs ahead and cuts on its way.
    map()->enemyArray.clear();
    // A fresh target well ahead, in place of the one already cut, so that its loss starts from a
    // full 100000.
    Enemy* far = zombie(0, 500, 100000);
    ASSERT_NE(far, nullptr);
    map()->skillRunning = true;
    frames(30);
    tap();
    SwordLight* wave = nullptr;
    for (int i = 0; i < 60 && !wave; ++i) {
        frames(1);
        for (size_t k = 0; k < map()->bulletArray.size() && !wave; ++k)
            wave = dynamic_cast<SwordLight*>(map()->bulletArray[k]);
    }
    ASSERT_NE(wave, nullptr);
    // The wave leaves the layer when its animation ends, and its sprite's position is still read
    // after that.
    zge::RefPtr<SwordLight> keep(wave);
    const float start = wave->getCurrentSwordLightSprite()->getPositionX();
    for (int i = 0; i < 90 && wave->getParent(); ++i)
        frames(1);
    EXPECT_EQ(wave->getParent(), nullptr); // gone at the end of its animation
    EXPECT_GT(wave->getCurrentSwordLightSprite()->getPositionX(), start + 30);
    const int waveCut = 100000 - static_cast<int>(far->getEnemyLifeMax());
    EXPECT_GT(waveCut, 0);
    // The wave may cut several times, so the sum is tested: three cuts give 15. The base value of
    // the sword is not used here.
    EXPECT_EQ(waveCut % 5, 0);
}

TEST_F(FightTest, AGrenadeBurstsAheadOfTheThrowerAndSparesWhatIsBehind)
{
    fight(2, 3); // rambo's grenades
    Enemy* ahead = zombie(0, 300);
    Enemy* behind = zombie(0, -150);
    ASSERT_TRUE(ahead && behind);
    const int bullets = mqd_player->bulletNum;
    tap();
    // Ends on the first frame that hurts the zombie ahead, whatever the flight of the grenade
    // takes, up to 150 frames.
    for (int i = 0; i < 150 && ahead->getEnemyLifeMax() == 1000; ++i)
        frames(1);
    EXPECT_EQ(mqd_player->bulletNum, bullets - 1);
    EXPECT_LT(ahead->getEnemyLifeMax(), 1000);
    EXPECT_EQ(behind->getEnemyLifeMax(), 1000);
}

TEST_F(FightTest, TappingFastHitsOncePerStageAndChainsTheSecondStage)
{
    fight(3, 0); // altuve's pistol is not his own weapon: plain shots
    Enemy* z = zombie(0, 250, 100000);
    ASSERT_NE(z, nullptr);
    int hits = 0, stages = 0;
    std::set<std::string> seen;
    float life = z->getEnemyLifeMax();
    std::string action = mqd_player->getAction();
    for (int i = 0; i < 90; ++i) {
        tap();
        // A stage counts when the action changes to a chain name, so standby, attack, attack_01
        // makes two. Taps that leave the action as it is add nothing.
        if (mqd_player->getAction() != action && chainStageName(mqd_player->getAction()))
            ++stages;
        action = mqd_player->getAction();
        seen.insert(action);
        frames(1);
        if (z->getEnemyLifeMax() < life)
            ++hits;
        life = z->getEnemyLifeMax();
    }
    EXPECT_GE(hits, 2);
    EXPECT_LE(hits, stages); // never a second hit within one stage
    EXPECT_TRUE(seen.count("attack_01"));
}

TEST_F(FightTest, AShotFiredOnTheMoveWalksOnWhenItEnds)
{
    fight(2, 6); // rambo's rocket launcher
    key("Right", true);
    frames(5);
    tap();
    EXPECT_TRUE(gameScene->moveLock);
    untilSwingEnds();
    EXPECT_EQ(mqd_player->getAction(), "move");
    EXPECT_TRUE(gameScene->rightKeyDown);
    // Measured after the swing is over: the action name could say move while the lock still held
    // him in place, so ten frames of real progress are asked for.
    const float x = heroX();
    frames(10);
    EXPECT_GT(heroX(), x);
    key("Right", false);
}

TEST_F(FightTest, AnEnemyTheTaskCountsAsTheLastOneWinsTheLevelOnce08sLater)
{
    int checks = 0;
    // The hook goes in before the level is entered. It answers true once the enemy is dead, which
    // makes this single kill count as the last one the task needs.
    use<TestTasks>(&BattleSystems::tasks)->onEnemyCheck = [&](GameScene*, Person* e) {
        ++checks;
        return static_cast<Enemy*>(e)->getIsDead();
    };
    fight(0, 0);
    Enemy* z = zombie(0, 200, 1);
    ASSERT_NE(z, nullptr);
    tap();
    for (int i = 0; i < 60 && !z->getIsDead(); ++i)
        frames(1);
    ASSERT_TRUE(z->getIsDead());
    // The two waits straddle the 0.8 s delay: 40 frames are about 0.67 s and must be too early,
    // while 55 are about 0.92 s and must be enough.
    frames(40); // 0.67 s
    EXPECT_FALSE(gameScene->gameOverLatched());
    frames(15);
    EXPECT_TRUE(gameScene->gameOverLatched());
    EXPECT_EQ(mainGameSceneIndex, 2);
    EXPECT_GT(checks, 1);
}
