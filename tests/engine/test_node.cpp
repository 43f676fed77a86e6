/*
 * Checks how nodes form a tree: child order, enter and exit, drawing order, transforms, inherited
 * opacity and colour, timers and lifetime, and also the JSON writer. Probe nodes write their calls
 * into one log, so a test can compare a whole sequence at once. The transform tests compare the
 * node's answers with positions worked out by hand or with a fresh walk up the parents. World y
 * goes up and a positive rotation is clockwise. A new node lives until the end of the frame unless
 * a parent or a retain holds it, so tests that take nodes out of the tree retain them first.
 */
#include "EngineFixture.h"

#include "zge/DumpWriter.h"
#include "zge/Layer.h"
#include "zge/Node.h"

#include <functional>
#include <string>
#include <vector>

using namespace zge;

namespace {
// Records enter/exit/draw calls in one shared log.
class Probe : public Node {
public:
    // The probe keeps just the pointer, so the log has to exist for as long as the probe can still
    // enter, exit or draw.
    static Probe* make(std::vector<std::string>* log, const std::string& name)
    {
        auto* p = createNode<Probe>();
        p->m_log = log;
        p->setName(name);
        return p;
    }
    void onEnter() override
    {
        // The base call enters the children, so their lines stand before this node's own in the
        // log.
        Node::onEnter();
        m_log->push_back("enter " + getName());
    }
    void onExit() override
    {
        // Logged before the base call, which takes the children out; the other way round their
        // lines would come first.
        m_log->push_back("exit " + getName());
        Node::onExit();
    }
    void draw(Renderer*, const AffineTransform&) override { m_log->push_back("draw " + getName()); }
    ~Probe() override
    {
        if (m_deleted)
            *m_deleted = true;
    }
    std::vector<std::string>* m_log = nullptr;
    // Null unless a test wants to see the node die; the bool it points to must then outlive the
    // probe.
    bool* m_deleted = nullptr;
};

std::vector<std::string> names(const Node* parent)
{
    std::vector<std::string> out;
    for (Node* c : parent->getChildren())
        out.push_back(c->getName());
    return out;
}
} // namespace

TEST_F(EngineTest, ChildrenOrderByZThenArrivalAndReorderGoesLast)
{
    std::vector<std::string> log;
    Node* root = Node::create();
    root->addChild(Probe::make(&log, "a"), 1);
    root->addChild(Probe::make(&log, "b"), -1);
    root->addChild(Probe::make(&log, "c"), 1);
    root->addChild(Probe::make(&log, "d"), 0, 7);
    root->addChild(Probe::make(&log, "e"), -1);
    // Lower z comes first and equal z keeps the order of adding: b and e at -1, d at 0, a and c at
    // 1.
    EXPECT_EQ(names(root), (std::vector<std::string>{"b", "e", "d", "a", "c"}));
    root->reorderChild(root->getChildByName("a"), 1); // same z: goes after c
    EXPECT_EQ(names(root), (std::vector<std::string>{"b", "e", "d", "c", "a"}));
    root->getChildByName("b")->setZOrder(5);
    EXPECT_EQ(names(root), (std::vector<std::string>{"e", "d", "c", "a", "b"}));
    EXPECT_EQ(root->getChildByTag(7)->getName(), "d");
    EXPECT_EQ(root->getChildByTag(99), nullptr);
    root->removeChildByTag(7);
    EXPECT_EQ(names(root), (std::vector<std::string>{"e", "c", "a", "b"}));
}

TEST_F(EngineTest, VisitDrawsNegativeZBeforeParentAndSkipsInvisibleSubtrees)
{
    std::vector<std::string> log;
    Probe* p = Probe::make(&log, "p");
    p->addChild(Probe::make(&log, "front"), 2);
    p->addChild(Probe::make(&log, "back"), -1);
    Probe* hidden = Probe::make(&log, "hidden");
    hidden->addChild(Probe::make(&log, "under-hidden"), 0);
    hidden->setVisible(false);
    p->addChild(hidden, 1);
    p->addChild(Probe::make(&log, "zero"), 0);
    // Called directly, without a scene or a frame. Probe's draw looks at neither argument, so the
    // log shows nothing but the order.
    p->visit(reinterpret_cast<Renderer*>(&log), AffineTransform::identity());
    // back, at z -1, comes before its parent and zero, at 0, after it. under-hidden is visible
    // itself but is left out together with its parent.
    EXPECT_EQ(log, (std::vector<std::string>{"draw back", "draw p", "draw zero", "draw front"}));
}

