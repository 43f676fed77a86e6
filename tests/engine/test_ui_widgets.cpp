// UI-layout widgets: trees built from fixture layouts, lookup by name, touch events and their codes,
// modal groups against pass-through groups, and named UI actions played over time.
#include "UiTestSupport.h"

#include "zge/FileUtils.h"
#include "zge/Harness.h"
#include "zge/Menu.h"
#include "zge/UIWidgets.h"

#include <algorithm>
#include <sstream>

using namespace zge;

namespace {

// Records touch reports as pairs of widget name and event code. In the expectations below, 0 is
// pressed, 1 moved, 2 released and 3 cancelled.
struct Events : Ref {
    std::vector<std::pair<std::string, int>> got;
    void onTouch(Ref* sender, UITouchEventType type)
    {
        // The cast is unchecked, so this listener may be attached only to senders that are nodes.
        got.emplace_back(static_cast<Node*>(sender)->getName(), static_cast<int>(type));
    }
};

struct WidgetTest : UiTest {
    std::string oldRoot;
    Events* events = nullptr;
    // The base set-up comes first because load() needs the scene. The old resource root is saved
    // before it is replaced, so that TearDown can restore it.
    void SetUp() override
    {
        UiTest::SetUp();
        oldRoot = FileUtils::instance().resourceRoot();
        FileUtils::instance().setResourceRoot(std::string(ZOMBIE_SOURCE_DIR) + "/tests/fixtures");
        events = new Events();
    }
    // The recorder is released after the base tear-down because buttons in the scene may still
    // have it as their listener. This release balances the new in SetUp.
    void TearDown() override
    {
        UiTest::TearDown();
        UIActionManager::instance().releaseActions();
        events->release();
        FileUtils::instance().setResourceRoot(oldRoot);
    }
    // Builds a group around the layout's root and puts it on top of what the scene already holds.
    // The root is added to the group before the group joins the scene. A missing file still yields
    // a root, so rootOut is filled in that case too.
    UITouchGroup* load(const std::string& file, UIWidget** rootOut = nullptr)
    {
        UITouchGroup* g = UITouchGroup::create();
        UIWidget* root = UILayoutReader::widgetFromJsonFile(file);
        g->addWidget(root);
        scene->addChild(g);
        if (rootOut)
            *rootOut = root;
        return g;
    }
    // World centre of a widget.
    Vec2 centre(UIWidget* w) const
    {
        // Starts from the widget's own corner, so its anchor needs no special handling. A 120 x 50
        // button converts the local point (60, 25).
        const Size& s = w->getContentSize();
        return w->convertToWorldSpace(Vec2(s.width / 2, s.height / 2));
    }
};

} // namespace

TEST_F(WidgetTest, BuildsTheTreeAndFindsWidgetsByNameAnywhere)
{
    UIWidget* root = nullptr;
    UITouchGroup* g = load("UIStudio/testDialog.json", &root);
    EXPECT_EQ(g->getTouchPriority(), -128);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getName(), "dialog_root");
    // The folder is dropped from the path given to load. This short name is the one the action
    // manager expects when an action is played.
    EXPECT_EQ(root->getLayoutActionFile(), "testDialog.json");

    auto* yes = dynamic_cast<UIButton*>(g->getWidgetByName("button_yes"));
    ASSERT_NE(yes, nullptr) << "found two levels down";
    EXPECT_EQ(yes->getTitleText(), "  OK");
    EXPECT_EQ(yes->getTitleFontSize(), 32);
    EXPECT_EQ(yes->getContentSize(), Size(120, 50));
    EXPECT_EQ(yes->getTag(), 7);
    // Centre at (100, 50) inside the box at (280, 170).
    EXPECT_EQ(centre(yes), Vec2(380, 220));

    auto* label = dynamic_cast<UILabel*>(root->seekWidgetByName("dialog_label01"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getStringValue(), "Revive?");
    EXPECT_EQ(label->getContentSize(), Size(200, 75)) << "half by a quarter of its 400 x 300 parent";
    EXPECT_FALSE(label->isIgnoreContentAdaptWithSize());

    auto* bar = dynamic_cast<UILoadingBar*>(g->getWidgetByName("dialog_bar01"));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getPercent(), 40);
    // Values above 100 are cut to 100 instead of being stored as given.
    bar->setPercent(130);
    EXPECT_EQ(bar->getPercent(), 100);

    EXPECT_EQ(g->getWidgetByName("no_such_widget"), nullptr);
    EXPECT_EQ(root->seekWidgetByName(""), nullptr);

    // A picture without a size in the layout gives the widget the picture's size.
    UITouchGroup* hud = load("UIStudio/hudBar.json");
    auto* icon = dynamic_cast<UIImageView*>(hud->getWidgetByName("hp_icon"));
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->getContentSize(), Size(64, 8));

    // A layout that does not exist gives an empty, touch-off root: lookups miss, nothing breaks.
    UIWidget* none = nullptr;
    load("UIStudio/missing.json", &none);
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->seekWidgetByName("button_yes"), nullptr);
    EXPECT_FALSE(none->isTouchEnabled());
}

