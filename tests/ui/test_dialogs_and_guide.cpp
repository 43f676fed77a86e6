// The shared dialogs and the guide overlay as a player meets them: dialogs that stay for their
// disappear animation, a modal dim that lets nothing through, and a guide whose cut-out is the only
// way to the control below. Screenshots of the revive dialog and of a guide go to the build folder.
#include "ui/BeginnerGuid.h"
#include "ui/CommonDialogue.h"
#include "ui/DrawInfoClass.h"
#include "ui/GiftDialogue.h"
#include "ui/ParentScene.h"
#include "ZombileTools/TimeTools.h"

#include "ui/BaseTestSupport.h"

#include "zge/Screenshot.h"
#include "zge/SkeletonAnimation.h"
#include "zge/SpriteFrame.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The sprite sheets are loaded after the base SetUp, which points the resource root at the shipped
// content, and are dropped before the base TearDown puts the old root back. Changing that order
// would resolve the names against the wrong folder.
class DialogTest : public GameContentTest {
protected:
    void SetUp() override
    {
        GameContentTest::SetUp();
        zge::SpriteFrameCache::instance().addSpriteFramesWithFile("uiNew/gamescene.plist");
        zge::SpriteFrameCache::instance().addSpriteFramesWithFile("uiCommon/ui_common.plist");
    }
    void TearDown() override
    {
        zge::SpriteFrameCache::instance().removeSpriteFramesFromFile("uiNew/gamescene.plist");
        zge::SpriteFrameCache::instance().removeSpriteFramesFromFile("uiCommon/ui_common.plist");
        GameContentTest::TearDown();
    }
    /// A stand-in screen: a light background and a button, to see what covers it.
    zge::Menu* testScreen(int* presses, float x, float y)
    {
        scene->addChild(zge::LayerColor::create(zge::Color4B(200, 220, 240, 255)), -10);
        // The draw helper creates the menu and hands it back through this pointer. The button's
        // callback keeps the address of the counter, so the counter must live as long as the
        // button can be pressed.
        zge::Menu* menu = nullptr;
        DrawInfoClass::drawButtomLayerCenter(scene, &menu, "gameScene_attack.png", nullptr, x, y, 0, 5,
                                             [presses](zge::Ref*) { ++*presses; });
        return menu;
    }
    static std::string shotPath(const char* name) { return std::string(ZOMBIE_BINARY_DIR) + "/" + name; }
};

// Frames last 1/60 s, so removal can only happen on a frame boundary: 30 frames after the hide is
// 500 ms and still too early, and the 31st at 516 ms is the first past 501.
TEST_F(DialogTest, CommonDialogueHiddenAfter100MsStaysUntil501MsAfterTheHide)
{
    zge::UIWidget* root = nullptr;
    CommonDialogue* dialog = CommonDialogue::create(&root, "UIStudio/dialogScene.json", "dialogScene.json",
                                                    "dialog_appear", "dialog_disappear", 0, 0);
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(root, nullptr);
    EXPECT_NE(root->seekWidgetByName("label_word"), nullptr);
    // The scene would otherwise hold the last reference, and the checks after removal would read a
    // deleted dialog.
    zge::RefPtr<CommonDialogue> keep(dialog);
    scene->addChild(dialog, 100);
    play("wait 100\n");
    // The hide comes while the appear animation is still running. The switch to standby that would
    // follow at its end must not replace the disappear animation.
    dialog->hideCommonDlg();
    EXPECT_EQ(dialog->getFrameAnimation()->GetActionName(), "dialog_disappear");
    play("wait 483\n"); // 29 frames: 483 ms after the hide
    EXPECT_EQ(dialog->getParent(), scene);
    EXPECT_EQ(dialog->getFrameAnimation()->GetActionName(), "dialog_disappear")
        << "no standby for a dialog that is going";
    play("frames 1\n");
    EXPECT_EQ(dialog->getParent(), scene) << "500 ms after the hide";
    play("frames 1\n");
    EXPECT_EQ(dialog->getParent(), nullptr) << "516 ms after the hide";
    // Removal also empties the dialog, even though the test still holds a reference to it.
    EXPECT_EQ(dialog->getChildrenCount(), 0u);
}