TEST_F(EngineTest, EnterAndExitRunInTreeOrder)
{
    std::vector<std::string> log;
    Probe* a = Probe::make(&log, "a");
    a->addChild(Probe::make(&log, "a1"));
    a->addChild(Probe::make(&log, "a2"));
    // The scene is already running, so adding a enters its whole subtree at once.
    scene->addChild(a);
    EXPECT_TRUE(a->isRunning());
    EXPECT_TRUE(a->getChildByName("a2")->isRunning());
    a->removeFromParent();
    EXPECT_FALSE(a->isRunning());
    // Parent's own code runs after its children's on enter (it calls the base first), and before
    // them on exit.
    EXPECT_EQ(log, (std::vector<std::string>{"enter a1", "enter a2", "enter a", "exit a", "exit a1", "exit a2"}));
}

TEST_F(EngineTest, TransformsPivotOnAnchorAndConvertBothWays)
{
    Node* parent = Node::create();
    parent->setPosition(100, 50);
    parent->setScale(2.f);
    scene->addChild(parent);
    Node* child = Node::create();
    child->setContentSize(Size(40, 20));
    child->setAnchorPoint(Vec2(0.5f, 0.5f));
    child->setPosition(10, 10);
    parent->addChild(child);
    // Child centre sits at parent-space (10, 10) -> world (120, 70).
    Vec2 c = child->convertToWorldSpace(Vec2(20, 10));
    EXPECT_FLOAT_EQ(c.x, 120.f);
    EXPECT_FLOAT_EQ(c.y, 70.f);
    Rect box = child->getWorldBoundingBox();
    // The width is 40 * 2 = 80 around a centre at 120, so the box starts at 80.
    EXPECT_FLOAT_EQ(box.origin.x, 80.f);
    EXPECT_FLOAT_EQ(box.size.width, 80.f);
    // 90 degrees clockwise: the child's +x axis points down on screen.
    child->setRotation(90.f);
    // The point (40, 10) is 20 to the right of the centre, or 40 after the parent's scale; turned
    // to point down it gives y 70 - 40 = 30. The tolerance allows for rounding in the rotation.
    Vec2 right = child->convertToWorldSpace(Vec2(40, 10));
    EXPECT_NEAR(right.x, 120.f, 1e-4);
    EXPECT_NEAR(right.y, 30.f, 1e-4);
    Vec2 back = child->convertToNodeSpace(right);
    EXPECT_NEAR(back.x, 40.f, 1e-4);
    EXPECT_NEAR(back.y, 10.f, 1e-4);
    // Measured from the anchor and not from the corner, the child's centre is at 0.
    EXPECT_NEAR(child->convertToNodeSpaceAR(Vec2(120, 70)).x, 0.f, 1e-4);
    // A negative x scale mirrors around the anchor.
    child->setRotation(0);
    child->setScaleX(-1.f);
    // The left edge is 20 from the anchor, 40 in the world, and the mirror puts it on the right:
    // 120 + 40 = 160.
    EXPECT_NEAR(child->convertToWorldSpace(Vec2(0, 10)).x, 160.f, 1e-4);
}

namespace {
// The world transform by a fresh walk up the chain, in the order the node takes it.
AffineTransform walkedWorld(const Node* n)
{
    // Builds parent * (node) first and then grandparent * (that). Grouping the products another
    // way could round differently and fail the exact comparison in sameBits.
    AffineTransform t = n->getNodeToParentTransform();
    for (const Node* p = n->getParent(); p; p = p->getParent())
        t = p->getNodeToParentTransform() * t;
    return t;
}

bool sameBits(const AffineTransform& x, const AffineTransform& y)
{
    // Compares with == and no tolerance, so the smallest rounding difference counts, while 0 and
    // -0 pass as equal.
    return x.a == y.a && x.b == y.b && x.c == y.c && x.d == y.d && x.tx == y.tx && x.ty == y.ty;
}
} // namespace

