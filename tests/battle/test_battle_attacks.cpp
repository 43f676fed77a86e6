// Attack taps as the player makes them: the double-tap and three-step heroes, a slide on the joystick,
// the hero's death in both modes, the screen shake and a timed item running out.
#include "battle/BattleTestSupport.h"

#include "battle/HRocker.h"
#include "data/HeroWeaponData.h"
#include "ZombileTools/TimeTools.h"

using namespace battletest;

namespace {

// The attack button's middle, bottom-left origin.
constexpr float kAttackX = 881, kAttackY = 640 - 565;

} // namespace

TEST_F(BattleTest, DoubleTapHeroPlaysTheSpecialOnTheSecondTapEvenOnANegativeClock)
{
    // 2^31 ms after the epoch the game's clock reads negative; a first tap must still be a first tap.
    zge::Clock::setMs(2147483648LL + 5000);
    ASSERT_LT(millisecondNow(), 0);
    equip(3, 4);  // altuve and his stick: taps in pairs
    enter(0);
    waitReady();
    ASSERT_EQ(mqd_player->playerSpecialWeaponContinueTime, 2);
    auto tap = [&] {
        touch(5, kAttackX, kAttackY, zge::TouchPhase::Began);
        touch(5, kAttackX, kAttackY, zge::TouchPhase::Ended);
    };
    tap();
    EXPECT_EQ(mqd_player->getAction(), "attack");
    gameScene->comboStep2Ready = true;  // as the swing's resolution re-arms the second step
    frames(20);                         // 333 ms later
    tap();
    EXPECT_EQ(mqd_player->getAction(), "attack_01");
    EXPECT_FALSE(gameScene->comboStep2Ready);
    frames(2);
    tap();  // right after a double: a first tap again
    EXPECT_EQ(mqd_player->getAction(), "attack");
    frames(40);  // 700 ms: too slow for a pair
    gameScene->comboStep2Ready = true;
    tap();
    EXPECT_EQ(mqd_player->getAction(), "attack");
}

TEST_F(BattleTest, ThreeStepHeroChainsHisComboAndIgnoresWalkingMeanwhile)
{
    equip(1, 2);  // baby_doll and her sword
    enter(0);
    waitReady();
    ASSERT_EQ(mqd_player->playerSpecialWeaponContinueTime, 3);
    key("J", true);
    key("J", false);
    EXPECT_EQ(mqd_player->getAction(), "attack");
    EXPECT_TRUE(gameScene->comboBusy);
    EXPECT_TRUE(gameScene->moveLock);
    EXPECT_FALSE(gameScene->comboStep1Ready);
    const float x = heroX();
    key("Right", true);  // a move press while the combo plays is ignored
    frames(10);
    EXPECT_EQ(heroX(), x);
    EXPECT_EQ(mqd_player->getAction(), "attack");
    key("Right", false);
    gameScene->comboStep2Ready = true;
    key("J", true);
    key("J", false);
    EXPECT_EQ(mqd_player->getAction(), "attack_01");
    gameScene->comboStep3Ready = true;
    key("J", true);
    key("J", false);
    EXPECT_EQ(mqd_player->getAction(), "attack_02");
    key("J", true);  // no step armed: nothing
    key("J", false);
    EXPECT_EQ(mqd_player->getAction(), "attack_02");
}

TEST_F(BattleTest, ASmallSlideOnTheJoystickChangesNothing)
{
    enter(0);
    waitReady();
    touch(1, 150, 150, zge::TouchPhase::Began);
    ASSERT_TRUE(gameScene->leftKeyDown);
    const zge::Vec2 last = gameScene->lastRockerPoint;
    touch(1, 252, 170, zge::TouchPhase::Moved);  // far enough: now walking right
    EXPECT_TRUE(gameScene->rightKeyDown);
    EXPECT_FALSE(gameScene->leftKeyDown);
    EXPECT_EQ(mqd_player->getDirect(), 1);
    EXPECT_NE(gameScene->lastRockerPoint, last);
    touch(1, 250, 171, zge::TouchPhase::Moved);  // 2 and 1 points off: jitter, ignored
    EXPECT_TRUE(gameScene->rightKeyDown);
    EXPECT_EQ(gameScene->lastRockerPoint, zge::Vec2(252, 170));
    touch(1, 150, 171, zge::TouchPhase::Moved);  // far left at nearly the same height: walking left
    EXPECT_TRUE(gameScene->leftKeyDown);
    EXPECT_FALSE(gameScene->rightKeyDown);
    EXPECT_EQ(mqd_player->getDirect(), -1);
    touch(1, 200, 150, zge::TouchPhase::Moved);  // back to the centre line: released
    EXPECT_FALSE(gameScene->leftKeyDown);
    EXPECT_FALSE(gameScene->rightKeyDown);
    touch(1, 200, 150, zge::TouchPhase::Ended);
}

