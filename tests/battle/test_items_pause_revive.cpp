// Treasure items, the pause, the revive offer and the failure, the companions of the escort,
// demolition and hostage levels: their rules, and a battle played through them.
#include "BattleTestSupport.h"

#include "battle/EnemyAttackSystem.h"
#include "battle/Hostage.h"
#include "battle/Item.h"
#include "battle/ItemSystem.h"
#include "battle/NPC.h"
#include "battle/NpcSystem.h"
#include "battle/PauseOverlays.h"
#include "data/HeroWeaponData.h"
#include "platform/NativeTools.h"
#include "platform/PlatformStandIn.h"
#include "state/BattleState.h"

using namespace battletest;

// ---- pure rules ----------------------------------------------------------------------------------

TEST(ReviveRules, PriceDoublesFromTenAndStaysAt160)
{
    // The index is the revive count: 10 doubled four times gives 160 at count 4, and counts 5 and
    // 6 stay there.
    const int expected[] = {10, 20, 40, 80, 160, 160, 160};
    for (int count = 0; count <= 6; ++count)
        EXPECT_EQ(revivePrice(count), expected[count]) << "revive count " << count;
    EXPECT_EQ(revivePrice(-1), 10); // the count starts below the first revive
}

TEST(DropRules, RatesAreAscendingLowerBounds)
{
    // The drop table is global, so each row is cleared first; rows an earlier battle loaded would
    // otherwise take part in the lookups below.
    for (DropTableEntry& e : dropTable)
        e = DropTableEntry();
    // Each row is a lower bound and an item type. Roll 59 is still under the second bound of 60
    // and gives type 2, while roll 60 gives type 0, which is a real item and not an empty result.
    dropTable[0] = {0, 2};
    dropTable[1] = {60, 0};
    dropTable[2] = {90, 5};
    const struct {
        int roll, type;
    } cases[] = {{0, 2}, {59, 2}, {60, 0}, {89, 0}, {90, 5}, {99, 5}};
    // The 3 is the number of rows to use. Each bound is tried with the roll just below it and the
    // roll exactly on it, and the range ends at 99.
    for (const auto& c : cases)
        EXPECT_EQ(GameMap::getItemId(c.roll, 3), c.type) << "roll " << c.roll;
    // Seven rows are more than the rule reads: the first row's item, whatever the roll.
    for (int i = 3; i < 7; ++i)
        dropTable[i] = {95 + i, 4};
    // The added rows have the bounds 98, 99, 100 and 101, so a search by lower bound would give
    // type 4 for roll 99. Type 2 shows that the first row was taken without such a search.
    EXPECT_EQ(GameMap::getItemId(99, 7), 2);
}

TEST(ItemRules, PlacementTypesAndEscortPace)
{
    // A drop at 40 is moved to 120, one at 80 stays where it is, so the shift applies near the
    // left edge only.
    EXPECT_EQ(itemPlacedX(40), 120);
    EXPECT_EQ(itemPlacedX(80), 80);
    // Valid types end at 21. Both ends beyond the range give a null skeleton, which
    // addTreasureItem passes on as a null item for type 22.
    EXPECT_EQ(itemSkeleton(22), nullptr);
    EXPECT_EQ(itemSkeleton(-1), nullptr);
    EXPECT_NE(itemSkeleton(21), nullptr);
    // The argument is the gap to the hero: at 500 the escort's step is twice the one at 400. The
    // escort battle further down multiplies these two steps by its ticks.
    EXPECT_FLOAT_EQ(escortStep(500), 3.0f);
    EXPECT_FLOAT_EQ(escortStep(400), 1.5f);
    // The second argument is the side. The barrier lies 200 nearer to the origin than the hostage,
    // and side -1 mirrors both places as well as the direction the barrier faces.
    const HostagePlace right = hostagePlace(500, 1);
    EXPECT_FLOAT_EQ(right.x, 500);
    EXPECT_FLOAT_EQ(right.barrierX, 300);
    const HostagePlace left = hostagePlace(500, -1);
    EXPECT_FLOAT_EQ(left.x, -500);
    EXPECT_FLOAT_EQ(left.barrierX, -300);
    EXPECT_FLOAT_EQ(left.barrierFacing, -1);
}