TEST_F(EngineTest, KeptWorldTransformFollowsEveryChangeOnTheChain)
{
    Node* top = Node::create();
    Node* mid = Node::create();
    Node* leaf = Node::create();
    Node* other = Node::create();
    scene->addChild(top);
    top->addChild(mid);
    mid->addChild(leaf);
    scene->addChild(other);
    top->setPosition(3.3f, 7.1f);
    mid->setScale(1.7f);
    // The case that ignores mid's anchor depends on this size and the anchor below: with either at
    // zero it would change nothing, and the check for a difference would fail.
    mid->setContentSize(Size(20, 10));
    mid->setAnchorPoint(Vec2(0.5f, 0.5f));
    leaf->setPosition(0.1f, 0.7f);
    leaf->setContentSize(Size(13, 9));
    other->setPosition(50, 60);
    other->setRotation(33.f);

    // Every change, on the node itself or any ancestor, and a change of parent.
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"own position", [&] { leaf->setPosition(1.3f, 2.9f); }},
        {"own rotation", [&] { leaf->setRotation(17.f); }},
        {"own anchor", [&] { leaf->setAnchorPoint(Vec2(0.5f, 0.25f)); }},
        {"own size", [&] { leaf->setContentSize(Size(31, 7)); }},
        {"parent scale", [&] { mid->setScaleY(0.3f); }},
        {"parent anchor ignored", [&] { mid->ignoreAnchorPointForPosition(true); }},
        {"grandparent position", [&] { top->setPositionX(-11.7f); }},
        {"grandparent rotation", [&] { top->setRotation(-71.f); }},
        {"moved to another parent",
         [&] {
             leaf->retain();
             leaf->removeFromParentAndCleanup(false);
             other->addChild(leaf);
             leaf->release();
         }},
        {"new parent moves", [&] { other->setPosition(-5, 4); }},
        {"taken out of the tree", [&] { leaf->removeFromParentAndCleanup(false); }},
    };
    // The last case takes leaf out of the tree, where no parent holds it; this reference keeps it
    // valid for the checks that follow.
    leaf->retain();
    // The cases build on one another, so their order matters. The new size shifts leaf because the
    // case before moved its anchor off the corner, and moving other reaches leaf because it was
    // put under it just before.
    for (const auto& [what, change] : changes) {
        // This has to be a copy: a reference could change along with the node, and before and
        // after would then look the same.
        const AffineTransform before = leaf->getNodeToWorldTransform();
        change();
        const AffineTransform& after = leaf->getNodeToWorldTransform();
        EXPECT_TRUE(sameBits(after, walkedWorld(leaf))) << what;
        EXPECT_FALSE(sameBits(after, before)) << what;
        // Asked again with nothing changed: the same answer.
        EXPECT_TRUE(sameBits(leaf->getNodeToWorldTransform(), walkedWorld(leaf))) << what;
    }
    // A change beside the chain leaves it alone.
    const AffineTransform kept = mid->getNodeToWorldTransform();
    // other is a sibling of top and not an ancestor of mid, so mid's transform must stay exactly
    // as it was.
    other->setPosition(99, 99);
    EXPECT_TRUE(sameBits(mid->getNodeToWorldTransform(), kept));
    leaf->release();
}

TEST_F(EngineTest, LayersSitByTheirOriginWhateverTheAnchor)
{
    // A layer's origin is its position even with a centred anchor: a 195-high strip at y 97
    // covers 97..292.
    auto* layer = LayerColor::create(Color4B(0, 0, 0, 255), 300, 195);
    layer->setAnchorPoint(Vec2(0.5f, 0.5f));
    layer->setPosition(0, 97);
    scene->addChild(layer);
    Rect box = layer->getWorldBoundingBox();
    EXPECT_FLOAT_EQ(box.origin.x, 0.f);
    EXPECT_FLOAT_EQ(box.origin.y, 97.f);
    // Scaling still pivots on the anchor (the centre).
    layer->setScale(2.f);
    box = layer->getWorldBoundingBox();
    // The centre stays at x 150 while the width grows to 600, so the left edge is 150 - 300 =
    // -150.
    EXPECT_FLOAT_EQ(box.origin.x, -150.f);
    EXPECT_FLOAT_EQ(box.getMidY(), 97.f + 97.5f);
    // A plain node with the same anchor is centred on its position instead.
    Node* n = Node::create();
    n->setContentSize(Size(300, 195));
    n->setAnchorPoint(Vec2(0.5f, 0.5f));
    n->setPosition(0, 97);
    scene->addChild(n);
    EXPECT_FLOAT_EQ(n->getWorldBoundingBox().origin.x, -150.f);
    // Default colour layer covers the window.
    auto* dim = LayerColor::create(Color4B(20, 20, 20, 210));
    EXPECT_EQ(dim->getContentSize(), Size(960, 640));
    EXPECT_EQ(dim->getOpacity(), 210);
}