TEST_F(BattleTest, DeathInTheSpecialModeGoesStraightToTheSettlement)
{
    int settlements = 0;
    TestOverlays* overlays = use<TestOverlays>(&BattleSystems::overlays);
    overlays->settlement = [&]() -> zge::Node* {
        ++settlements;
        return zge::Layer::create();
    };
    int offers = 0;
    overlays->revive = [&](GameScene*) { ++offers; };
    enter(999);
    waitReady();
    ASSERT_EQ(modeIndex, 999);
    gameScene->changeAction(PLAYER_ACTION_DEAD);
    gameScene->schedule([](float dt) { gameScene->GameScene_player_dead(dt); }, "GameScene::GameScene_player_dead");
    frames(3);
    EXPECT_EQ(settlements, 0);  // the dying animation plays out first
    frames(300);
    EXPECT_EQ(settlements, 1);
    EXPECT_EQ(offers, 0);
    EXPECT_EQ(mainGameSceneIndex, 2);
    EXPECT_TRUE(isGamePause);
    EXPECT_FALSE(gameScene->isScheduled("GameScene::GameScene_player_dead"));
}

TEST_F(BattleTest, DeathInTheCampaignOpensTheReviveOffer)
{
    int offers = 0;
    use<TestOverlays>(&BattleSystems::overlays)->revive = [&](GameScene*) { ++offers; };
    enter(0);
    waitReady();
    mqd_player->setPlayerHitLock(true);
    gameScene->changeAction(PLAYER_ACTION_DEAD);
    gameScene->schedule([](float dt) { gameScene->GameScene_player_dead(dt); }, "GameScene::GameScene_player_dead");
    frames(300);
    EXPECT_EQ(offers, 1);
    EXPECT_FALSE(mqd_player->getPlayerHitLock());
    EXPECT_EQ(mainGameSceneIndex, 0);
}

TEST_F(BattleTest, ComingBackFromTheBackgroundLeavesADeadHeroDead)
{
    // The player's phone rings while the hero is dying, during the revive countdown, or while the
    // rewarded video of a revive plays. Back in the game the hero must not stand up again.
    enum Moment { Dying, Countdown, VideoPending };
    for (Moment moment : {Dying, Countdown, VideoPending}) {
        SCOPED_TRACE(moment);
        int offers = 0;
        if (moment == VideoPending)
            use<TestOverlays>(&BattleSystems::overlays)->revive = [&](GameScene* s) {
                ++offers;
                s->videoRevivePending = true;  // the player chose the video
            };
        enter(0);
        waitReady();
        key("Right", true);
        frames(10);
        mqd_player->playerMaxLife = 0;
        map()->heroDownFlag = true;
        gameScene->changeAction(PLAYER_ACTION_DEAD);
        gameScene->schedule([](float dt) { gameScene->GameScene_player_dead(dt); }, "GameScene::GameScene_player_dead");
        frames(moment == Dying ? 3 : 300);
        ASSERT_EQ(isGameRevive, moment == Countdown);
        ASSERT_EQ(offers, moment == VideoPending ? 1 : 0);
        const float x = heroX();

        app.applicationDidEnterBackground();
        app.applicationWillEnterForeground();
        EXPECT_EQ(mqd_player->actionState, PLAYER_ACTION_DEAD);
        EXPECT_EQ(mqd_player->getAction(), "dead");
        EXPECT_TRUE(map()->heroDownFlag);
        EXPECT_EQ(isGameRevive, moment == Countdown) << "the offer is still open";
        frames(30);
        EXPECT_EQ(heroX(), x) << "he does not walk on";
        key("Right", false);
        if (moment == Countdown) {
            frames(300);  // the countdown runs out as it would have
            EXPECT_EQ(mainGameSceneIndex, 3);
        }
        isGameRevive = false;
        isGamePause = false;
        mainGameSceneIndex = 0;
    }
}