// ---- a battle ---------------------------------------------------------------------------------------

class OverlaysTest : public BattleTest {
protected:
    void SetUp() override
    {
        BattleTest::SetUp();
        PlatformStandIn::instance().reset();
    }
    void TearDown() override
    {
        BattleTest::TearDown();
        isGameRevive = false; // a test may end with the offer open
    }
    // The cast gives null when another overlay implementation is installed, so the tests calling
    // through this need the PauseOverlays one in place.
    PauseOverlays* overlays() const { return dynamic_cast<PauseOverlays*>(gameScene->systems().overlays.get()); }
    /// The hero's life runs out; frames until the revive offer (or the failure) is up.
    void die()
    {
        // Life is emptied and the death step called directly, so no enemy is needed. The wait is
        // limited to 600 frames: if neither the offer nor the failure (scene index 3) comes, the
        // test goes on and its expectations report it.
        mqd_player->playerMaxLife = 0;
        heroDeathStep(gameScene, true);
        for (int i = 0; i < 600 && !gameScene->isReviveDialogOpen() && mainGameSceneIndex != 3; ++i)
            frames(1);
    }
    int barPercent() const
    {
        // A closed dialog or a missing bar gives -1, a value no percentage has, so a comparison
        // fails instead of reading through null.
        zge::UIWidget* root = gameScene->getReviveDialogRoot();
        auto* bar = root ? dynamic_cast<zge::UILoadingBar*>(root->seekWidgetByName("dialog_bar01")) : nullptr;
        return bar ? bar->getPercent() : -1;
    }
    // Calls a button handler as if the finger had just been lifted. The sender is null, so a
    // handler used this way cannot rely on it.
    void release(void (PauseOverlays::*button)(zge::Ref*, zge::UITouchEventType))
    {
        (overlays()->*button)(nullptr, zge::UI_TOUCH_RELEASED);
    }
    bool layerUp(int tag) const { return gameScene->getPopupLayer()->getChildByTag(tag) != nullptr; }
    // Drops an item at the hero's height and runs frames until it lies on the ground, for at most
    // 300 frames. The result is null for a type without an item, and an item still falling is
    // possible after the limit, so callers check.
    Item* addItem(int type, float x)
    {
        Item* item = ItemSystem::addTreasureItem(gameScene, type, zge::Vec2(x, mqd_player->getPositionY()));
        for (int i = 0; i < 300 && item && !item->getItemFallGround(); ++i)
            frames(1);
        return item;
    }
};

TEST_F(OverlaysTest, UntouchedOfferCountsDownToTheFailureAndSavesTheMainFile)
{
    enter(1);
    waitReady();
    die();
    ASSERT_TRUE(gameScene->isReviveDialogOpen());
    EXPECT_EQ(barPercent(), 100);
    EXPECT_EQ(overlays()->shownPrice(), 10);
    // Showing the offer does not raise the count; otherwise the first price would already be 20.
    EXPECT_EQ(map()->reviveCount, 0);
    // Unsaved progress in memory must reach the file with the failure.
    gameHistoryData.blueDiamond = 77;
    // The offer lasts 5000 ms, so half of it leaves the bar at 50. The tolerance of 1 takes in the
    // time of the frame itself, about 17 ms or a third of a percent.
    zge::Clock::advanceMs(2500);
    frames(1);
    EXPECT_NEAR(barPercent(), 50, 1);
    EXPECT_FALSE(layerUp(kFailureLayerTag));
    zge::Clock::advanceMs(2500);
    frames(2);
    EXPECT_FALSE(gameScene->isReviveDialogOpen());
    EXPECT_TRUE(layerUp(kFailureLayerTag));
    EXPECT_EQ(mainGameSceneIndex, 3);
    // The value in memory is wiped before reading, so the 77 can come only from the file.
    gameHistoryData.blueDiamond = 0;
    ASSERT_TRUE(readGameData());
    EXPECT_EQ(gameHistoryData.blueDiamond, 77);
}

