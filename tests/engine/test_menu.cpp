// Menus: which touches they claim, the pressed picture, activation on release inside, and a
// callback that removes its own menu.
#include "UiTestSupport.h"

#include "zge/Menu.h"

using namespace zge;

namespace {

// Has no drawing of its own; it is there for its size, which gives the item its box.
Node* picture(float w, float h)
{
    Node* n = Node::create();
    n->setContentSize(Size(w, h));
    return n;
}

struct MenuTest : UiTest {
    // One item of 100 x 50 centred at (200, 300): it covers x 150..250, y 275..325.
    MenuItemSprite* item = nullptr;
    Menu* menu = nullptr;
    Node *normal = nullptr, *selected = nullptr, *disabled = nullptr;
    int activations = 0;
    // Claims the touches that reach it, so its events tell whether the menu let a touch through.
    RecordingLayer* below = nullptr;

    void SetUp() override
    {
        UiTest::SetUp();
        // SetUp is also called by hand for each case of a loop, so the count has to start from 0
        // again here.
        activations = 0;
        below = RecordingLayer::create(0, true);
        scene->addChild(below);
        normal = picture(100, 50);
        selected = picture(100, 50);
        disabled = picture(100, 50);
        item = MenuItemSprite::create(normal, selected, disabled, [this](Ref* sender) {
            EXPECT_EQ(sender, item);
            ++activations;
        });
        item->setPosition(200, 300);
        menu = Menu::createWithItem(item);
        scene->addChild(menu);
    }
};

} // namespace

TEST_F(MenuTest, ClaimsOnlyTouchesOnAnEnabledVisibleItem)
{
    EXPECT_EQ(menu->getTouchPriority(), -128);
    struct Case {
        const char* what;
        std::function<void()> prepare;
        float x, y;
        bool claimed;
    };
    // The lambdas read item and menu through this when prepare runs, so they act on the nodes of
    // the latest SetUp. In the mirrored case x 160 is 40 left of the centre, which is 90 of 100 in
    // the item's own units and so still inside.
    const std::vector<Case> cases = {
        {"on the item", [] {}, 200, 300, true},
        {"near its corner", [] {}, 151, 276, true},
        {"beside the item", [] {}, 260, 300, false},
        {"item disabled", [this] { item->setEnabled(false); }, 200, 300, false},
        {"item hidden", [this] { item->setVisible(false); }, 200, 300, false},
        {"menu hidden", [this] { menu->setVisible(false); }, 200, 300, false},
        {"menu's parent hidden", [this] {
             Node* holder = Node::create();
             scene->addChild(holder);
             // The retain keeps the menu alive while it has no parent, and the release gives that
             // reference back once holder has it. The menu's own visible flag stays on; just its
             // parent is hidden.
             menu->retain();
             menu->removeFromParentAndCleanup(false);
             holder->addChild(menu);
             menu->release();
             holder->setVisible(false);
         }, 200, 300, false},
        {"menu disabled", [this] { menu->setEnabled(false); }, 200, 300, false},
        {"menu touch off", [this] { menu->setTouchEnabled(false); }, 200, 300, false},
        {"mirrored item", [this] { item->setScaleX(-1); }, 160, 300, true},
    };
    for (const auto& c : cases) {
        // prepare leaves the item or menu hidden, disabled or moved, so every case needs its own
        // fresh nodes.
        SetUp();
        c.prepare();
        tap(c.x, c.y);
        bool reachedBelow = !below->events.empty();
        EXPECT_EQ(reachedBelow, !c.claimed) << c.what;
        EXPECT_EQ(activations, c.claimed ? 1 : 0) << c.what;
        TearDown();
    }
}

TEST_F(MenuTest, SelectedPictureWhilePressedAndActivationOnReleaseInside)
{
    EXPECT_EQ(item->getShownImage(), normal);
    EXPECT_TRUE(normal->isVisible());
    EXPECT_FALSE(selected->isVisible());

    down(200, 300);
    EXPECT_EQ(item->getShownImage(), selected);
    EXPECT_TRUE(selected->isVisible());
    EXPECT_FALSE(normal->isVisible());
    EXPECT_EQ(activations, 0) << "nothing happens on the press itself";

    move(400, 300);   // off the item: back to normal, still the menu's touch
    EXPECT_EQ(item->getShownImage(), normal);
    move(210, 310);   // back on
    EXPECT_EQ(item->getShownImage(), selected);
    up(210, 310);
    EXPECT_EQ(activations, 1);
    EXPECT_EQ(item->getShownImage(), normal);

    down(200, 300);
    up(400, 300);     // released outside
    EXPECT_EQ(activations, 1);
    EXPECT_EQ(item->getShownImage(), normal);

    down(200, 300);
    // A cancelled touch must not activate, even though its last point is on the item.
    cancel(200, 300);
    EXPECT_EQ(activations, 1);
    EXPECT_TRUE(below->events.empty()) << "every touch began on the item, so none went below";

    item->setEnabled(false);
    EXPECT_EQ(item->getShownImage(), disabled);
    item->setDisabledImage(nullptr);
    EXPECT_EQ(item->getShownImage(), normal) << "a missing disabled picture falls back to normal";
}