TEST_F(BattleTest, OnAnEscortLevelTheDeathWaitsForTheEscortsFigure)
{
    int offers = 0;
    use<TestOverlays>(&BattleSystems::overlays)->revive = [&](GameScene*) { ++offers; };
    BoneSprite* figure = nullptr;
    use<TestNpcs>(&BattleSystems::npcs)->onFigure = [&](GameMap*) { return figure; };
    enter(0, [] { gateGeneralData.taskType = TASK_PROTECT_NPC; });
    waitReady();
    figure = BoneSprite::CreateSpriteSpine("spineAnimate/lion_no_pistol.json", "spineAnimate/lion.atlas", 0, 0);
    ASSERT_NE(figure, nullptr);
    figure->SetDelay(1000);
    figure->SetAction("standby", true, false);
    map()->addChild(figure);
    map()->npc = figure;
    gameScene->changeAction(PLAYER_ACTION_DEAD);
    gameScene->schedule([](float dt) { gameScene->GameScene_player_dead(dt); }, "GameScene::GameScene_player_dead");
    frames(40);
    figure->SetAction("dead", true, false);  // the escort falls later than the hero
    frames(40);
    BoneSprite* body = mqd_player->getCurrentPlayerSprite();
    ASSERT_GE(body->GetSequenceIndex(), body->getzongzhen() - 1);
    EXPECT_EQ(offers, 0);
    frames(60);
    EXPECT_EQ(offers, 1);
}

TEST_F(BattleTest, ScreenShakeEndsWhereItStartedAndTheSpeedItemRunsOut)
{
    enter(0);
    waitReady();
    gameScene->GameSceneScreenShake(10, -20, 10);
    EXPECT_NE(gameScene->getActionByTag(kScreenShakeTag), nullptr);
    frames(3);
    EXPECT_NE(gameScene->getPositionY(), 0);
    frames(5);
    EXPECT_EQ(gameScene->getActionByTag(kScreenShakeTag), nullptr);
    EXPECT_NEAR(gameScene->getPositionY(), 0, 0.001);

    GameMap* m = map();
    m->speedBonus = 3;
    m->itemStartTime[0] = millisecondNow();
    gameScene->schedule([](float dt) { gameScene->itemUseUpdateMoveTime(dt); }, "GameScene::itemUseUpdateMoveTime");
    key("Left", true);
    const float x = heroX();
    frames(1);
    EXPECT_FLOAT_EQ(x - heroX(), mqd_player->playerSpeed + 3);  // the bonus adds to every step
    frames(590);
    EXPECT_EQ(m->speedBonus, 3);
    frames(20);  // past 10 s
    EXPECT_EQ(m->speedBonus, 0);
    EXPECT_FALSE(gameScene->isScheduled("GameScene::itemUseUpdateMoveTime"));
    key("Left", false);
}

TEST_F(BattleTest, FiringTheMachineGunOnTheMoveStopsTheWalkUntilTheTriggerIsReleased)
{
    equip(2, 1);
    enter(0);
    waitReady();
    key("Right", true);
    frames(5);
    float x = heroX();
    key("J", true);
    EXPECT_TRUE(gameScene->moveLock);
    EXPECT_EQ(mqd_player->getAction(), "attack");
    frames(30);
    EXPECT_EQ(heroX(), x);  // he stands and fires
    key("J", false);
    EXPECT_FALSE(gameScene->moveLock);
    EXPECT_EQ(mqd_player->getAction(), "move");
    frames(5);
    EXPECT_GT(heroX(), x);
    key("Right", false);
    // Out of rounds: holding the trigger plays the empty click and he stands.
    mqd_player->bulletNum = 0;
    key("J", true);
    frames(2);
    EXPECT_FALSE(gameScene->attackKeyDown);
    EXPECT_EQ(mqd_player->getAction(), "standby");
    key("J", false);
}

TEST_F(BattleTest, ASwingEndsAtItsLastFrameSoTheHeroCanWalkAgain)
{
    enter(0);  // lion and his pistol: one busy shot per tap
    waitReady();
    key("J", true);
    key("J", false);
    ASSERT_EQ(mqd_player->getAction(), "attack");
    ASSERT_TRUE(gameScene->comboBusy);
    BoneSprite* body = mqd_player->getCurrentPlayerSprite();
    int guard = 0;
    while (body->GetSequenceIndex() < body->getzongzhen() - 2 && ++guard < 300)
        frames(1);
    EXPECT_EQ(mqd_player->getAction(), "attack");  // not cut short
    frames(4);
    EXPECT_EQ(mqd_player->getAction(), "standby");
    EXPECT_FALSE(gameScene->attackKeyDown);
    EXPECT_FALSE(gameScene->comboBusy);
    const float x = heroX();
    key("Right", true);
    frames(10);
    EXPECT_GT(heroX(), x);
    EXPECT_EQ(mqd_player->getAction(), "move");

    key("J", true);  // a shot on the move ends in the walk again
    key("J", false);
    EXPECT_EQ(mqd_player->getAction(), "attack");
    frames(60);
    EXPECT_EQ(mqd_player->getAction(), "move");
    EXPECT_FALSE(gameScene->moveAttackBusy);
    EXPECT_TRUE(gameScene->rightKeyDown);
}