TEST_F(OverlaysTest, PayingExactlyThePriceLeavesNoneAndTheNextPriceIsMissing)
{
    // Exactly the first price: the payment must accept a balance equal to the price, not just one
    // above it.
    gameHistoryData.blueDiamond = 10;
    enter(1);
    waitReady();
    die();
    release(&PauseOverlays::reviveDialogOkCallback);
    EXPECT_EQ(gameHistoryData.blueDiamond, 0);
    EXPECT_EQ(mqd_player->playerMaxLife, static_cast<int>(map()->heroMaxLife));
    EXPECT_FALSE(isGamePause);
    EXPECT_FALSE(isGameRevive);
    EXPECT_EQ(mqd_player->actionState, PLAYER_ACTION_STAND);
    frames(5);
    EXPECT_FALSE(gameScene->heroDeathRun);

    // The second revive costs 20: with none left the notice comes, nothing is charged, and its
    // button ends the level.
    die();
    EXPECT_EQ(overlays()->shownPrice(), 20);
    release(&PauseOverlays::reviveDialogOkCallback);
    EXPECT_EQ(gameHistoryData.blueDiamond, 0);
    EXPECT_FALSE(isGameRevive);
    ASSERT_NE(gameScene->getChildByName("noticeDialog"), nullptr);
    release(&PauseOverlays::uiGameCancelButton);
    EXPECT_TRUE(layerUp(kFailureLayerTag));
}

TEST_F(OverlaysTest, NoBlowLandsOnAFallenHeroTheRevivingOneOrAWonLevel)
{
    // Enough for the first price of 10, so the revive below cannot be refused for lack of
    // diamonds.
    gameHistoryData.blueDiamond = 100;
    enter(1);
    waitReady();
    const int full = static_cast<int>(map()->heroMaxLife);
    mqd_player->playerMaxLife = 5;
    EnemyAttackSystem::gameRoleHurtBloodFunc(gameScene, nullptr);
    EXPECT_EQ(mqd_player->playerMaxLife, 0); // the killing blow takes what is left, no more
    die();
    EnemyAttackSystem::gameRoleHurtBloodFunc(gameScene, nullptr);
    EXPECT_EQ(mqd_player->playerMaxLife, 0);

    // Revived, he is sheltered while the revive animation plays, then hit again.
    release(&PauseOverlays::reviveDialogOkCallback);
    EXPECT_EQ(mqd_player->playerMaxLife, full);
    EXPECT_TRUE(map()->heroDownFlag);
    // The shelter lasts as long as heroDownFlag. The assertion after the loop tells a flag that
    // stayed up from a blow that did no harm.
    for (int i = 0; i < 600 && map()->heroDownFlag; ++i)
        frames(1);
    ASSERT_FALSE(map()->heroDownFlag);
    EXPECT_FALSE(gameScene->heroFallen());
    EnemyAttackSystem::gameRoleHurtBloodFunc(gameScene, nullptr);
    EXPECT_LT(mqd_player->playerMaxLife, full);

    // The decisive kill has been made: the victory is on its way and nothing hurts him meanwhile.
    const int life = mqd_player->playerMaxLife;
    // No frame runs between this call and the blow, so the timer waiting under this key is the one
    // thing that has changed. The protection hangs on it, and the key has to match.
    gameScene->scheduleOnce([](float dt) { gameScene->GameScene_gameOver(dt); }, "GameScene::GameScene_gameOver", 0.8f);
    EnemyAttackSystem::gameRoleHurtBloodFunc(gameScene, nullptr);
    EXPECT_EQ(mqd_player->playerMaxLife, life);
}