TEST_F(DialogTest, CommonDialogueFrameStandsByAndTheLayoutShiftsOnWideWindows)
{
    auto* d = zge::Director::getInstance();
    d->setFrameSize(1136, 768);
    // A fixed width of 960 makes this window about 649 points high, so the layout has spare height
    // but no spare width. The horizontal terms below come to 0, and the touch group moves up by
    // roughly (649 / 640 - 1) * 332, about 5 points, on top of its offset of 20.
    d->setDesignResolutionSize(960, 640, zge::ResolutionPolicy::FixedWidth);
    const zge::Size win = d->getWinSize();
    ASSERT_GT(win.height, 640);
    zge::UIWidget* root = nullptr;
    CommonDialogue* dialog = CommonDialogue::create(&root, "UIStudio/targetScene.json", "targetScene.json",
                                                    "target_appear", "target_disappear", 10, 20);
    scene->addChild(dialog);
    EXPECT_EQ(dialog->getDimLayer()->getPosition(), zge::Vec2(10, 20));
    EXPECT_EQ(dialog->getFrameAnimation()->getPosition(),
              zge::Vec2(win.width / 2 + 10 + (win.width / 960 - 1) * 560, win.height / 2 + 20));
    EXPECT_EQ(dialog->getTouchGroup()->getPosition(),
              zge::Vec2(10 + (win.width / 960 - 1) * 560, 20 + (win.height / 640 - 1) * 332));
    EXPECT_EQ(dialog->getFrameAnimation()->getZOrder(), 0);
    EXPECT_EQ(dialog->getTouchGroup()->getZOrder(), 1);
    // The switch to standby falls at 500 ms, between these two waits. The frame plays its own
    // dialog_ actions although target_ names were passed to create. While appearing it lies behind
    // the touch group, at order 0 against 1, and in standby it moves in front, at 2.
    play("wait 490\n");
    EXPECT_EQ(dialog->getFrameAnimation()->GetActionName(), "dialog_appear");
    play("wait 20\n");
    EXPECT_EQ(dialog->getFrameAnimation()->GetActionName(), "dialog_standby");
    EXPECT_EQ(dialog->getFrameAnimation()->getZOrder(), 2);
}

TEST_F(DialogTest, AnOpenDialogLetsNoTapThroughButItsButtonsWork)
{
    int presses = 0;
    testScreen(&presses, 100, 100);
    // Sits in the scene below the dialog and notes the touches that reach it, so an empty list
    // means that the dialog kept them.
    auto* standard = RecordingLayer::create(0, false);
    scene->addChild(standard);
    zge::UIWidget* root = nullptr;
    CommonDialogue* dialog = CommonDialogue::create(&root, "UIStudio/dialogScene.json", "dialogScene.json",
                                                    "dialog_appear", "dialog_disappear", 0, 0);
    scene->addChild(dialog, 100);
    int yes = 0;
    widget<zge::UIWidget>(root, "button_yes")->addTouchEventListener([&](zge::Ref*, zge::UITouchEventType e) {
        // The listener hears the other phases of a touch too; counting only the release gives one
        // press for one tap.
        if (e == zge::UI_TOUCH_RELEASED)
            ++yes;
    });
    play("frames 1\ntap 100 540\ntap 5 5\ntap 480 320\ntap-node button_yes\n");
    EXPECT_EQ(presses, 0);
    EXPECT_TRUE(standard->events.empty());
    EXPECT_EQ(yes, 1);
}

