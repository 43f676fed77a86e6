// The base scene as the battle uses it: the five layers, the energy tick, and the 5-second revive offer
// played through the harness (countdown at 0, 2.5 and 5 s, the buttons, closing and reopening).
#include "ui/ParentScene.h"

#include "ui/BaseTestSupport.h"

#include "ZombileTools/TimeTools.h"

#include "zge/Scene.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

/// A screen that makes the failure layer the way the battle's does.
class FailingScreen : public ParentScene {
public:
    // Left empty, this makes makeFailureLayer return null, so a test can choose between a battle
    // with a failure layer and one without.
    std::function<zge::Node*()> failure;
    zge::Node* makeFailureLayer() override { return failure ? failure() : nullptr; }
};

// Puts a FailingScreen into the test scene and drives it through harness scripts. openOffer
// records when the offer began and frameAt then jumps to an exact moment of it, so a test can
// check the countdown at a given millisecond without playing every frame before it.
class ParentSceneTest : public GameContentTest {
protected:
    void SetUp() override
    {
        GameContentTest::SetUp();
        screen = zge::createNode<FailingScreen>();
        scene->addChild(screen, 0, kSceneLayerTag);
        screen->start();
        // These flags are globals shared with the game code, not members of the screen. They are
        // reset here and again in TearDown so that an offer or a pause left by one test does not
        // reach the next.
        isGameRevive = false;
        isGamePause = false;
        mainGameSceneIndex = 0;
        screen->failure = [this] {
            // Counting the calls lets a test prove that the failure layer is made once and not
            // again on later frames.
            ++failureLayersMade;
            zge::Node* n = zge::Node::create();
            n->setName("failure layer");
            return n;
        };
        play("frames 1\n");
    }
    void TearDown() override
    {
        isGameRevive = false;
        isGamePause = false;
        mainGameSceneIndex = 0;
        GameContentTest::TearDown();
    }
    /// Opens the offer the way the battle does: the flag and start instant, then the dialog on the HUD.
    void openOffer(zge::UITouchHandler ok, zge::UITouchHandler video, int cost)
    {
        isGameRevive = true;
        reViveStartTime = millisecondNow();
        // Taken from the engine clock, because the harness clock command in frameAt sets that
        // clock. reViveStartTime holds the same instant as the game code measures it.
        openedAt = zge::Clock::nowMs();
        screen->initReviveCommonDialogueLayer(screen->getHudLayer(), std::move(ok), std::move(video), cost);
    }
    /// Runs the frame that reads the clock `ms` after the offer opened.
    void frameAt(int64_t ms)
    {
        // A frame moves the clock on by 16 ms before the screen reads it, so the clock is set 16
        // ms early. For ms = 2500 it is set to openedAt + 2484 and the frame runs at 2500. The
        // assertion below confirms that the game sees exactly that elapsed time.
        play("clock " + std::to_string(openedAt + ms - 16) + "\nframes 1\n");
        ASSERT_EQ(elapsedMs(millisecondNow(), reViveStartTime), ms);
    }
    zge::UIWidget* root() const { return screen->getReviveDialogRoot(); }
    int barPercent() const { return widget<zge::UILoadingBar>(root(), "dialog_bar01")->getPercent(); }
    zge::UIWidget* light() const { return widget<zge::UIWidget>(root(), "dialog_light"); }

    FailingScreen* screen = nullptr;
    int64_t openedAt = 0;
    int failureLayersMade = 0;
};