TEST_F(OverlaysTest, VideoReviveOncePerLevelAndOnlyWithItsReward)
{
    enter(1);
    waitReady();
    die();
    ASSERT_TRUE(overlays()->videoOffered());
    release(&PauseOverlays::reviveDialogClose);
    EXPECT_TRUE(gameScene->videoReviveUsed);
    EXPECT_FALSE(isGameRevive); // the countdown stops while the video plays
    // Longer than the 5 s of the offer: a countdown still running would have brought up the
    // failure by now.
    zge::Clock::advanceMs(6000);
    frames(1);
    EXPECT_FALSE(layerUp(kFailureLayerTag));
    PlatformStandIn::instance().finishVideoNow();
    frames(2);
    EXPECT_GT(mqd_player->playerMaxLife, 0);
    EXPECT_FALSE(isGamePause);
    frames(5);

    // The second death is in the same level, where videoReviveUsed is already set, so the offer
    // comes without the video.
    die();
    EXPECT_FALSE(overlays()->videoOffered());
}

TEST_F(OverlaysTest, WatchedVideoRevivesOnTheBackKeyAndAnUnrewardedOneFails)
{
    enter(1);
    waitReady();
    die();
    release(&PauseOverlays::reviveDialogClose);
    // Watching goes through the background: its pause comes first, the reward while it is up.
    gameScene->gamePause();
    // A reward that arrives under a pause is only noted in videoRevivePending; the revive itself
    // waits until play resumes.
    PlatformStandIn::instance().finishVideoNow();
    frames(1);
    EXPECT_TRUE(gameScene->videoRevivePending);
    EXPECT_LE(mqd_player->playerMaxLife, 0); // not before the player goes on
    gameScene->keyBackClicked();             // the player's own pause over the background's
    EXPECT_EQ(mainGameSceneIndex, 1);
    // The second Back resumes play and carries out the pending revive at once: the flag is down
    // and life is back before another frame runs.
    gameScene->keyBackClicked();
    EXPECT_FALSE(gameScene->videoRevivePending);
    EXPECT_GT(mqd_player->playerMaxLife, 0);
    EXPECT_FALSE(isGamePause);
    frames(5);
}

TEST_F(OverlaysTest, VideoClosedWithoutItsRewardEndsTheLevelWhenPlayResumes)
{
    enter(1);
    waitReady();
    die();
    release(&PauseOverlays::reviveDialogClose);
    gameScene->gamePause();
    // With no reward noted, resuming turns the abandoned offer into the failure straight away,
    // without a frame in between.
    overlays()->continueGameCallback(gameScene);
    EXPECT_TRUE(layerUp(kFailureLayerTag));
    EXPECT_LE(mqd_player->playerMaxLife, 0);
    // A reward that comes after all revives nobody.
    PlatformStandIn::instance().finishVideoNow();
    frames(2);
    EXPECT_LE(mqd_player->playerMaxLife, 0);
    EXPECT_TRUE(layerUp(kFailureLayerTag));
}

TEST_F(OverlaysTest, VideoEndingAfterTheBattleLeftReachesNothing)
{
    enter(1);
    waitReady();
    die();
    release(&PauseOverlays::reviveDialogClose);
    // Kept as a plain address for comparison and never read through, since the battle it belongs
    // to is gone after the scene change.
    const void* battleListener = NativeTools::getInstance()->listenerTarget();
    ASSERT_NE(battleListener, nullptr);
    ui_change(MQD_UI_SELECT_GATE);
    frames(3);
    // The battle must have given up the listener by now, or the video finishing below would call
    // into a scene that was left.
    EXPECT_NE(NativeTools::getInstance()->listenerTarget(), battleListener);
    PlatformStandIn::instance().finishVideoNow();
    frames(2);
    EXPECT_EQ(mqd_context.currentIndex, MQD_UI_SELECT_GATE);
}

TEST_F(OverlaysTest, BackOverTheBackgroundsPauseCountsTheSurvivalTimeOnce)
{
    enter(999);
    waitReady();
    // Two seconds of play, so that there is a survival time above zero to count.
    frames(120);
    gameScene->gamePause(); // going to the background
    const int32_t counted = map()->frozenRemaining;
    EXPECT_GT(counted, 0);
    // Three seconds pass under the first pause. Were the time added again by the second pause,
    // frozenRemaining would grow by at least these 3000 ms.
    zge::Clock::advanceMs(3000);
    gameScene->keyBackClicked(); // the player's own pause over it
    EXPECT_EQ(mainGameSceneIndex, 1);
    EXPECT_TRUE(layerUp(kPauseLayerTag));
    EXPECT_EQ(map()->frozenRemaining, counted);
}