// Follows the same pattern as the common dialogue with a longer stay: the dialog is still in the
// scene 584 ms after the hide and gone after 17 ms more.
TEST_F(DialogTest, GiftDialogueGoes601MsAfterItsHide)
{
    zge::UIWidget* root = nullptr;
    GiftDialogue* dialog = GiftDialogue::create(&root, "UIStudio/day.json", "day.json", "day_appear", "day_disapear");
    ASSERT_NE(dialog, nullptr);
    // The layout must hold a numbered widget for each of the seven days, since they are looked up
    // by a name built from the day.
    for (int d = 1; d <= 7; ++d)
        EXPECT_NE(root->seekWidgetByName("day_yilingqu_" + std::to_string(d)), nullptr) << d;
    zge::RefPtr<GiftDialogue> keep(dialog);
    scene->addChild(dialog, 50);
    EXPECT_EQ(dialog->getTouchGroup()->getPosition(), zge::Vec2(0, 0));
    play("wait 100\n");
    dialog->hideGiftDlg();
    play("wait 584\n"); // 35 frames
    EXPECT_EQ(dialog->getParent(), scene);
    play("wait 17\n");
    EXPECT_EQ(dialog->getParent(), nullptr);
}

// Adds a guide overlay to the dialog fixture. The rectangle passed to the guide is given by its
// centre and size, so this cut-out spans 650 to 750 across and 445 to 545 down. The overlay gets a
// fixed tag, by which the tests can tell whether it is still in the scene.
class GuideTest : public DialogTest {
protected:
    BeginnerGuid* guide(int placement, int text = 2)
    {
        // The cut-out around the button at (700, 495) from the top, as the level map's first guide.
        BeginnerGuid* g = BeginnerGuid::create("common_hole_s.png", zge::Rect(700, 495, 100, 100), placement, text,
                                               700, 0.65f, 0.45f);
        scene->addChild(g, kBeginnerGuideZ, kTutorialOverlayTag);
        return g;
    }
};

// The overlay must remove itself without swallowing the touch; otherwise the player would need a
// second tap to press the control. The reference keeps the overlay alive so that its parent can be
// checked afterwards.
TEST_F(GuideTest, TapInsideTheCutOutRemovesTheOverlayAndPressesTheControlInTheSameTap)
{
    int presses = 0;
    testScreen(&presses, 700, 495);
    zge::RefPtr<BeginnerGuid> g(guide(0));
    play("frames 1\ntap 700 495\n");
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(g->getParent(), nullptr);
    EXPECT_EQ(scene->getChildByTag(kTutorialOverlayTag), nullptr);
}

TEST_F(GuideTest, TapsOutsideTheCutOutAreSwallowed)
{
    int presses = 0;
    testScreen(&presses, 700, 495);
    auto* standard = RecordingLayer::create(0, false);
    scene->addChild(standard);
    guide(0);
    // Just outside each edge of the 100 x 100 cut-out, and far away.
    play("frames 1\ntap 649 495\ntap 751 495\ntap 700 444\ntap 700 546\ntap 100 100\n");
    // A tap outside neither reaches the button or the layer nor closes the guide, so the overlay
    // is still there for the next tap.
    EXPECT_EQ(presses, 0);
    EXPECT_TRUE(standard->events.empty());
    EXPECT_NE(scene->getChildByTag(kTutorialOverlayTag), nullptr);
    // The edge itself counts as inside.
    play("tap 650 495\n");
    EXPECT_EQ(presses, 1);
}