TEST_F(WidgetTest, ButtonEventsPressedMovedReleasedCancelled)
{
    UITouchGroup* g = load("UIStudio/testDialog.json");
    auto* yes = dynamic_cast<UIButton*>(g->getWidgetByName("button_yes"));
    ASSERT_NE(yes, nullptr);
    yes->addTouchEventListener(events, &Events::onTouch);
    Vec2 c = centre(yes);

    // The button is 120 wide, so 5 points from the centre is still on it and 200 is off it. The
    // press stays with the button while the finger is away: moves are still reported, and coming
    // back before lifting counts as a release, code 2.
    down(c.x, c.y);
    EXPECT_TRUE(yes->isPressedLook());
    move(c.x + 5, c.y);
    move(c.x + 200, c.y);
    EXPECT_FALSE(yes->isPressedLook()) << "off the button, the pressed picture goes";
    move(c.x, c.y);
    up(c.x, c.y);
    EXPECT_FALSE(yes->isPressedLook());
    using E = std::pair<std::string, int>;
    EXPECT_EQ(events->got, (std::vector<E>{{"button_yes", 0}, {"button_yes", 1}, {"button_yes", 1},
                                           {"button_yes", 1}, {"button_yes", 2}}));

    events->got.clear();
    down(c.x, c.y);
    up(c.x + 300, c.y);   // released outside
    down(c.x, c.y);
    cancel(c.x, c.y);
    // Lifting the finger outside and a cancel from the system look the same to the listener: both
    // give code 3 and no release.
    EXPECT_EQ(events->got, (std::vector<E>{{"button_yes", 0}, {"button_yes", 3}, {"button_yes", 0}, {"button_yes", 3}}));

    // Disabled or hidden widgets take nothing; the modal root takes the touch instead.
    events->got.clear();
    yes->setEnabled(false);
    tap(c.x, c.y);
    yes->setEnabled(true);
    yes->setVisible(false);
    tap(c.x, c.y);
    yes->setVisible(true);
    // The button's own flag is visible again here; hiding its parent must be enough to keep
    // touches from it.
    g->getWidgetByName("dialog_box")->setVisible(false);
    tap(c.x, c.y);
    EXPECT_TRUE(events->got.empty());
    auto* no = dynamic_cast<UIButton*>(g->getWidgetByName("button_no"));
    ASSERT_NE(no, nullptr);
    EXPECT_FALSE(no->isEnabled()) << "read from the layout";
}

TEST_F(WidgetTest, ModalGroupsSwallowEveryTouchWhileATouchOffRootLetsThemThrough)
{
    auto* battle = RecordingLayer::create(0, false);   // the battle's standard handler
    scene->addChild(battle);

    UIWidget* hudRoot = nullptr;
    UITouchGroup* hud = load("UIStudio/hudBar.json", &hudRoot);
    // With the root's touch off, the group takes a touch only where one of its own widgets does.
    hudRoot->setTouchEnabled(false);
    auto* hudButton = dynamic_cast<UIButton*>(hud->getWidgetByName("hud_button"));
    hudButton->addTouchEventListener(events, &Events::onTouch);
    tap(480, 100);
    // A tap counts as two events, began and ended, so the totals in this test go up in twos.
    EXPECT_EQ(battle->events.size(), 2u) << "the life bar's group lets battle touches through";
    Vec2 b = centre(hudButton);
    tap(b.x, b.y);
    EXPECT_EQ(battle->events.size(), 2u) << "its own button's touch is swallowed";
    EXPECT_EQ(events->got.size(), 2u);

    // The pause layout is modal: nothing reaches the battle, wherever the finger lands, even outside
    // the root's 960 x 640 on a wider window.
    UITouchGroup* pause = load("UIStudio/testDialog.json");
    // Moves the root to x 100..1060, which leaves the tapped point (20, 20) outside it. The group
    // must swallow that touch as well.
    pause->setPositionX(100);
    for (Vec2 p : {Vec2(480, 100), Vec2(20, 20), Vec2(b.x, b.y)})
        tap(p.x, p.y);
    EXPECT_EQ(battle->events.size(), 2u);
    // Both groups have the same priority, and the one added later is asked first. The tap on the
    // HUD button's place therefore stops at the pause layout.
    EXPECT_EQ(events->got.size(), 2u) << "the modal group is in front of the HUD";

    pause->setVisible(false);
    tap(480, 100);
    // The same point was swallowed a moment ago. With the pause group hidden, the tap passes it
    // and the HUD group and adds two events.
    EXPECT_EQ(battle->events.size(), 4u) << "a hidden group takes nothing";
}