TEST_F(OverlaysTest, BackPausesAndResumesAndLeavesTheFailure)
{
    enter(1);
    waitReady();
    gameScene->keyBackClicked();
    EXPECT_TRUE(layerUp(kPauseLayerTag));
    EXPECT_TRUE(isGamePause);
    EXPECT_EQ(mainGameSceneIndex, 1);
    const float x = heroX();
    key("D", true);
    frames(30);
    EXPECT_EQ(heroX(), x); // nothing moves under the pause
    key("D", false);
    gameScene->keyBackClicked();
    EXPECT_FALSE(layerUp(kPauseLayerTag));
    EXPECT_FALSE(isGamePause) << gameScene->heroDownOrRevivePending() << gameScene->videoRevivePending;
    EXPECT_EQ(mainGameSceneIndex, 0);

    // The failure is raised directly, without a death. Here Back does not resume anything but
    // leaves for the level selection.
    gameScene->missionFailedFunc();
    EXPECT_TRUE(layerUp(kFailureLayerTag));
    gameScene->keyBackClicked();
    frames(2);
    EXPECT_EQ(mqd_context.currentIndex, MQD_UI_SELECT_GATE);
}

TEST_F(OverlaysTest, WalkingIntoAnItemGivesItsEffectStandingStillDoesNot)
{
    enter(1);
    waitReady();
    mqd_player->playerMaxLife = 100;
    Item* item = addItem(0, heroX());
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->getItemFallGround());
    frames(5);
    EXPECT_EQ(map()->itemArray.size(), 1u); // standing on it picks nothing up
    key("D", true);
    // One frame with the key held is enough, because the pick-up is tested as the hero takes a
    // step.
    frames(1);
    key("D", false);
    EXPECT_EQ(map()->itemArray.size(), 0u);
    EXPECT_EQ(mqd_player->playerMaxLife, static_cast<int>(map()->heroMaxLife));
}

TEST_F(OverlaysTest, MaterialsReachTheSaveBombsWithoutASoldierOnlyCount)
{
    enter(1);
    waitReady();
    // Counts are compared with their values at the start, so the test does not depend on what the
    // save already holds.
    const int plans = gameHistoryData.blueprintTotal;
    // Materials are stored by type minus 6: type 6 is slot 0 and type 12 is slot 6.
    const int gold = gameHistoryData.materialCount[0], plan12 = gameHistoryData.materialCount[12 - 6];
    // The effects are applied directly, without the fall or the pick-up. Types 6 and 12 each fill
    // their own slot, but blueprintTotal rises by one in all; type 21 is the bomb and raises
    // explosionCounter.
    for (int type : {6, 12, 21}) {
        Item* item = ItemSystem::addTreasureItem(gameScene, type, zge::Vec2(300, 200));
        ASSERT_NE(item, nullptr);
        ItemSystem::handleItemFunction(gameScene, item);
    }
    EXPECT_EQ(gameHistoryData.materialCount[0], gold + 1);
    EXPECT_EQ(gameHistoryData.materialCount[12 - 6], plan12 + 1);
    EXPECT_EQ(gameHistoryData.blueprintTotal, plans + 1);
    EXPECT_EQ(map()->explosionCounter, 1);
    EXPECT_EQ(ItemSystem::addTreasureItem(gameScene, 22, zge::Vec2(300, 200)), nullptr);
}

TEST_F(OverlaysTest, MedicalBoxExpiresBlueprintStays)
{
    enter(1);
    waitReady();
    Item* box = addItem(0, heroX() + 400);
    Item* plan = addItem(9, heroX() + 400);
    ASSERT_TRUE(box && plan);
    // Expiry takes the box out of itemArray. This reference keeps the object alive, so its address
    // cannot pass to a new item before the check at the end.
    zge::RefPtr<Item> keepBox(box);
    // After 10 s the box is in stand phase 2, and 3 s later it is gone. The blueprint dropped
    // beside it lasts through the same 13 s.
    zge::Clock::advanceMs(10000);
    frames(1);
    EXPECT_EQ(box->getStandPhase(), 2);
    zge::Clock::advanceMs(3000);
    frames(1);
    EXPECT_FALSE(map()->itemArray.contains(box));
    EXPECT_TRUE(map()->itemArray.contains(plan));
}