TEST_F(BattleTest, PressesAndHeldShotsCallTheCombatHooks)
{
    int aims = 0, sorts = 0;
    std::vector<float> cases;
    std::vector<std::string> waves;
    // Each battle is built with its own systems.
    auto install = [&] {
        TestCombat* combat = use<TestCombat>(&BattleSystems::combat);
        combat->onAim = [&](GameScene* s) {
            EXPECT_EQ(s, gameScene);
            ++aims;
        };
        combat->onSort = [&](GameScene*) { ++sorts; };
        combat->onPunchWave = [&](GameScene*, const std::string& step) { waves.push_back(step); };
        use<TestPhysics>(&BattleSystems::physics)->onEjectCase = [&](GameScene*, float f) { cases.push_back(f); };
    };

    equip(2, 1);  // rambo's machine gun: every held shot is sorted and throws a case
    install();
    enter(0);
    waitReady();
    const int bullets = mqd_player->bulletNum;
    key("Space", true);
    EXPECT_EQ(aims, 1);
    frames(90);
    key("Space", false);
    const int shots = bullets - mqd_player->bulletNum;
    ASSERT_GT(shots, 0);
    EXPECT_EQ(sorts, shots);
    // The press's own shot throws its case too (its bullet is the combat system's, not this one's).
    EXPECT_EQ(cases, std::vector<float>(shots + 1, 1.f));

    equip(3, 0);  // altuve's pistol is not his special weapon: a plain shot, aimed, no case from the press
    install();
    enter(0);
    waitReady();
    aims = 0;
    cases.clear();
    key("Left", true);
    key("Left", false);
    key("J", true);
    key("J", false);
    EXPECT_EQ(aims, 1);
    EXPECT_TRUE(cases.empty());

    equip(3, 4);  // his stick taps in pairs: the first tap throws a case the way he faces
    install();
    enter(0);
    waitReady();
    cases.clear();
    key("Left", true);
    key("Left", false);
    key("J", true);
    key("J", false);
    EXPECT_EQ(cases, std::vector<float>{-1.f});

    equip(5, 7);  // tyant's claws: each combo step raises its punch wave
    install();
    enter(0);
    waitReady();
    key("J", true);
    key("J", false);
    gameScene->comboStep2Ready = true;
    key("J", true);
    key("J", false);
    EXPECT_EQ(waves, (std::vector<std::string>{"attack", "attack_01"}));
}

TEST_F(BattleTest, TheSkillFlashFadesEveryFifthFrameAndTheSkillEndsOnItsClock)
{
    enter(0);  // lion: his skill whitens the screen
    waitReady();
    ASSERT_GT(skillAttr.continueTime, 1000);
    GameMap* m = map();
    zge::LayerColor* shade = zge::LayerColor::create(zge::Color4B(0, 0, 0, 150));
    m->getMapLayer()->addChild(shade, -1);
    m->shadeLayer = shade;
    m->skillRunning = true;
    m->skillCharged = false; // a skill's start restarts the charge
    gameScene->skillActive = true;
    gameScene->skillStartTime = millisecondNow();

    gameScene->gameSkillScreenRewhite();
    EXPECT_TRUE(gameScene->screenWhitened);
    EXPECT_EQ(shade->getColor(), zge::Color3B(255, 255, 255));
    EXPECT_EQ(shade->getOpacity(), 100);
    EXPECT_EQ(shade->getZOrder(), 999);
    frames(4);
    EXPECT_TRUE(gameScene->screenWhitened);
    frames(1);  // the fifth tick
    EXPECT_FALSE(gameScene->screenWhitened);
    EXPECT_EQ(gameScene->whitenTickCount, 0);
    EXPECT_EQ(shade->getColor(), zge::Color3B(0, 0, 0));
    EXPECT_EQ(shade->getOpacity(), 150);
    EXPECT_EQ(shade->getZOrder(), -1);
    gameScene->gameSkillRemoveScreenRewhite();  // not whitened: nothing to undo
    EXPECT_EQ(gameScene->whitenTickCount, 0);

    // The skill lasts its whole seconds, then the map's and the scene's flags drop.
    const int whole = skillAttr.continueTime / 1000 * 1000;
    frames(whole * 60 / 1000 - 10);
    EXPECT_TRUE(m->skillRunning);
    frames(20);
    EXPECT_FALSE(m->skillRunning);
    EXPECT_FALSE(m->skillCharged);
    EXPECT_FALSE(gameScene->skillActive);
}