TEST_F(ParentSceneTest, FiveLayersAtTheirZOrdersAndTheSharedLayer)
{
    for (int i = 0; i < ParentScene::kLayerCount; ++i) {
        ASSERT_NE(screen->getSceneLayer(i), nullptr);
        EXPECT_EQ(screen->getSceneLayer(i)->getParent(), screen);
        EXPECT_EQ(screen->getSceneLayer(i)->getZOrder(), 100 + i);
    }
    // Valid indexes are 0 to 4. One past the end gives null and not a neighbouring layer.
    EXPECT_EQ(screen->getSceneLayer(5), nullptr);
    EXPECT_EQ(screen->getHudLayer()->getZOrder(), 101);
    EXPECT_EQ(screen->getPopupLayer()->getZOrder(), 104);
    EXPECT_EQ(shareSceneLayer(), screen);

    zge::Scene* other = ParentScene::scene();
    auto* layer = dynamic_cast<ParentScene*>(other->getChildByTag(kSceneLayerTag));
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getZOrder(), 0);
}

TEST_F(ParentSceneTest, EnergyTickGivesAPointAfterTwentyMinutesAndSaves)
{
    setPhysicalDataLoaded(true);
    physicalForce = 1;
    // A point takes 20 minutes, which is 1,200,000 ms, and the start is placed 20 ms short of
    // that. The first 16 ms frame reaches 1,199,996 and gives nothing; the second reaches
    // 1,200,012 and gives the point.
    physicalForceStartTime = millisecondNow() - 1199980;
    play("frames 1\n");
    EXPECT_EQ(physicalForce, 1);
    EXPECT_FALSE(saved("zombieDataPhySi.dat"));
    play("frames 1\n");
    EXPECT_EQ(physicalForce, 2);
    // The next wait is counted from the frame that gave the point, so the 12 ms of overshoot are
    // not carried over.
    EXPECT_EQ(physicalForceStartTime, millisecondNow());
    EXPECT_TRUE(saved("zombieDataPhySi.dat"));
}

TEST_F(ParentSceneTest, CountdownAtZeroHalfwayAndTheEnd)
{
    // Both handlers are empty. That hides the video button, as checked below, and leaves the
    // confirm button on its default action.
    openOffer({}, {}, 40);
    ASSERT_NE(root(), nullptr);
    // At 0 s: a full bar, the light at the bar's end, the price and the warning shown.
    EXPECT_EQ(barPercent(), 100);
    // light() looks the widget up through the open dialog's root. The pointer is kept so that the
    // light can still be checked after the offer has ended, while the closing dialog is on the
    // HUD.
    zge::UIWidget* theLight = light();
    const float lightStart = theLight->getPositionX();
    EXPECT_TRUE(light()->isVisible());
    EXPECT_EQ(widget<zge::UILabel>(root(), "dialog_label02")->getStringValue(), "x40");
    EXPECT_EQ(widget<zge::UILabel>(root(), "dialog_label01")->getStringValue(),
              ReadString::getInstance()->parse("warning6"));
    EXPECT_FALSE(widget<zge::UIWidget>(root(), "button_no")->isVisible()) << "no video, no video button";
    EXPECT_FALSE(widget<zge::UIWidget>(root(), "dialog_start")->isVisible());
    EXPECT_EQ(widget<zge::UIButton>(root(), "button_yes")->getTitleText(),
              "  " + ReadString::getInstance()->parse("btn0"));

    frameAt(2500);
    EXPECT_EQ(barPercent(), 50);
    // The base block has to be registered before the state command for it to appear in the output.
    // reviveLeftMs is 5000 - 2500.
    registerBaseSceneHarnessState();
    play("state\n");
    EXPECT_NE(output.find("\"base\":{\"isGameRevive\":true,\"reviveLeftMs\":2500,\"isGamePause\":false,"
                          "\"reviveDialog\":true}"),
              std::string::npos)
        << output;
    // The light follows the end of the bar, so losing half of the bar moves it 176 to the left.
    EXPECT_FLOAT_EQ(light()->getPositionX(), lightStart - 176);
    EXPECT_TRUE(isGameRevive);

    // With 1 ms left the true share is 0.02 percent, which the whole-number bar shows as 0. An
    // empty bar therefore does not mean that the offer is over: the flag is still set, and no
    // failure layer or save has been made.
    frameAt(4999);
    EXPECT_EQ(barPercent(), 0);
    EXPECT_TRUE(isGameRevive);
    EXPECT_EQ(failureLayersMade, 0);
    EXPECT_FALSE(saved("zombieData.dat"));

    // The limit is inclusive: the frame that reads exactly 5000 ms ends the offer. That one frame
    // clears the flag, hides the light, adds the failure layer to the popup layer, pauses the
    // game, sets the scene index to 3 and saves.
    frameAt(5000);
    EXPECT_FALSE(isGameRevive);
    EXPECT_FALSE(theLight->isVisible());
    EXPECT_EQ(failureLayersMade, 1);
    zge::Node* failed = screen->getPopupLayer()->getChildByTag(kFailureLayerTag);
    ASSERT_NE(failed, nullptr);
    EXPECT_EQ(failed->getName(), "failure layer");
    EXPECT_TRUE(isGamePause);
    EXPECT_EQ(mainGameSceneIndex, 3);
    EXPECT_TRUE(saved("zombieData.dat"));

    // The dialog is closing: still there for 600 ms, then gone from the HUD layer.
    EXPECT_FALSE(screen->isReviveDialogOpen());
    const size_t onHud = screen->getHudLayer()->getChildrenCount();
    EXPECT_EQ(onHud, 3u); // dim layer, frame, layout
    // The two waits fall on either side of the 600 ms closing time: after 580 ms all three pieces
    // are still there, and after 620 ms they are gone.
    play("wait 580\n");
    EXPECT_EQ(screen->getHudLayer()->getChildrenCount(), 3u);
    play("wait 40\n");
    EXPECT_EQ(screen->getHudLayer()->getChildrenCount(), 0u);
    // Frames keep running long after the limit has passed. The count must stay at 1, since a
    // second ending would make another failure layer.
    play("wait 1000\n");
    EXPECT_EQ(failureLayersMade, 1) << "the offer ends once";
}