TEST_F(WidgetTest, TouchGroupBeforeAClaimAllLayerAndAMenuAtTheSamePriority)
{
    // The dim layer under a dialog claims all at -128 and was added first.
    auto* dim = RecordingLayer::create(-128, true);
    scene->addChild(dim);
    UITouchGroup* hud = load("UIStudio/hudBar.json");
    auto* button = dynamic_cast<UIButton*>(hud->getWidgetByName("hud_button"));
    button->addTouchEventListener(events, &Events::onTouch);
    Vec2 b = centre(button);
    tap(b.x, b.y);
    // At equal priority the group, added after the dim layer, is asked first. Its button takes
    // both halves of the tap, so the dim layer sees neither.
    EXPECT_EQ(events->got.size(), 2u);
    EXPECT_TRUE(dim->events.empty());
    // This point is off the button, so the group lets the touch pass and the dim layer claims it.
    tap(480, 100);
    EXPECT_EQ(dim->events.size(), 2u);
}

TEST_F(WidgetTest, AHandlerMayRemoveItsWholeGroup)
{
    UITouchGroup* g = load("UIStudio/testDialog.json");
    auto* yes = dynamic_cast<UIButton*>(g->getWidgetByName("button_yes"));
    int released = 0;
    // The group is removed while its own button is still delivering the release, so the widgets
    // have to survive until that call has returned.
    yes->addTouchEventListener([&](Ref*, UITouchEventType t) {
        if (t == UI_TOUCH_RELEASED) {
            ++released;
            g->removeFromParent();
        }
    });
    Vec2 c = centre(yes);
    tap(c.x, c.y);
    // Frames have to run so that the removed tree is really freed before the action manager is
    // asked about it.
    frames(2);
    EXPECT_EQ(released, 1);
    EXPECT_FALSE(UIActionManager::instance().playActionByName("testDialog.json", "dialog_appear"))
        << "the tree is gone, so its actions cannot play";
    // A tap on the same spot must find no leftover registration of the removed group.
    tap(c.x, c.y);
    EXPECT_EQ(released, 1);
}