// Placement picks the height of the text panel: 0 puts it at 100 and 1 at -200, while 7, which
// names no placement, falls back to 0. The three guides share the scene, but the checks below use
// only the first.
TEST_F(GuideTest, TextPanelPlacementStencilAndFinger)
{
    BeginnerGuid* top = guide(0, 2);
    EXPECT_EQ(top->getTextGroup()->getPosition(), zge::Vec2(0, 640 - 540));
    EXPECT_EQ(guide(1)->getTextGroup()->getPositionY(), -200);
    EXPECT_EQ(guide(7)->getTextGroup()->getPositionY(), 0);

    auto* label = widget<zge::UILabel>(top->getTextRoot(), "label");
    ASSERT_NE(label, nullptr);
    // The text number is turned into a string key, so text 2 must show the entry guide_2; the next
    // check makes sure that the entry is not empty.
    EXPECT_EQ(label->getStringValue(), ReadString::getInstance()->parse("guide_2"));
    EXPECT_FALSE(label->getStringValue().empty());
    EXPECT_EQ(label->getFontSize(), 18);
    EXPECT_EQ(label->getTextHorizontalAlignment(), zge::UIHAlign::Left);
    EXPECT_EQ(label->getContentSize(), zge::Size(480, 256)); // half by two fifths of the panel's 960 x 640

    // Inverted clipping draws the dim where the stencil is not, which leaves the cut-out clear.
    EXPECT_TRUE(top->getClippingNode()->isInverted());
    EXPECT_EQ(top->getClippingNode()->getAlphaThreshold(), 0);
    // Guide coordinates count from the top and node positions from the bottom, so 495 becomes 145
    // in a height of 640.
    EXPECT_EQ(top->getStencil()->getPosition(), zge::Vec2(700, 640 - 495));
    EXPECT_FLOAT_EQ(top->getStencil()->getScaleX(), 0.65f);
    EXPECT_FLOAT_EQ(top->getStencil()->getScaleY(), 0.45f);
    ASSERT_NE(top->getFinger(), nullptr);
    EXPECT_EQ(top->getFinger()->GetActionName(), "finger");
    // The finger sits a third of the cut-out's height below its centre: 495 + 33.3 = 528.3 from
    // the top, or about 111.7 from the bottom.
    EXPECT_FLOAT_EQ(top->getFinger()->getPositionY(), 640 - (495 + 100.f / 3));
}

// The hand taps up and down beside the control it points at; near a window edge (the attack button in
// the corner) it must still be drawn whole, on every window shape the design space widens to.
TEST_F(GuideTest, FingerStaysInsideTheWindowOnEveryShape)
{
    zge::Director* d = zge::Director::getInstance();
    struct Shape {
        int w, h;
    };
    for (const Shape& shape :
         {Shape{960, 640}, Shape{1136, 640}, Shape{960, 800}, Shape{768, 1024}, Shape{2400, 1080}}) {
        d->setFrameSize(float(shape.w), float(shape.h));
        // Windows wider than 3:2 keep the height at 640 and gain width; the others keep the width
        // at 960 and gain height. 1136 x 640 gives 320 < 378.7 and so a width of 1136, while 768 x
        // 1024 becomes 960 x 1280. The view is thus never smaller than 960 x 640.
        const bool wide = shape.h * 0.5 < shape.w / 3.0;
        d->setDesignResolutionSize(960, 640,
                                   wide ? zge::ResolutionPolicy::FixedHeight : zge::ResolutionPolicy::FixedWidth);
        const float W = d->getWinSize().width, H = d->getWinSize().height;
        // Shifts for the spare space. At a width of 1136, R is about 147 and moves the attack
        // button right; at a height of 1280, e is 120 and moves both cut-outs down.
        const float R = (W / 960.f - 1.f) * 800.f, e = H > 640 ? (H / 640.f - 1.f) * 120.f : 0.f;
        // The battle's two guides: the joystick's and the attack button's.
        struct Step {
            const char* picture;
            zge::Rect hole;
            float fingerX, sx, sy;
        };
        for (const Step& step : {Step{"common_hole_s.png", zge::Rect(200, 495 + e, 265, 122), 240, 1.15f, 0.8f},
                                 Step{"gameScene_attack.png", zge::Rect(876 + R, 565 + e, 130, 130), 876 + R, 1, 1}}) {
            BeginnerGuid* g = BeginnerGuid::create(step.picture, step.hole, 0, 3, step.fingerX, step.sx, step.sy);
            ASSERT_NE(g, nullptr);
            scene->addChild(g, kBeginnerGuideZ, kTutorialOverlayTag);
            zge::SkeletonAnimation* hand = g->getFinger()->spineNode();
            ASSERT_NE(hand, nullptr);
            // The pose changes as the hand taps, so a single frame proves little. Sixty frames
            // follow it for one second, and each pose's bounds are taken to window points before
            // they are compared with the edges.
            for (int frame = 0; frame < 60; ++frame) {
                play("frames 1\n");
                const zge::Rect box = hand->getNodeToWorldTransform().apply(hand->poseBounds());
                ASSERT_GT(box.size.height, 10) << "the hand is drawn";
                EXPECT_TRUE(box.getMinX() >= 0 && box.getMaxX() <= W && box.getMinY() >= 0 && box.getMaxY() <= H)
                    << step.picture << " on " << shape.w << "x" << shape.h << " (" << W << "x" << H
                    << " points), frame " << frame << ": hand at " << box.getMinX() << "," << box.getMinY() << " "
                    << box.size.width << "x" << box.size.height;
            }
            // Each guide goes before the next is made, as the next one is laid out for another
            // cut-out or window size.
            g->removeFromParent();
        }
    }
    // The Director is shared by the whole process, so the usual size is put back for the tests
    // that follow.
    d->setFrameSize(960, 640);
    d->setDesignResolutionSize(960, 640, zge::ResolutionPolicy::FixedWidth);
}