TEST_F(ParentSceneTest, PayAndVideoButtonsReachTheirHandlersAndNothingBelowIsTouched)
{
    std::vector<std::string> events;
    // This layer sits at -1, below the screen at 0, and records the touches that get through to
    // it. Its list has to stay empty even for the two taps that miss the buttons.
    auto* below = RecordingLayer::create(0, false);
    scene->addChild(below, -1);
    // Handlers passed in take the place of the default closing action. That is why the dialog is
    // still open for the video button after the pay button has been tapped.
    openOffer([&](zge::Ref*, zge::UITouchEventType e) { events.push_back("pay " + std::to_string(e)); },
              [&](zge::Ref*, zge::UITouchEventType e) { events.push_back("video " + std::to_string(e)); }, 10);
    zge::UIWidget* no = widget<zge::UIWidget>(root(), "button_no");
    ASSERT_TRUE(no->isVisible());
    EXPECT_EQ(no->getPositionY(), -220);
    play("frames 1\ntap-node button_yes\ntap-node button_no\ntap 20 20\ntap 900 600\n");
    // One tap calls the handler twice, with event types 0 and 2. A handler that should act once
    // per tap has to check the type.
    EXPECT_EQ(events, (std::vector<std::string>{"pay 0", "pay 2", "video 0", "video 2"}));
    EXPECT_TRUE(below->events.empty());
}