TEST_F(OverlaysTest, TwoPowerUpsFiveSecondsApartEndTenSecondsAfterTheSecond)
{
    enter(1);
    waitReady();
    Item* first = ItemSystem::addTreasureItem(gameScene, 2, zge::Vec2(300, 200));
    ItemSystem::handleItemFunction(gameScene, first);
    EXPECT_GT(map()->itemAttackBonus, 0);
    zge::Clock::advanceMs(5000);
    frames(1);
    Item* second = ItemSystem::addTreasureItem(gameScene, 2, zge::Vec2(300, 200));
    ItemSystem::handleItemFunction(gameScene, second);
    // Now 14.9 s after the first power-up, which alone would have ended at 10 s; the second runs
    // to 15 s. The 200 ms below pass that mark, so the times neither add up nor end with the
    // first.
    zge::Clock::advanceMs(9900);
    frames(1);
    EXPECT_GT(map()->itemAttackBonus, 0);
    zge::Clock::advanceMs(200);
    frames(1);
    EXPECT_EQ(map()->itemAttackBonus, 0);
}

TEST_F(OverlaysTest, BrokenBoxDropsItsTablesItem)
{
    enter(1);
    waitReady();
    Person* box = map()->addTreasureBox(901, 1, static_cast<int>(heroX()) + 200, 195, 10);
    ASSERT_NE(box, nullptr);
    ItemSystem::handleDropTreasureBox(gameScene, box);
    ItemSystem::handleDropTreasureBox(gameScene, box); // a box breaks once
    ASSERT_EQ(map()->itemArray.size(), 1u);
    auto* item = dynamic_cast<Item*>(map()->itemArray[0]);
    // dropTable_901: copper 0-59, medical box 60-79, shells 80-99.
    EXPECT_TRUE(item->getItemType() == 8 || item->getItemType() == 0 || item->getItemType() == 1);
}

TEST_F(OverlaysTest, EscortWalksItsDistanceFasterWhenLeftBehind)
{
    enter(10);
    waitReady();
    NPC* npc = NpcSystem::npcOf(map());
    ASSERT_NE(npc, nullptr);
    npc->npc_setPositionX(100);
    const float before = map()->distanceCounter;
    frames(60); // 20 ticks, the hero 340 px ahead
    // A tick comes every third frame, so 60 frames make 20 ticks of 1.5, or 30. The tolerance
    // allows two ticks more or less, depending on where in the cycle the count starts.
    EXPECT_NEAR(map()->distanceCounter - before, 20 * 1.5f, 3.1f);
    // The gap is now 800, which brings the faster step: 20 ticks of 3 are 60.
    mqd_player->setPositionX(900);
    npc->npc_setPositionX(100);
    const float mid = map()->distanceCounter;
    frames(60);
    EXPECT_NEAR(map()->distanceCounter - mid, 20 * 3.0f, 6.1f);
    // The escort has no separate life here: the hero's life, measured against the escort's
    // maximum, is what his bar shows. Four frames are enough for one tick to pass it on.
    mqd_player->playerMaxLife = static_cast<int>(npc->getMaxLife() / 2);
    frames(4);
    EXPECT_NEAR(npc->lifePercent(), 50, 0.5);
}