TEST_F(EngineTest, OpacityAndColourCascadeOnlyWhenAsked)
{
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    child->setOpacity(200);
    parent->setOpacity(128);
    EXPECT_EQ(child->getDisplayedOpacity(), 200); // no cascading by default
    parent->setCascadeOpacityEnabled(true);
    // 25600 / 255 = 100.39, cut to 100. The parent's opacity was set before cascading was on, so
    // switching it on has to bring the child up to date.
    EXPECT_EQ(child->getDisplayedOpacity(), 200 * 128 / 255);
    parent->setColor(Color3B(128, 255, 0));
    parent->setCascadeColorEnabled(true);
    child->setColor(Color3B(255, 128, 255));
    // Each channel is child * parent / 255: 255 * 128 / 255 = 128, 128 * 255 / 255 = 128 and 255 *
    // 0 / 255 = 0.
    EXPECT_EQ(child->getDisplayedColor(), Color3B(128, 128, 0));
    // The child's own value stays apart from the displayed one, which is why switching a cascade
    // off can bring the old value back.
    EXPECT_EQ(child->getColor(), Color3B(255, 128, 255));
    parent->setCascadeOpacityEnabled(false);
    EXPECT_EQ(child->getDisplayedOpacity(), 200);
}

TEST_F(EngineTest, RemovalWithCleanupStopsTimersWithoutCleanupKeepsThem)
{
    int ticks = 0, kidTicks = 0;
    Node* holder = Node::create();
    holder->retain(); // like an array holding a dead enemy
    Node* kid = Node::create();
    holder->addChild(kid);
    scene->addChild(holder);
    holder->schedule([&](float) { ++ticks; }, "tick");
    kid->schedule([&](float) { ++kidTicks; }, "tick");
    frames(2);
    EXPECT_EQ(ticks, 2);
    holder->removeFromParentAndCleanup(false);
    frames(2);
    EXPECT_EQ(ticks, 2); // off the stage: paused
    scene->addChild(holder);
    frames(1);
    EXPECT_EQ(ticks, 3);
    // kid stayed a child of holder throughout, so its timer paused and went on with its parent's.
    EXPECT_EQ(kidTicks, 3);
    holder->removeFromParent(); // with clean-up: gone for good, subtree too
    // holder is still alive thanks to the retain above. Back on the stage it would tick again if
    // the clean-up had merely paused its timers.
    scene->addChild(holder);
    frames(3);
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(kidTicks, 3);
    EXPECT_FALSE(holder->isScheduled("tick"));
    holder->release();
}

TEST_F(EngineTest, UnreferencedNodesDieAtTheEndOfTheFrame)
{
    std::vector<std::string> log;
    bool deleted = false;
    Probe* p = Probe::make(&log, "p");
    p->m_deleted = &deleted;
    EXPECT_FALSE(deleted);
    // p has no parent and was not retained, so it dies when this frame ends and must not be used
    // afterwards.
    frames(1);
    EXPECT_TRUE(deleted);
}

TEST(DumpWriter, WritesValidNestedJson)
{
    DumpWriter w;
    w.beginObject();
    w.field("kind", "Node");
    w.field("x", 1.5);
    w.field("n", 3);
    w.field("ok", true);
    // A key takes the next value written, here the array; the writer itself puts the commas
    // between fields and elements.
    w.key("children");
    w.beginArray();
    w.beginObject();
    // The quote and the newline must come out escaped. The expected text is a raw string, so each
    // escape in it is a backslash and a second character.
    w.field("text", std::string("a\"b\n"));
    w.endObject();
    w.beginObject();
    w.endObject();
    w.endArray();
    w.endObject();
    EXPECT_EQ(w.str(), R"({"kind":"Node","x":1.5,"n":3,"ok":true,"children":[{"text":"a\"b\n"},{}]})");
}