TEST_F(ParentSceneTest, DefaultConfirmClosesAndTheFrameSettlesIntoStandby)
{
    // With no pay handler the confirm button closes the dialog itself, which the tap below relies
    // on.
    openOffer({}, {}, 10);
    play("wait 500\n");
    BoneSprite* frame = nullptr;
    // The HUD layer holds the dim layer, the frame and the layout as siblings. The frame is the
    // one that is a BoneSprite, so it is found by type.
    for (zge::Node* n : screen->getHudLayer()->getChildren())
        if (auto* b = dynamic_cast<BoneSprite*>(n))
            frame = b;
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetActionName(), "dialog_appear");
    EXPECT_EQ(frame->getZOrder(), 2000);
    // The appear action is still running at 500 ms and has finished by 620 ms. The frame then
    // changes to the standby action and moves from order 2000 to 2002; closing takes it back to
    // 2000.
    play("wait 120\n");
    EXPECT_EQ(frame->GetActionName(), "dialog_standby");
    EXPECT_EQ(frame->getZOrder(), 2002);

    play("tap-node button_yes\n");
    EXPECT_FALSE(screen->isReviveDialogOpen());
    EXPECT_EQ(frame->GetActionName(), "dialog_disappear");
    EXPECT_EQ(frame->getZOrder(), 2000);
    play("wait 650\n");
    EXPECT_EQ(screen->getHudLayer()->getChildrenCount(), 0u);
}

TEST_F(ParentSceneTest, ReopeningWhileTheOldDialogClosesKeepsTheNewOne)
{
    openOffer({}, {}, 10);
    play("frames 2\n");
    screen->commonDialogueDisappear();
    // The old dialog is only halfway through its 600 ms closing when the new one opens, so for a
    // while the pieces of both are on the HUD layer.
    play("wait 300\n");
    openOffer({}, {}, 20);
    zge::UIWidget* second = root();
    ASSERT_NE(second, nullptr);
    // This runs past the moment when the old dialog is removed. The removal must take only the old
    // pieces: clearing the whole HUD layer, or whatever root is current, would destroy the new
    // dialog.
    play("wait 700\n");
    ASSERT_TRUE(screen->isReviveDialogOpen());
    EXPECT_EQ(root(), second);
    EXPECT_EQ(widget<zge::UILabel>(second, "dialog_label02")->getStringValue(), "x20");
    EXPECT_EQ(screen->getHudLayer()->getChildrenCount(), 3u) << "only the new dialog's pieces remain";
    EXPECT_NE(second->getParent(), nullptr);
}

TEST_F(ParentSceneTest, MissionFailedWithoutAFailureLayerStillStopsTheBattle)
{
    screen->failure = nullptr;
    // A node left on the popup layer shows that missionFailedFunc clears that layer even when
    // there is no failure layer to put in its place.
    screen->getPopupLayer()->addChild(zge::Node::create());
    screen->missionFailedFunc();
    EXPECT_EQ(screen->getPopupLayer()->getChildrenCount(), 0u);
    EXPECT_TRUE(isGamePause);
    EXPECT_EQ(mainGameSceneIndex, 3);
}

