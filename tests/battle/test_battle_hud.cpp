// The battle's HUD as a player meets it: weapon switching, reloading for gold, the skill button and
// its charge, the guides that wait on them; and the map's overlays that go with them.
#include "BattleTestSupport.h"

#include <algorithm>
#include <cstdio>

#include "battle/GameSceneHud.h"
#include "data/HeroWeaponData.h"
#include "data/ReadString.h"
#include "ui/BeginnerGuid.h"

#include "zge/AudioEngine.h"
#include "zge/Harness.h"
#include "zge/Menu.h"

namespace battletest {
namespace {

// Tests here write the saved data first, through loadout(), then call enter(), then act by taps
// and keys on nodes found by name. Results are read from the map, the player and the saved data.
class HudTest : public BattleTest {
protected:
    /// Hero 0 with the weapons of `slots` (-1: that slot is unused), slot 0 in hand.
    void loadout(std::initializer_list<int> slots)
    {
        // Slots beyond the end of the list keep what they held before; pass -1 to empty one.
        gameHistoryData.currentHero = 0;
        int i = 0;
        for (int weapon : slots) {
            // The used flag comes from the sign alone: -1 gives 0, while any number from 0 up
            // gives 1, even one that names no weapon.
            gameHistoryData.heroData[0].weaponSlot[i] = {static_cast<uint8_t>(weapon >= 0), {0, 0, 0}, weapon};
            if (i == 0 && weapon >= 0)
                gameHistoryData.currentWeapon = weapon;
            ++i;
        }
    }
    GameSceneHud* hud() const { return dynamic_cast<GameSceneHud*>(gameScene->systems().hud.get()); }
    /// A tap on the centre of the visible node named `name`, as a finger would.
    void tapNode(const std::string& name)
    {
        // A failed ASSERT leaves this helper but not the test that called it, so the steps after a
        // missing node still run and may report failures of their own.
        zge::Node* n = zge::Harness::findNodeByKey(name);
        ASSERT_NE(n, nullptr) << name;
        const zge::Rect box = n->getWorldBoundingBox();
        // Both phases carry the same touch id, so the release belongs to the press. No frame runs
        // between them.
        touch(5, box.getMidX(), box.getMidY(), zge::TouchPhase::Began);
        touch(5, box.getMidX(), box.getMidY(), zge::TouchPhase::Ended);
    }
    // The lookup gives null for a node that is not showing, so a hidden node and an absent one
    // read the same here.
    bool visible(const std::string& name) const { return zge::Harness::findNodeByKey(name) != nullptr; }
    void press(const std::string& k)
    {
        // Press and release come with no frame between them, so what the key does must happen on
        // the event itself and not in a later update that looks for a held key.
        key(k, true);
        key(k, false);
    }
};

TEST_F(HudTest, TheSwitchCyclesFourLoadedSlotsAndIgnoresASecondPressWithin400Ms)
{
    // Slot 0 is the weapon in hand, and the other three are the spares the cursor walks through.
    // Each switch exchanges the hand with the slot under the cursor.
    loadout({USER_ID_PISTOL, USER_ID_MACHINEGUN, USER_ID_GRENADE, USER_ID_SWORD});
    enter(2);
    waitReady();
    ASSERT_EQ(map()->loadedSlotCount, 4);
    // In hand after each press, and the slot the press used.
    const int expectWeapon[] = {USER_ID_MACHINEGUN, USER_ID_GRENADE, USER_ID_SWORD, USER_ID_PISTOL};
    // After slot 3 the cursor goes back to 1, not 0, since slot 0 stands for the hand.
    const int expectCursor[] = {1, 2, 3, 1};
    for (int i = 0; i < 4; ++i) {
        tapNode("switchButton");
        EXPECT_EQ(map()->slotCursor, expectCursor[i]) << "press " << i;
        EXPECT_EQ(mqd_player->weaponId, expectWeapon[i]) << "press " << i;
        // The flag has to follow the weapon on each switch: it is set for the machine gun and
        // cleared again when the grenade comes in.
        EXPECT_EQ(continuPressed, mqd_player->weaponId == USER_ID_MACHINEGUN);
        frames(30); // 500 ms
    }
    // The slots hold what was swapped out: pistol went to 1 and came back, so 1 holds the sword.
    EXPECT_EQ(map()->spareWeapon1, USER_ID_SWORD);
    // The second press put the machine gun here when it took the grenade, and the third put the
    // grenade in slot 3 when it took the sword.
    EXPECT_EQ(map()->spareWeapon2, USER_ID_MACHINEGUN);
    EXPECT_EQ(map()->spareWeapon3, USER_ID_GRENADE);

    tapNode("switchButton");
    frames(6); // 100 ms later: refused
    tapNode("switchButton");
    // The fifth press moved the cursor from 1 to 2 and took the machine gun. Had the refused one
    // counted, the cursor would be at 3.
    EXPECT_EQ(map()->slotCursor, 2);
    EXPECT_EQ(mqd_player->weaponId, USER_ID_MACHINEGUN);
    // The key does the same as the button.
    frames(30);
    // The half second before this key puts it outside the 400 ms window that also holds for the
    // button.
    press("Q");
    EXPECT_EQ(map()->slotCursor, 3);
}

TEST_F(HudTest, OneLoadedSlotMakesTheSwitchDoNothingAndAnEmptySpareSlotToo)
{
    // The machine gun sits behind an empty slot, so it is left out of the count although its slot
    // is loaded.
    loadout({USER_ID_PISTOL, -1, USER_ID_MACHINEGUN, -1});
    enter(2);
    waitReady();
    EXPECT_EQ(map()->loadedSlotCount, 1); // counted up to the first empty slot
    tapNode("switchButton");
    EXPECT_EQ(mqd_player->weaponId, USER_ID_PISTOL);
    EXPECT_EQ(map()->slotCursor, 0);
    // The waits keep each tap clear of the 400 ms window, so a tap without effect can be put down
    // to the slot and not to the timing.
    frames(30);
    tapNode("spareSlot1"); // empty
    EXPECT_EQ(mqd_player->weaponId, USER_ID_PISTOL);
    frames(30);
    tapNode("spareSlot2"); // loaded, though past the count
    EXPECT_EQ(mqd_player->weaponId, USER_ID_MACHINEGUN);
    // A tap on a spare slot exchanges directly with that slot, whatever the count says: the pistol
    // now lies where the machine gun was.
    EXPECT_EQ(map()->spareWeapon2, USER_ID_PISTOL);
    // The weapon that comes in brings its own magazine, here still full, and not the pistol's
    // count.
    EXPECT_EQ(mqd_player->bulletNum, weaponBulletCapacityItemMax[USER_ID_MACHINEGUN]);
}

TEST_F(HudTest, ASavedSlotNamingNoWeaponCountsAsEmpty)
{
    loadout({USER_ID_PISTOL, 42, USER_ID_SWORD, -1});
    // loadout() has already set this flag, as 42 is not negative; it is repeated as the point of
    // the test. The slot claims to be used, so it must be turned down for its weapon number.
    gameHistoryData.heroData[0].weaponSlot[1].used = 1;
    enter(2);
    waitReady();
    // The sword in slot 2 is not counted either, because counting stops at the bad slot 1.
    EXPECT_EQ(map()->loadedSlotCount, 1);
    EXPECT_FALSE(normalWeaponLoadItem[1].loaded);
    auto* icon = dynamic_cast<zge::Sprite*>(zge::Harness::findNodeByKey("spareIcon1"));
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->getFrameName(), "gameScene_lock.png");
    frames(30);
    tapNode("spareSlot1");
    EXPECT_EQ(mqd_player->weaponId, USER_ID_PISTOL);
}

TEST_F(HudTest, TheLastShotShowsTheReloadHintAndButtonAtOnce)
{
    // With this flag at 1 the guide stays closed when the magazine runs out, so the battle is not
    // paused and the hint and button can be seen by themselves.
    beginnerGuideData.bulletAddBeginnerGuide = 1;
    loadout({USER_ID_MACHINEGUN});
    enter(2);
    waitReady();
    EXPECT_FALSE(visible("reloadButton"));
    EXPECT_FALSE(visible("reloadHint"));
    // The rounds are kept twice, on the player and in the table by weapon. Both are set to 1 so
    // that they agree, and both must reach 0 with the shot.
    mqd_player->bulletNum = 1;
    weaponBulletCapacityItemNum[USER_ID_MACHINEGUN] = 1;
    key("J", true);
    // The loop gives the shot up to 120 frames, which is 2 s, but stops on the frame the count
    // reaches 0. The checks below therefore see the HUD without any further frame to catch up.
    for (int i = 0; i < 120 && mqd_player->bulletNum > 0; ++i)
        frames(1);
    ASSERT_EQ(mqd_player->bulletNum, 0);
    EXPECT_EQ(weaponBulletCapacityItemNum[USER_ID_MACHINEGUN], 0);
    EXPECT_TRUE(visible("reloadButton"));
    EXPECT_TRUE(visible("reloadHint"));
    auto* label = dynamic_cast<zge::Label*>(zge::Harness::findNodeByKey("bulletCount"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "0");
    EXPECT_FALSE(isGamePause); // the reload guide has been shown before
    key("J", false);
}

TEST_F(HudTest, TheFirstEmptyMagazineOpensTheReloadGuideAndTheReloadReleasesIt)
{
    // A flag of 0 means the guide is still owed, so the first empty magazine opens it.
    beginnerGuideData.bulletAddBeginnerGuide = 0;
    gameHistoryData.goldMoney = 5000;
    loadout({USER_ID_MACHINEGUN});
    enter(2);
    waitReady();
    mqd_player->bulletNum = 1;
    weaponBulletCapacityItemNum[USER_ID_MACHINEGUN] = 1;
    // No shot is fired: this one call, made with a single round left, has to treat the magazine as
    // empty and open the guide.
    hud()->drawGameSceneBulletCapacityRefresh(true);
    EXPECT_TRUE(isGamePause);
    EXPECT_TRUE(map()->holdFlag);
    auto* guide = dynamic_cast<BeginnerGuid*>(gameScene->getChildByTag(kTutorialOverlayTag));
    ASSERT_NE(guide, nullptr);
    // The picture used as the stencil tells which button the guide has cut out, so this checks
    // that it points at the reload button.
    EXPECT_EQ(guide->getStencil()->getFrameName(), "gamescene_reload_button.png");
    // The tap lands in the guide's cut-out and goes on to the reload button below it.
    tapNode("reloadButton");
    EXPECT_EQ(gameScene->getChildByTag(kTutorialOverlayTag), nullptr);
    EXPECT_FALSE(isGamePause);
    EXPECT_FALSE(map()->holdFlag);
    // By the end of the tap the guide is marked as done in the saved data, along with the reload
    // itself.
    EXPECT_EQ(beginnerGuideData.bulletAddBeginnerGuide, 1);
    const int full = weaponBulletCapacityItemMax[USER_ID_MACHINEGUN];
    EXPECT_EQ(mqd_player->bulletNum, full);
    // The charge is for a full magazine, rounds times the price of one, taken from the 5000.
    EXPECT_EQ(gameHistoryData.goldMoney, 5000 - full * weaponBulletPerItemPrice[USER_ID_MACHINEGUN]);
    EXPECT_FALSE(visible("reloadButton"));
}

TEST_F(HudTest, ReloadingWithExactlyTheCostIsRefusedAndAFullWeaponCostsNothing)
{
    beginnerGuideData.bulletAddBeginnerGuide = 1;
    loadout({USER_ID_GRENADE});
    enter(2);
    waitReady();
    const int w = USER_ID_GRENADE;
    const int cost = weaponBulletCapacityItemMax[w] * weaponBulletPerItemPrice[w];
    // With a cost of 0 the refusal below would have nothing to refuse.
    ASSERT_GT(cost, 0);
    mqd_player->bulletNum = 0;
    weaponBulletCapacityItemNum[w] = 0;
    // The counts were changed behind the HUD's back, so it is told to redraw from them.
    hud()->drawGameSceneBulletCapacityRefresh(false);

    gameHistoryData.goldMoney = cost; // would leave none: refused
    press("R");
    EXPECT_EQ(gameHistoryData.goldMoney, cost);
    EXPECT_EQ(mqd_player->bulletNum, 0);
    EXPECT_TRUE(isGamePause);
    // The refusal opens a dialog of kind 0 and pauses the battle; kind -1, checked further down,
    // means that no dialog is open.
    EXPECT_EQ(gameScene->dialogKind, 0);
    auto* word = dynamic_cast<zge::UILabel*>(zge::Harness::findNodeByKey("label_word"));
    ASSERT_NE(word, nullptr);
    EXPECT_EQ(word->getStringValue(), ReadString::getInstance()->parse("UI4_warning2"));
    // Its button closes it and the battle goes on.
    tapNode("button_no");
    EXPECT_FALSE(isGamePause);
    EXPECT_EQ(gameScene->dialogKind, -1);

    // One coin over the cost is the smallest sum that is accepted, and it leaves exactly 1.
    gameHistoryData.goldMoney = cost + 1;
    press("R");
    EXPECT_EQ(gameHistoryData.goldMoney, 1);
    EXPECT_EQ(mqd_player->bulletNum, weaponBulletCapacityItemMax[w]);

    // Full: nothing is charged (the reload sound still plays).
    gameHistoryData.goldMoney = 500;
    zge::SilentAudioBackend* silent = zge::AudioEngine::silentBackend();
    ASSERT_NE(silent, nullptr);
    // The reload just above has played the same sound, so the record is emptied before the call
    // under test.
    silent->clearRequests();
    // The reload button goes away once the magazine is full, which leaves no node to tap, so its
    // callback is called directly.
    hud()->GameSceneAddWeaponBulletCallback(nullptr);
    EXPECT_EQ(gameHistoryData.goldMoney, 500);
    const auto played = silent->effectsPlayed();
    EXPECT_NE(std::find(played.begin(), played.end(), "AndroidSound/reload.OGG"), played.end());
}

TEST_F(HudTest, TheSkillFiresFromTheHudAndItsChargeRunsAgain)
{
    loadout({USER_ID_PISTOL});
    enter(2);
    waitReady();
    ASSERT_NE(map()->skillChargeIcon.get(), nullptr);
    EXPECT_FALSE(map()->skillCharged);
    tapNode("skillButton"); // not charged yet
    EXPECT_FALSE(map()->skillRunning);
    // coldTime is in milliseconds and is cut to whole seconds, then turned into frames at 60 a
    // second with 10 to spare: 8000 would give 490 frames.
    frames((skillAttr.coldTime / 1000) * 60 + 10);
    ASSERT_TRUE(map()->skillCharged);
    tapNode("skillButton");
    EXPECT_TRUE(map()->skillRunning);
    EXPECT_TRUE(gameScene->skillActive);
    // Firing uses up the charge and starts the next one at once, so the icon exists again while
    // the ring counts down the running skill.
    EXPECT_FALSE(map()->skillCharged);
    EXPECT_NE(map()->countdownRing.get(), nullptr);
    ASSERT_NE(map()->skillChargeIcon.get(), nullptr);
    EXPECT_FLOAT_EQ(map()->chargeDuration, static_cast<float>(skillAttr.coldTime / 1000));
    // The skill ends on its clock and the slot goes; the charge carries on.
    frames((skillAttr.continueTime / 1000) * 60 + 10);
    EXPECT_FALSE(map()->skillRunning);
    EXPECT_EQ(map()->countdownRing.get(), nullptr);
    // Together with the frames already run since the press, this comes to the cold time plus 80
    // frames when both times are whole seconds.
    frames(((skillAttr.coldTime - skillAttr.continueTime) / 1000) * 60 + 70);
    EXPECT_TRUE(map()->skillCharged);
}

TEST_F(HudTest, AChargeCompletedWhileTheSkillRunsIsKept)
{
    // A skill that outlasts its own charge: the charge completes while it runs and must not be lost
    // when it ends, or the button would never work again.
    loadout({USER_ID_PISTOL});
    enter(2);
    waitReady();
    // These values are set before the press because the skill and its new charge take their
    // lengths when they start. The charge is done after 3 s and the skill after 6 s.
    skillAttr.continueTime = 6000;
    skillAttr.coldTime = 3000;
    map()->handleGameSkillShortCutFull();
    frames(2);
    ASSERT_TRUE(map()->skillCharged);
    press("K");
    ASSERT_TRUE(map()->skillRunning);
    // 420 frames are 7 s, past the end of both the charge and the skill.
    frames(7 * 60);
    EXPECT_FALSE(map()->skillRunning);
    EXPECT_TRUE(map()->skillCharged);
    // A second press that works shows that the kept charge is usable and not just a flag left
    // standing.
    press("K");
    EXPECT_TRUE(map()->skillRunning);
}

TEST_F(HudTest, ASkillPressSwapsInTheSpecialWeaponFromASpareSlot)
{
    // Hero 0's own weapon is the pistol.
    loadout({USER_ID_MACHINEGUN, USER_ID_SWORD, USER_ID_PISTOL});
    enter(2);
    waitReady();
    // Filling the charge by hand saves running through the cold time; the frames after it let the
    // completion take effect.
    map()->handleGameSkillShortCutFull();
    frames(2);
    press("K");
    EXPECT_EQ(mqd_player->weaponId, USER_ID_PISTOL);
    // The skill swaps as a tap on that spare slot would: the machine gun goes where the pistol
    // was.
    EXPECT_EQ(map()->spareWeapon2, USER_ID_MACHINEGUN);
    // No switch while the skill runs.
    frames(30);
    // The 500 ms before this key rule out the double-press limit, so the running skill is what
    // blocks the switch.
    press("Q");
    EXPECT_EQ(mqd_player->weaponId, USER_ID_PISTOL);
}

TEST_F(HudTest, PausedTimeDoesNotCountAsCharging)
{
    loadout({USER_ID_PISTOL});
    enter(2);
    waitReady();
    // From a charge of 8 s, 3600 ms counts as 3 whole seconds and leaves 5. After 8400 ms nothing
    // would be left, so the result is held at 1.
    struct Case {
        int afterMs;
        float remaining;
    };
    // Whole seconds have passed; an overdue charge keeps one second.
    for (const Case c : {Case{3600, 5.f}, Case{8400, 1.f}}) {
        map()->handleGameSkillShortCutUI(8);
        // Only the clock moves and no frame runs, so the remaining time must come from the
        // difference of two clock readings.
        zge::Clock::advanceMs(c.afterMs);
        map()->handleGameSkillShortCutPause();
        EXPECT_FLOAT_EQ(map()->chargeRemaining, c.remaining) << c.afterMs;
    }
    // A long pause, then 1 s more of play: the second pause still finds 4 s left.
    map()->handleGameSkillShortCutUI(8);
    // This pause leaves 5 s, and the second after the resume brings it to 4. If the 60 s of pause
    // counted, the charge would be overdue and the result would be 1.
    zge::Clock::advanceMs(3600);
    map()->handleGameSkillShortCutPause();
    zge::Clock::advanceMs(60000);
    map()->handleGameSkillShortCutResume();
    zge::Clock::advanceMs(1000);
    map()->handleGameSkillShortCutPause();
    EXPECT_FLOAT_EQ(map()->chargeRemaining, 4.f);
    EXPECT_FALSE(map()->skillCharged);
}

TEST_F(HudTest, FillingTheChargeWithoutAnIconMakesOneAndCompletesInAFrame)
{
    loadout({USER_ID_PISTOL});
    enter(2);
    waitReady();
    map()->removeSkillCutIcon();
    ASSERT_EQ(map()->skillChargeIcon.get(), nullptr);
    // Other tests fill an icon that is already there; here the call has to build it first, and one
    // frame must then be enough to set the charged flag.
    map()->handleGameSkillShortCutFull();
    ASSERT_NE(map()->skillChargeIcon.get(), nullptr);
    frames(1);
    EXPECT_TRUE(map()->skillCharged);
    EXPECT_FLOAT_EQ(map()->skillChargeIcon->getPercentage(), 100.f);
}

TEST_F(HudTest, ThePauseButtonHoldsTheBattleAndASecondPressGoesOn)
{
    loadout({USER_ID_PISTOL});
    enter(2);
    waitReady();
    tapNode("pauseButton");
    EXPECT_TRUE(isGamePause);
    // The skill's charge has its own pause flag, which has to go on and off together with the
    // battle's.
    EXPECT_TRUE(map()->chargePaused);
    frames(10);
    press("P");
    EXPECT_FALSE(isGamePause);
    EXPECT_FALSE(map()->chargePaused);
}

TEST_F(HudTest, TheSecondLevelWaitsForTheFirstSwitch)
{
    // The first level is passed and the second is not, and the switch guide has not been shown:
    // together these make the guide open on entry to level index 1.
    gameHistoryData.gateData[0].passed = 1;
    gameHistoryData.gateData[1].passed = 0;
    beginnerGuideData.weaponExchangeBeginnerGuide = 0;
    loadout({USER_ID_PISTOL, USER_ID_SWORD});
    enter(1);
    // waitReady() is no use here, since the ready sequence does not finish until the player
    // switches. The loop waits for the guide instead, for at most 300 frames or 5 s.
    for (int i = 0; i < 300 && !gameScene->getChildByTag(kTutorialOverlayTag); ++i)
        frames(1);
    ASSERT_NE(gameScene->getChildByTag(kTutorialOverlayTag), nullptr);
    EXPECT_TRUE(isGamePause);
    EXPECT_FALSE(map()->readyDone);
    // One tap does it all: it reaches the button through the guide, swaps the weapon, lets the
    // ready sequence finish, ends the pause and marks the guide as done.
    tapNode("switchButton");
    EXPECT_EQ(mqd_player->weaponId, USER_ID_SWORD);
    EXPECT_TRUE(map()->readyDone);
    EXPECT_FALSE(isGamePause);
    EXPECT_EQ(beginnerGuideData.weaponExchangeBeginnerGuide, 1);
}

TEST_F(HudTest, WhileAGuidePointsAtAButtonOnlyThatButtonsKeyActs)
{
    gameHistoryData.gateData[0].passed = 1;
    gameHistoryData.gateData[1].passed = 0;
    beginnerGuideData.weaponExchangeBeginnerGuide = 0;
    loadout({USER_ID_PISTOL, USER_ID_SWORD});
    enter(1);
    for (int i = 0; i < 300 && !gameScene->getChildByTag(kTutorialOverlayTag); ++i)
        frames(1);
    ASSERT_NE(gameScene->getChildByTag(kTutorialOverlayTag), nullptr);
    // The battle is paused by the guide, so a P that got through would end the pause, and the
    // check below would see it.
    press("P");
    press("K");
    EXPECT_TRUE(isGamePause);
    EXPECT_NE(gameScene->getChildByTag(kTutorialOverlayTag), nullptr);
    press("Q");
    EXPECT_EQ(gameScene->getChildByTag(kTutorialOverlayTag), nullptr);
    EXPECT_EQ(mqd_player->weaponId, USER_ID_SWORD);
    EXPECT_FALSE(isGamePause);
    EXPECT_TRUE(map()->readyDone);
}

TEST_F(HudTest, TheSkillGuideOpensOnceAndNeverOverAnotherGuide)
{
    gameHistoryData.gateData[0].passed = 0;
    beginnerGuideData.skillBeginnerGuide = 0;
    loadout({USER_ID_PISTOL});
    enter(3, {}, false);
    waitReady();
    // Another guide is open: the charge completes without one of its own.
    zge::Node* other = zge::Node::create();
    // A plain node under the guide's tag is enough to stand for an open guide, because the tag is
    // what gets looked up.
    gameScene->addChild(other, kBeginnerGuideZ, kTutorialOverlayTag);
    map()->handleGameSkillShortCutFull();
    frames(2);
    EXPECT_TRUE(map()->skillCharged);
    // The flag stays 0 when the guide is held back, so the guide is still owed and opens on the
    // next full charge.
    EXPECT_EQ(beginnerGuideData.skillBeginnerGuide, 0);
    other->removeFromParent();
    map()->handleGameSkillShortCutFull();
    frames(2);
    ASSERT_NE(gameScene->getChildByTag(kTutorialOverlayTag), nullptr);
    EXPECT_TRUE(isGamePause);
    // The saved flag is set as soon as the guide opens, before the player has pressed the skill
    // key.
    EXPECT_EQ(beginnerGuideData.skillBeginnerGuide, 1);
    press("K");
    EXPECT_FALSE(isGamePause);
    EXPECT_TRUE(map()->skillRunning);
    EXPECT_EQ(gameScene->getChildByTag(kTutorialOverlayTag), nullptr);
    // Not again: the flag is saved.
    map()->skillGuideShown = false;
    // The map's own flag has just been cleared, so the saved flag alone must keep the guide from
    // opening again.
    map()->handleGameSkillShortCutFull();
    frames(2);
    EXPECT_EQ(gameScene->getChildByTag(kTutorialOverlayTag), nullptr);
}

TEST_F(HudTest, TheNextWaveBannerWaitsForTheReadySequence)
{
    loadout({USER_ID_PISTOL});
    enter(2);
    ASSERT_FALSE(map()->readyDone);
    // Before the ready sequence is over this call must leave the banner pointer null; the same
    // call makes a banner afterwards.
    map()->drawNextWaveEnemyCome();
    EXPECT_EQ(map()->nextWaveBanner.get(), nullptr);
    waitReady();
    map()->drawNextWaveEnemyCome();
    ASSERT_NE(map()->nextWaveBanner.get(), nullptr);
    EXPECT_EQ(map()->nextWaveBanner->GetActionName(), "nextwave");
    // 240 frames are 4 s, by which time the banner has ended and its pointer is cleared.
    frames(240);
    EXPECT_EQ(map()->nextWaveBanner.get(), nullptr);
}

TEST_F(HudTest, ABannerNameThatCouldLeaveItsFolderIsSkipped)
{
    loadout({USER_ID_PISTOL});
    enter(2);
    waitReady();
    // The cases share one map with no frame between them. The first leaves a banner up, so for the
    // empty name the call must also take the old banner away, or the pointer would not be null.
    struct Case {
        const char* name;
        bool shown;
    };
    for (const Case c : {Case{"next_wave_en", true}, Case{"", false}, Case{"../next_wave_en", false},
                         Case{"a/b", false}, Case{"a\\\\b", false}}) {
        const char* name = c.name;
        // A text table of our own, read from a resource folder of our own.
        std::filesystem::create_directories(dataDir + "/DataJson");
        std::FILE* f = std::fopen((dataDir + "/DataJson/texts.json").c_str(), "w");
        ASSERT_NE(f, nullptr);
        // The name goes into the JSON as it is, so the two backslashes of the last case are read
        // back as one.
        std::fprintf(f, "[{\"id\": \"pic_stage_text0\", \"content1\": \"%s\"}]", name);
        std::fclose(f);
        const std::string root = zge::FileUtils::instance().resourceRoot();
        zge::FileUtils::instance().setResourceRoot(dataDir);
        const bool read = ReadString::getInstance()->init("DataJson/texts.json");
        // The usual root is put back before the result is checked: a failed ASSERT leaves the test
        // at once, and the changed root would stay behind for later tests.
        zge::FileUtils::instance().setResourceRoot(root);
        ASSERT_TRUE(read);
        map()->drawNextWaveEnemyCome();
        EXPECT_EQ(map()->nextWaveBanner.get() != nullptr, c.shown) << name;
    }
}

TEST_F(HudTest, TheReviveAnimationIgnoresTouchesForItsFirstTenFrames)
{
    loadout({USER_ID_PISTOL});
    enter(2);
    waitReady();
    map()->playerRevive();
    ASSERT_NE(map()->reviveAnimate.get(), nullptr);
    EXPECT_TRUE(map()->heroDownFlag);
    EXPECT_FALSE(gameScene->isTouchEnabled());
    frames(12); // 30 frames a second: index 6
    EXPECT_FALSE(gameScene->isTouchEnabled());
    // 24 frames at 60 a second are 12 of the animation's, so the first ten are over and touches
    // work again, although the animation is still running.
    frames(12);
    EXPECT_TRUE(gameScene->isTouchEnabled());
    frames(60);
    EXPECT_FALSE(map()->heroDownFlag);
    EXPECT_EQ(map()->reviveAnimate.get(), nullptr);
}

TEST_F(HudTest, AHurtHeroSeesOneBloodFlashThatGoesAtItsLastFrame)
{
    loadout({USER_ID_PISTOL});
    enter(2);
    waitReady();
    gameScene->systems().overlays->bloodSplash(gameScene);
    frames(2);
    gameScene->systems().overlays->bloodSplash(gameScene); // a second blow replaces the first
    // The nodes are counted by name, since the map's single pointer could not show that an older
    // flash was still attached.
    int shown = 0;
    for (zge::Node* c : map()->getChildren())
        shown += c->getName() == "hitBlood" ? 1 : 0;
    EXPECT_EQ(shown, 1);
    frames(30);
    EXPECT_EQ(map()->hitBlood.get(), nullptr);
    // The hero's death stops the charge.
    gameScene->systems().overlays->pauseSkillShortcut(gameScene);
    EXPECT_TRUE(map()->chargePaused);
}

TEST_F(HudTest, TheLifeBarFollowsTheHerosLife)
{
    loadout({USER_ID_PISTOL});
    enter(2);
    waitReady();
    const int full = mqd_player->playerMaxLife;
    // The field acts as the life that is left: at a quarter of its starting value the bar reads
    // 25, so the full value it is measured against is kept elsewhere.
    mqd_player->playerMaxLife = full / 4;
    gameScene->systems().hud->lifeBarRefresh(gameScene);
    auto* bar = dynamic_cast<zge::UILoadingBar*>(zge::Harness::findNodeByKey("hp_blood"));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getPercent(), 25);
    mqd_player->playerMaxLife = 0;
    gameScene->systems().hud->lifeBarRefresh(gameScene);
    EXPECT_EQ(bar->getPercent(), 0);
    EXPECT_FALSE(visible("hp_light"));
    mqd_player->playerMaxLife = full;
}

} // namespace
} // namespace battletest