TEST_F(MenuTest, SameLayerOrderAndSwallowingAtMinus128)
{
    // A claim-all swallowing layer at -128 registered before the menu: the menu is asked first and
    // still works, and only touches the menu declines reach the layer.
    auto* shield = RecordingLayer::create(-128, true);
    scene->addChild(shield);
    // Adding the menu again places it after the shield among the scene's children. Both have
    // priority -128, so the number alone cannot decide who is asked first.
    menu->retain();
    menu->removeFromParentAndCleanup(false);
    scene->addChild(menu);
    menu->release();
    tap(200, 300);
    EXPECT_EQ(activations, 1);
    EXPECT_TRUE(shield->events.empty());
    tap(600, 300);
    EXPECT_EQ(shield->events, (std::vector<std::string>{"began", "ended"}));
    EXPECT_TRUE(below->events.empty()) << "the shield swallows what the menu declines";
}

TEST_F(MenuTest, StandardHandlersSeeOnlyTouchesTheMenuDeclined)
{
    auto* battle = RecordingLayer::create(0, false);
    scene->addChild(battle);
    // This layer swallows what it claims; left on, it would keep battle from seeing even the
    // touches the menu declines.
    below->setTouchEnabled(false);
    tap(200, 300);
    EXPECT_TRUE(battle->events.empty());
    tap(700, 100);
    EXPECT_EQ(battle->events, (std::vector<std::string>{"began", "ended"}));
}

TEST_F(MenuTest, CallbackMayRemoveItsOwnMenu)
{
    // This replaces the fixture's callback, so it has to do the counting itself. The menu leaves
    // the tree while its item is still handling the touch, so both must stay valid until that call
    // returns.
    item->setCallback([this](Ref*) {
        ++activations;
        menu->removeFromParent();
    });
    tap(200, 300);
    EXPECT_EQ(activations, 1);
    frames(2);   // the pool drains; the menu and item are gone
    EXPECT_EQ(scene->getChildrenCount(), 1u);
    tap(200, 300);
    EXPECT_EQ(activations, 1);
    // These are the began and ended of the second tap; the first was claimed by the menu.
    EXPECT_EQ(below->events.size(), 2u) << "with the menu gone the touch reaches the layer below";
}

namespace {

// The game's drawing helpers take a target and a handler and build the menu themselves.
Menu* drawButton(Node* layer, Ref* target, SEL_MenuHandler handler)
{
    Node* pic = Node::create();
    pic->setContentSize(Size(40, 40));
    // The selected and disabled pictures may be null; the item then has just the normal one to
    // show.
    auto* item = MenuItemSprite::create(pic, nullptr, nullptr, target, handler);
    item->setPosition(700, 500);
    Menu* m = Menu::createWithItem(item);
    layer->addChild(m);
    return m;
}

struct ShopLayer : Layer {
    int closed = 0;
    void backButton(Ref*) { ++closed; }
};

} // namespace

TEST_F(MenuTest, HandlersPassedThroughHelpers)
{
    auto* shop = createNode<ShopLayer>();
    scene->addChild(shop);
    // The macro turns backButton into the general handler type, so drawButton needs to know
    // nothing of ShopLayer. The target passed with it must be an object of the class the method
    // belongs to.
    drawButton(shop, shop, ZGE_MENU_SELECTOR(ShopLayer::backButton));
    tap(700, 500);
    EXPECT_EQ(shop->closed, 1);
}

TEST_F(MenuTest, MemberFunctionTargets)
{
    struct Screen : Ref {
        int hits = 0;
        int tag = 0;
        // The cast holds because the sender is the menu item, which is a Node. Its tag tells a
        // shared handler which button was pressed.
        void onButton(Ref* sender) { ++hits; tag = static_cast<Node*>(sender)->getTag(); }
    };
    Screen* s = new Screen();
    item->setTag(52);
    // Takes the place of the fixture's lambda, so this tap is counted in hits and not in
    // activations.
    item->setTarget(s, &Screen::onButton);
    tap(200, 300);
    EXPECT_EQ(s->hits, 1);
    EXPECT_EQ(s->tag, 52);
    // Gives back the reference that came with new; s was not put in an autorelease pool.
    s->release();
}