TEST_F(ParentSceneTest, DrawingHelpersPlaceFromTheTop)
{
    // The frame names used below come from this sheet. The cache is shared by the whole process,
    // so the sheet is taken out again at the end of the test.
    zge::SpriteFrameCache::instance().addSpriteFramesWithFile("uiNew/gamescene.plist");
    zge::Node* layer = screen->getSceneLayer(0);
    zge::Sprite* corner = nullptr;
    screen->draw_sprite(layer, &corner, "gameScene_pause.png", 10, 20, 4, true, false);
    EXPECT_EQ(corner->getAnchorPoint(), zge::Vec2(0, 1));
    // The y passed in is measured down from the top of a 640-high screen: 640 - 20 = 620 here, and
    // 640 - 40 = 600 for the label. The anchor (0, 1) makes that point the upper left corner of
    // the node.
    EXPECT_EQ(corner->getPosition(), zge::Vec2(10, 620));
    EXPECT_TRUE(corner->isFlipX());
    zge::Label* label = nullptr;
    screen->met_font_draw_on_layer(layer, &label, "Gold", 30, 40, false, false, 22, 3, 0, "reisereise.ttf");
    EXPECT_EQ(label->getAnchorPoint(), zge::Vec2(0, 1));
    EXPECT_EQ(label->getPosition(), zge::Vec2(30, 600));
    EXPECT_EQ(label->getFontSize(), 22);

    int presses = 0;
    zge::Menu* menu = nullptr;
    // No pressed picture is given, so the button's own picture is tinted orange for the pressed
    // state. The mirrored button gets a negative x scale, which is why x is -1.3 while y stays
    // 1.3.
    screen->draw_buttom_on_layer_center(layer, &menu, "gameScene_pause.png", nullptr, 300, 100, 6, 9,
                                        [&](zge::Ref*) { ++presses; }, nullptr, true, 1.3f);
    auto* item = static_cast<zge::MenuItemSprite*>(menu->getChildren().at(0));
    EXPECT_FLOAT_EQ(item->getScaleX(), -1.3f);
    EXPECT_FLOAT_EQ(item->getScaleY(), 1.3f);
    EXPECT_EQ(item->getSelectedImage()->getColor(), zge::Color3B(255, 128, 0));
    play("frames 1\ntap 300 100\n");
    EXPECT_EQ(presses, 1);

    // The slots start as null so that the ones in use can be told apart. A zero still needs one
    // digit, so the first slot is filled and the second stays null.
    zge::Sprite* digits[10] = {};
    EXPECT_EQ(screen->draw_num_with_gap_ext(layer, digits, 0, "uiCommon/score_number.png", 0, 0, 26, 34, 1, 0), 25);
    EXPECT_NE(digits[0], nullptr);
    EXPECT_EQ(digits[1], nullptr);
    zge::SpriteFrameCache::instance().removeSpriteFramesFromFile("uiNew/gamescene.plist");
}

TEST_F(ParentSceneTest, ScaleFadeInAndOut)
{
    zge::Node* panel = zge::Node::create();
    zge::Sprite* pic = zge::Sprite::create();
    // An opacity other than 255 shows that the fade-in returns each sprite to its own value and
    // not to full. The sprite inside the group shows that the fade reaches nested children too.
    pic->setOpacity(200);
    zge::Node* group = zge::Node::create();
    zge::Sprite* inner = zge::Sprite::create();
    group->addChild(inner);
    panel->addChild(pic);
    panel->addChild(group);
    panel->setScale(2);
    screen->addChild(panel);

    // The panel drops to the starting scale of 0.5 and its sprites to opacity 0 at once, before a
    // frame has run. Over 0.2 s they return to what they had before the call, scale 2 included.
    mqd_scale_fadeIn(panel, 0.5f, 0, 0.2f, false);
    EXPECT_EQ(pic->getOpacity(), 0);
    EXPECT_EQ(inner->getOpacity(), 0);
    EXPECT_EQ(panel->getScale(), 0.5f);
    play("wait 300\n");
    EXPECT_EQ(pic->getOpacity(), 200);
    EXPECT_EQ(inner->getOpacity(), 255);
    EXPECT_FLOAT_EQ(panel->getScale(), 2);

    // The menu is added only now so that the fade-out has a button to switch off. It is disabled
    // as soon as the call is made, so it cannot be pressed while it fades.
    zge::MenuItemSprite* item = zge::MenuItemSprite::create(zge::Sprite::create());
    zge::Menu* menu = zge::Menu::createWithItem(item);
    panel->addChild(menu);
    bool done = false;
    mqd_scale_fadeOut(panel, [&] { done = true; }, 0.1f, 0.2f, false);
    EXPECT_FALSE(item->isEnabled());
    // The callback belongs to the end of the 0.2 s fade: it has not run at 150 ms and has run by
    // 350 ms.
    play("wait 150\n");
    EXPECT_FALSE(done);
    play("wait 200\n");
    EXPECT_TRUE(done);
    EXPECT_EQ(pic->getOpacity(), 0);
    EXPECT_EQ(inner->getOpacity(), 0);
    EXPECT_FLOAT_EQ(panel->getScale(), 0.1f);
}

} // namespace