TEST_F(OverlaysTest, LastBombFlashesClearsTheEnemiesAndEndsTheDemolition)
{
    enter(11);
    waitReady();
    NPC* npc = NpcSystem::npcOf(map());
    ASSERT_NE(npc, nullptr);
    // The number of charges still to be set. The loop below hands out three bombs and relies on
    // this start value.
    ASSERT_EQ(gateGeneralData.taskParameter1, 3);
    for (int bomb = 0; bomb < 3 && !map()->explosionDone; ++bomb) {
        // Each point in turn on screen, the soldier beside it.
        int i = 0;
        while (npc->pointClaimed(i))
            ++i;
        // Screen position is layer offset plus map position, so a point at 1000 needs an offset of
        // -600 to appear at 400.
        map()->getMapLayer()->setPositionX(400.f - static_cast<float>(map()->explosionPosX[i]));
        Item* item = ItemSystem::addTreasureItem(gameScene, ITEM_TYPE_BOMB, zge::Vec2(300, 200));
        ItemSystem::handleItemFunction(gameScene, item);
        EXPECT_TRUE(npc->getNpcIsSettingBombState());
        for (int f = 0; f < 900 && npc->getNpcIsSettingBombState(); ++f)
            frames(1);
        EXPECT_FALSE(npc->getNpcIsSettingBombState());
    }
    EXPECT_LE(gateGeneralData.taskParameter1, 0);
    EXPECT_TRUE(map()->holdFlag);
    // The end of the last charge raises holdFlag, while explosionDone may follow later, so up to
    // 15 s are allowed for it.
    for (int f = 0; f < 900 && !map()->explosionDone; ++f)
        frames(1);
    EXPECT_TRUE(map()->explosionDone);
    EXPECT_EQ(map()->enemyArray.size(), 0u);
    // The slots stay in the container with null in them, so code walking dynamiteSoldier has to
    // check each one.
    for (BoneSprite* point : map()->dynamiteSoldier)
        EXPECT_EQ(point, nullptr);
    frames(120);
    EXPECT_EQ(mainGameSceneIndex, 2); // the task wins the level
}

TEST_F(OverlaysTest, ChargeBrokenOffByTheHerosDeathIsSetAgainAfterTheRevive)
{
    gameHistoryData.blueDiamond = 100;
    enter(11);
    waitReady();
    NPC* npc = NpcSystem::npcOf(map());
    ASSERT_NE(npc, nullptr);
    map()->getMapLayer()->setPositionX(400.f - static_cast<float>(map()->explosionPosX[0]));
    // The bomb is counted by hand and the step called directly, which starts the charge without
    // dropping an item.
    ++map()->explosionCounter;
    ASSERT_TRUE(npc->demolitionStep(true));
    const int point = npc->getPointIndex();
    frames(10); // on his way
    die();
    release(&PauseOverlays::reviveDialogOkCallback);
    // The revive has to free both the soldier and his point. A claim left behind would keep the
    // point from being chosen again, and the task could not be finished.
    EXPECT_FALSE(npc->getNpcIsSettingBombState());
    EXPECT_FALSE(npc->pointClaimed(point));
    ++map()->explosionCounter;
    map()->getMapLayer()->setPositionX(400.f - static_cast<float>(map()->explosionPosX[point]));
    EXPECT_TRUE(npc->demolitionStep(true));
    EXPECT_EQ(npc->getPointIndex(), point);
}

TEST_F(OverlaysTest, HostageRescuesCountUntilTheLevelIsWon)
{
    enter(13);
    waitReady();
    Hostage* h = NpcSystem::hostageOf(map());
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->getTotal(), 3);
    for (int k = 0; k < 3; ++k) {
        // She stands before the hero where his next step scrolls the road; that step reaches her.
        mqd_player->setPositionX(director->getWinSize().width / 2);
        map()->enemyArray.clear(); // no barrier holds the step
        h->setHostageSpritePosX(heroX());
        key("D", true);
        frames(1);
        key("D", false);
        EXPECT_TRUE(h->getrecueHostageSucessValue() || h->getrecueAllHostageSucessValue()) << "rescue " << k;
        // The next round needs a fresh rescue, so the running one is played out first. After the
        // last hostage the flag for all is up and there is nothing to wait for.
        for (int f = 0; f < 600 && h->getrecueHostageSucessValue() && !h->getrecueAllHostageSucessValue(); ++f)
            frames(1);
    }
    EXPECT_TRUE(h->getrecueAllHostageSucessValue());
    frames(120);
    EXPECT_EQ(mainGameSceneIndex, 2);
}