TEST_F(GuideTest, ScreenshotShowsTheCutOutClearAndTheRestDarkened)
{
    int presses = 0;
    // This button lies well away from the cut-out at (700, 495), so it must come out darkened.
    testScreen(&presses, 300, 400);
    guide(0, 1);
    play("wait 400\n");
    zge::Image shot = zge::renderTree(scene, 960, 640, zge::Size(960, 640));
    ASSERT_TRUE(shot.valid());
    // Red is the third byte from the low end of a pixel, and rows count from the top of the
    // picture.
    auto red = [&](int x, int yTop) { return static_cast<int>((shot.pixel(x, yTop) >> 16) & 0xFF); };
    // The background is (200, 220, 240): clear in the cut-out's middle, darkened by alpha 150 elsewhere.
    EXPECT_EQ(red(732, 495), 200); // beside the finger, which points into the cut-out
    // An alpha of 150 lets 105 of 255 through, so the background's red of 200 drops to about 82.
    // The tolerance of 3 allows for rounding while blending.
    EXPECT_NEAR(red(900, 300), 200 * 105 / 255, 3);
    EXPECT_NEAR(red(20, 620), 200 * 105 / 255, 3);
    // The button below is darkened too.
    EXPECT_LT(red(300, 400), 150);
    EXPECT_TRUE(shot.savePng(shotPath("guide_overlay.png")));
}

TEST_F(DialogTest, ScreenshotOfTheReviveDialogOverATestScreen)
{
    int presses = 0;
    testScreen(&presses, 150, 550);
    ParentScene* screen = ParentScene::create();
    scene->addChild(screen, 0, kSceneLayerTag);
    // The revive flag and its start time are globals that stand outside the screen, so they are
    // set before the dialog is built. The start time is read from the virtual clock, which makes
    // the picture repeatable.
    isGameRevive = true;
    reViveStartTime = millisecondNow();
    screen->initReviveCommonDialogueLayer(screen->getHudLayer(), {}, [](zge::Ref*, zge::UITouchEventType) {}, 20);
    screen->start();
    // One second is past the 500 ms of the appear animation, so the picture shows the dialog at
    // rest.
    play("wait 1000\n");
    zge::Image shot = zge::renderTree(scene, 960, 640, zge::Size(960, 640));
    ASSERT_TRUE(shot.valid());
    // The screen behind is dimmed by (20, 20, 20, 210).
    const int r = static_cast<int>((shot.pixel(20, 20) >> 16) & 0xFF);
    // The dim leaves 45 parts of the background and adds 210 parts of its own 20: (9000 + 4200) /
    // 255 is about 51.
    EXPECT_NEAR(r, (200 * 45 + 20 * 210) / 255, 3);
    EXPECT_TRUE(shot.savePng(shotPath("revive_dialog.png")));
    // The flag would otherwise stay on for whatever runs next in this process.
    isGameRevive = false;
}

} // namespace