TEST_F(WidgetTest, NamedActionsMoveScaleFadeShowAndHideOverTime)
{
    UITouchGroup* g = load("UIStudio/testDialog.json");
    UIWidget* box = g->getWidgetByName("dialog_box");
    UIWidget* light = g->getWidgetByName("dialog_light");
    auto& am = UIActionManager::instance();
    EXPECT_TRUE(am.hasAction("testDialog.json", "dialog_appear"));
    EXPECT_FALSE(am.playActionByName("testDialog.json", "dialog_standby"));
    EXPECT_FALSE(am.playActionByName("UIStudio/testDialog.json", "dialog_appear")) << "addressed without the folder";

    // Playing applies the pose at time 0 before any frame runs, so the dialog does not flash at
    // full size first.
    ASSERT_TRUE(am.playActionByName("testDialog.json", "dialog_appear"));
    EXPECT_FLOAT_EQ(box->getScaleX(), 0.5f) << "the start pose shows at once";
    EXPECT_EQ(box->getOpacity(), 0);
    EXPECT_FALSE(light->isVisible());

    frames(9);   // 0.15 s: ease-in of rate 3 is at 1/8
    // Nine frames of 1/60 s make 0.15 s, half of the box's 0.3 s. One half cubed is 1/8, which
    // gives a scale of 0.5625 and an opacity of about 31.
    EXPECT_NEAR(box->getScaleX(), 0.5f + 0.5f / 8, 0.01f);
    EXPECT_NEAR(box->getOpacity(), 255 / 8, 2);
    EXPECT_FALSE(light->isVisible());
    frames(6);   // 0.25 s
    EXPECT_TRUE(light->isVisible());
    EXPECT_GT(light->getPositionX(), 24.f);
    // 21 frames have run by now, which is past the box's own 0.3 s, while the light's track is
    // still going.
    frames(6);   // 0.35 s
    EXPECT_FLOAT_EQ(box->getScaleX(), 1.f);
    EXPECT_EQ(box->getOpacity(), 255);
    frames(20);  // past 0.6 s
    EXPECT_FLOAT_EQ(light->getPositionX(), 376.f);
    // The action takes itself off the widget once it is over, so finished actions do not pile up.
    EXPECT_EQ(box->getNumberOfRunningActions(), 0u);

    // Children fade with their panel.
    UIWidget* yes = g->getWidgetByName("button_yes");
    ASSERT_TRUE(am.playActionByName("testDialog.json", "dialog_disappear"));
    // Eight frames are about 0.13 s, before the hide keyframe at 0.25 s: the fade has begun but
    // the box still shows. Ten more make 0.3 s, past that keyframe.
    frames(8);
    EXPECT_LT(yes->getDisplayedOpacity(), 255);
    EXPECT_TRUE(box->isVisible());
    frames(10);
    EXPECT_EQ(box->getOpacity(), 0);
    EXPECT_FALSE(box->isVisible()) << "hidden at the end of the disappear action";

    // Playing again while one runs replaces it on the same widget.
    ASSERT_TRUE(am.playActionByName("testDialog.json", "dialog_appear"));
    frames(3);
    ASSERT_TRUE(am.playActionByName("testDialog.json", "dialog_disappear"));
    // If both actions ran on the box, they would write its scale and opacity against each other,
    // so the newer one has to push out the older.
    EXPECT_EQ(box->getNumberOfRunningActions(), 1u);
    frames(30);
    EXPECT_FALSE(box->isVisible());

    // A second load of the same file takes over its actions.
    UIWidget* second = nullptr;
    load("UIStudio/testDialog.json", &second);
    ASSERT_TRUE(am.playActionByName("testDialog.json", "dialog_appear"));
    // Opacity 0 is the start pose of the appear action, so the new tree received it. The first
    // tree's box has no running action, which shows the file name now leads to the second tree
    // alone.
    EXPECT_EQ(second->seekWidgetByName("dialog_box")->getOpacity(), 0);
    EXPECT_EQ(box->getNumberOfRunningActions(), 0u);
}

TEST_F(WidgetTest, HarnessDumpsWidgetsAndTapsThemByName)
{
    UITouchGroup* g = load("UIStudio/testDialog.json");
    auto* yes = dynamic_cast<UIButton*>(g->getWidgetByName("button_yes"));
    // The selector form is the other way to attach a member function, and it must lead to the same
    // recorder.
    yes->addTouchEventListener(static_cast<Ref*>(events), ZGE_TOUCH_SELECTOR(Events::onTouch));
    std::string dump = Harness::dumpJson();
    EXPECT_NE(dump.find("\"kind\":\"Button\""), std::string::npos) << dump;
    EXPECT_NE(dump.find("\"widget\":\"button_yes\""), std::string::npos);
    EXPECT_NE(dump.find("\"percent\":40"), std::string::npos) << "the loading bar's percent is shown";
    EXPECT_NE(dump.find("\"text\":\"Revive?\""), std::string::npos);

    // The script is read line by line: one command taps the widget found by its name, the next
    // runs a frame.
    std::istringstream script("tap-node button_yes\nframes 1\n");
    std::ostringstream out, err;
    EXPECT_EQ(Harness::runScript(script, out, err), 0) << err.str();
    using E = std::pair<std::string, int>;
    // A tap by name sends a press and a release with no move between, hence codes 0 and 2 without
    // a 1.
    EXPECT_EQ(events->got, (std::vector<E>{{"button_yes", 0}, {"button_yes", 2}}));
}
