/*
 * Implements the scene tree: parents retain their children, keep them sorted by z order and pass
 * enter, exit, cleanup, colour and opacity down to them. Drawing walks the tree from parent to
 * child, multiplying transforms on the way, while conversions outside drawing use a cached world
 * transform checked against a shared clock. Actions and timers are kept by the director's action
 * manager and scheduler, keyed by the node, so a node's running and paused state must be passed on
 * to both.
 */
#include "zge/Node.h"

#include "zge/Action.h"
#include "zge/Director.h"
#include "zge/DumpWriter.h"
#include "zge/Log.h"
#include "zge/Scene.h"

#include <algorithm>

namespace zge {

namespace {
unsigned g_arrival = 0;

// Runs fn over a retained snapshot of the children, skipping any that left this parent meanwhile,
// so enter/exit handlers may add or remove siblings.
template <class Fn>
void forEachChildSafe(Node* self, const std::vector<Node*>& children, Fn fn)
{
    if (children.empty())
        return;
    std::vector<Node*> snap = children;
    for (Node* c : snap)
        c->retain();
    for (Node* c : snap)
        if (c->getParent() == self)
            fn(c);
    for (Node* c : snap)
        c->release();
}
} // namespace

Node* Node::create() { return createNode<Node>(); }

Node::Node() = default;

// The managers refer to this node by pointer, so its actions and timers have to go before the
// memory does. Children may outlive the parent if someone else retains them; their parent link is
// therefore cleared before the release.
Node::~Node()
{
    Director* dir = Director::getInstance();
    dir->getActionManager()->removeAllActionsFromTarget(this);
    dir->getScheduler()->unscheduleAllForTarget(this);
    for (Node* c : m_children) {
        c->m_parent = nullptr;
        c->markTransformDirty();
        c->release();
    }
    m_children.clear();
}

// --- tree ----------------------------------------------------------------------------------------

void Node::addChild(Node* child) { addChild(child, child ? child->m_zOrder : 0, child ? child->m_tag : -1); }

void Node::addChild(Node* child, int zOrder) { addChild(child, zOrder, child ? child->m_tag : -1); }

// The child must have no parent yet. It is linked, sorted in and given its inherited colour and
// opacity before any enter handler runs, so handlers see a complete tree. If this node is not
// running, the child enters later, with the parent's own onEnter.
void Node::addChild(Node* child, int zOrder, int tag)
{
    ZGE_ASSERT(child != nullptr, "addChild: child is null");
    if (!child)
        return;
    ZGE_ASSERT(child->m_parent == nullptr, "addChild: child already has a parent");
    if (child->m_parent)
        return;
    ZGE_ASSERT(child != this, "addChild: a node cannot be its own child");
    if (child == this)
        return;
    child->retain();
    child->m_parent = this;
    child->markTransformDirty();
    child->m_tag = tag;
    insertChild(child, zOrder);
    // 255 is the neutral factor: without cascading the child shows its own opacity unchanged.
    child->updateDisplayedOpacity(m_cascadeOpacity ? m_displayedOpacity : 255);
    child->updateDisplayedColor(m_cascadeColor ? m_displayedColor : Color3B::WHITE);
    if (m_running) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

// Keeps m_children sorted by z, which upper_bound and visit both rely on. With z values 0, 0, 1, a
// new child of z 0 lands at index 2, just before the 1.
void Node::insertChild(Node* child, int zOrder)
{
    child->m_zOrder = zOrder;
    child->m_orderOfArrival = ++g_arrival;
    // Newest arrival goes after every child of the same z.
    auto it = std::upper_bound(m_children.begin(), m_children.end(), zOrder,
                               [](int z, const Node* n) { return z < n->m_zOrder; });
    m_children.insert(it, child);
}

// Takes the child out and inserts it afresh, so even an unchanged z moves it behind its equals.
// The parent's retain carries over, and no exit or enter handlers run.
void Node::reorderChild(Node* child, int zOrder)
{
    auto it = std::find(m_children.begin(), m_children.end(), child);
    ZGE_ASSERT(it != m_children.end(), "reorderChild: not a child");
    if (it == m_children.end())
        return;
    m_children.erase(it);
    insertChild(child, zOrder);
}

void Node::setZOrder(int z)
{
    if (m_parent)
        m_parent->reorderChild(this, z);
    else
        m_zOrder = z;
}

// Exit handlers and cleanup run while the child is still linked, so they can reach its parent and
// scene. With cleanup false, its actions and timers stay registered, paused by onExit if it was
// running, and the node can be added again.
void Node::detachChild(Node* child, bool cleanup)
{
    if (m_running && child->m_running) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanup)
        child->cleanup();
    // Exit handlers may have reshaped the list; find the child again.
    auto it = std::find(m_children.begin(), m_children.end(), child);
    // A handler has already removed the child, and with it the parent's reference; going on would
    // release it twice.
    if (it == m_children.end())
        return;
    m_children.erase(it);
    child->m_parent = nullptr;
    child->markTransformDirty();
    // Let go at the end of the frame: the code that removed it may be running inside it.
    child->autorelease();
}

void Node::removeChild(Node* child, bool cleanup)
{
    if (!child || child->m_parent != this)
        return;
    detachChild(child, cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup)
{
    Node* c = getChildByTag(tag);
    if (c)
        removeChild(c, cleanup);
}

void Node::removeAllChildrenWithCleanup(bool cleanup)
{
    // detachChild erases from m_children, so the loop must run over a snapshot.
    forEachChildSafe(this, m_children, [&](Node* c) { detachChild(c, cleanup); });
}

void Node::removeFromParentAndCleanup(bool cleanup)
{
    if (m_parent)
        m_parent->removeChild(this, cleanup);
}

// Searches direct children only. Among equal tags the first in drawing order wins: lowest z, then
// earliest arrival.
Node* Node::getChildByTag(int tag) const
{
    for (Node* c : m_children)
        if (c->m_tag == tag)
            return c;
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const
{
    for (Node* c : m_children)
        if (c->m_name == name)
            return c;
    return nullptr;
}

// Climbs to the root of the tree. The result is null when that root is not a Scene, as in a
// subtree that is not attached to one.
Scene* Node::getScene() const
{
    const Node* n = this;
    while (n->m_parent)
        n = n->m_parent;
    return dynamic_cast<Scene*>(const_cast<Node*>(n));
}

// --- transform -----------------------------------------------------------------------------------

void Node::setAnchorPoint(const Vec2& a)
{
    m_anchor = a;
    markTransformDirty();
}

Vec2 Node::getAnchorPointInPoints() const
{
    return Vec2(m_anchor.x * m_contentSize.width, m_anchor.y * m_contentSize.height);
}

void Node::setContentSize(const Size& s)
{
    m_contentSize = s;
    markTransformDirty();
}

void Node::ignoreAnchorPointForPosition(bool ignore)
{
    m_ignoreAnchor = ignore;
    markTransformDirty();
}

void Node::setScaleX(float s)
{
    m_scaleX = s;
    markTransformDirty();
}

void Node::setScaleY(float s)
{
    m_scaleY = s;
    markTransformDirty();
}

void Node::setRotation(float degrees)
{
    m_rotation = degrees;
    markTransformDirty();
}

// The rightmost factor acts on a point first: shift the anchor to the origin, scale, rotate, then
// move to the position. With position (10, 0), size 100 by 40, anchor (0.5, 0.5) and scale 2, the
// corner (0, 0) goes to (-50, -20), (-100, -40) and finally (-90, -40). Steps that would change
// nothing are skipped.
void Node::rebuildNodeToParentTransform() const
{
    Vec2 ap = getAnchorPointInPoints();
    // Adding the anchor offset back cancels the final shift, so an unscaled, unrotated node has
    // its (0, 0) corner at the position.
    Vec2 origin = m_ignoreAnchor ? m_position + ap : m_position;
    AffineTransform t = AffineTransform::translation(origin.x, origin.y);
    if (m_rotation != 0.f)
        t = t * AffineTransform::rotationDegrees(m_rotation);
    if (m_scaleX != 1.f || m_scaleY != 1.f)
        t = t * AffineTransform::scaling(m_scaleX, m_scaleY);
    if (ap.x != 0.f || ap.y != 0.f)
        t = t * AffineTransform::translation(-ap.x, -ap.y);
    m_transform = t;
    m_transformDirty = false;
    m_transformVersion = ++s_transformClock;
}

// Shared by all nodes and raised on each rebuild, so versions from different nodes can be compared
// with one stamp.
uint64_t Node::s_transformClock = 0;

// The cached matrix holds only if no node from here to the root is dirty or was rebuilt after the
// stamp. With a stamp of 7, a parent rebuilt at 9 forces a new product. The walk sees only the
// current chain, which is why adding or detaching a child must mark it dirty: a changed parent
// would otherwise go unnoticed.
const AffineTransform& Node::getNodeToWorldTransform() const
{
    if (m_worldStamp != 0) {
        const Node* n = this;
        while (n && !n->m_transformDirty && n->m_transformVersion <= m_worldStamp)
            n = n->m_parent;
        if (!n)
            return m_worldTransform;
    }
    AffineTransform t = getNodeToParentTransform();
    for (const Node* p = m_parent; p; p = p->m_parent)
        t = p->getNodeToParentTransform() * t;
    m_worldTransform = t;
    // Every node on the chain is rebuilt by now, so the clock is past 0 and the stamp means "kept".
    m_worldStamp = s_transformClock;
    return m_worldTransform;
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const { return getNodeToWorldTransform().apply(nodePoint); }

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const { return getWorldToNodeTransform().apply(worldPoint); }

// The result is relative to the anchor point instead of the node's (0, 0) corner.
Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const
{
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const
{
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

// In the parent's space, while getWorldBoundingBox uses the whole chain.
Rect Node::getBoundingBox() const
{
    return getNodeToParentTransform().apply(Rect(Vec2(0, 0), m_contentSize));
}

Rect Node::getWorldBoundingBox() const
{
    return getNodeToWorldTransform().apply(Rect(Vec2(0, 0), m_contentSize));
}

// --- appearance ----------------------------------------------------------------------------------

bool Node::isVisibleInTree() const
{
    for (const Node* n = this; n; n = n->m_parent)
        if (!n->m_visible)
            return false;
    return true;
}

void Node::setOpacity(uint8_t o)
{
    m_realOpacity = o;
    updateDisplayedOpacity(m_parent && m_parent->m_cascadeOpacity ? m_parent->m_displayedOpacity : 255);
}

// Scales the node's own opacity by the inherited one: 128 under 128 gives 16384 / 255, or 64. The
// own value is kept apart, so a parent fading out and back loses nothing. The recursion stops at a
// node that does not cascade.
void Node::updateDisplayedOpacity(uint8_t parentOpacity)
{
    m_displayedOpacity = static_cast<uint8_t>(m_realOpacity * parentOpacity / 255);
    if (m_cascadeOpacity)
        for (Node* c : m_children)
            c->updateDisplayedOpacity(m_displayedOpacity);
}

void Node::setCascadeOpacityEnabled(bool on)
{
    m_cascadeOpacity = on;
    // Switching off passes 255, which brings the children back to their own opacity at once.
    for (Node* c : m_children)
        c->updateDisplayedOpacity(on ? m_displayedOpacity : 255);
}

void Node::setColor(const Color3B& col)
{
    m_realColor = col;
    updateDisplayedColor(m_parent && m_parent->m_cascadeColor ? m_parent->m_displayedColor : Color3B::WHITE);
}

// Works per channel like the opacity, with white as the neutral factor: 200 under 100 gives 78.
void Node::updateDisplayedColor(const Color3B& p)
{
    m_displayedColor = Color3B(static_cast<uint8_t>(m_realColor.r * p.r / 255),
                               static_cast<uint8_t>(m_realColor.g * p.g / 255),
                               static_cast<uint8_t>(m_realColor.b * p.b / 255));
    if (m_cascadeColor)
        for (Node* c : m_children)
            c->updateDisplayedColor(m_displayedColor);
}

void Node::setCascadeColorEnabled(bool on)
{
    m_cascadeColor = on;
    for (Node* c : m_children)
        c->updateDisplayedColor(on ? m_displayedColor : Color3B::WHITE);
}

// --- drawing -------------------------------------------------------------------------------------

void Node::draw(Renderer*, const AffineTransform&) {}

// Children with negative z are drawn behind the node and the rest in front: z values -1, 0, 2 give
// -1, the node itself, 0, 2. The single index works only because the list is sorted. A hidden node
// hides its whole subtree.
void Node::visit(Renderer* renderer, const AffineTransform& parentWorld)
{
    if (!m_visible)
        return;
    AffineTransform world = parentWorld * getNodeToParentTransform();
    size_t i = 0;
    for (; i < m_children.size() && m_children[i]->m_zOrder < 0; ++i)
        m_children[i]->visit(renderer, world);
    draw(renderer, world);
    for (; i < m_children.size(); ++i)
        m_children[i]->visit(renderer, world);
}

// --- lifecycle -----------------------------------------------------------------------------------

void Node::onEnter()
{
    // Set before the children enter, so a child added by one of their handlers is entered by
    // addChild.
    m_running = true;
    resume();
    forEachChildSafe(this, m_children, [](Node* c) {
        // A handler may have removed and added this sibling again, in which case addChild has
        // already entered it.
        if (!c->m_running)
            c->onEnter();
    });
}

void Node::onEnterTransitionDidFinish()
{
    forEachChildSafe(this, m_children, [](Node* c) { c->onEnterTransitionDidFinish(); });
}

void Node::onExitTransitionDidStart()
{
    forEachChildSafe(this, m_children, [](Node* c) { c->onExitTransitionDidStart(); });
}

// The node itself stops before its children do. As m_running is already false, a child added by an
// exit handler is not entered.
void Node::onExit()
{
    pause();
    m_running = false;
    forEachChildSafe(this, m_children, [](Node* c) {
        if (c->m_running)
            c->onExit();
    });
}

// Drops actions and timers for the whole subtree, whether or not it is running.
void Node::cleanup()
{
    stopAllActions();
    unscheduleAllCallbacks();
    forEachChildSafe(this, m_children, [](Node* c) { c->cleanup(); });
}

// --- actions -------------------------------------------------------------------------------------

Action* Node::runAction(Action* action)
{
    ZGE_ASSERT(action != nullptr, "runAction: action is null");
    if (!action)
        return nullptr;
    // An action given to a node that is paused or not yet on stage starts paused; resume, which
    // onEnter calls, sets it going.
    Director::getInstance()->getActionManager()->addAction(action, this, !m_running || m_paused);
    return action;
}

void Node::stopAllActions() { Director::getInstance()->getActionManager()->removeAllActionsFromTarget(this); }

void Node::stopAction(Action* action) { Director::getInstance()->getActionManager()->removeAction(action); }

void Node::stopActionByTag(int tag) { Director::getInstance()->getActionManager()->removeActionByTag(tag, this); }

Action* Node::getActionByTag(int tag) const
{
    return Director::getInstance()->getActionManager()->getActionByTag(tag, this);
}

size_t Node::getNumberOfRunningActions() const
{
    return Director::getInstance()->getActionManager()->getNumberOfRunningActionsInTarget(this);
}

// --- timers --------------------------------------------------------------------------------------

void Node::scheduleUpdate()
{
    // The callback holds a bare this pointer without retaining the node, so it depends on the
    // destructor's unscheduling.
    Director::getInstance()->getScheduler()->scheduleUpdate([this](float dt) { update(dt); }, this, 0,
                                                            !m_running || m_paused);
}

void Node::unscheduleUpdate() { Director::getInstance()->getScheduler()->unscheduleUpdate(this); }

void Node::update(float) {}

void Node::schedule(std::function<void(float)> callback, const std::string& key, float interval, unsigned repeat,
                    float delay)
{
    Director::getInstance()->getScheduler()->schedule(std::move(callback), this, key, interval, repeat, delay,
                                                      !m_running || m_paused);
}

// Goes through schedule with zero interval and repeat, so the key can be used with unschedule and
// isScheduled as usual.
void Node::scheduleOnce(std::function<void(float)> callback, const std::string& key, float delay)
{
    schedule(std::move(callback), key, 0.f, 0, delay);
}

void Node::unschedule(const std::string& key) { Director::getInstance()->getScheduler()->unschedule(this, key); }

bool Node::isScheduled(const std::string& key) const
{
    return Director::getInstance()->getScheduler()->isScheduled(const_cast<Node*>(this), key);
}

void Node::unscheduleAllCallbacks() { Director::getInstance()->getScheduler()->unscheduleAllForTarget(this); }

// Affects this node only, not its children. The flag is kept so that actions and timers added
// while paused start paused too.
void Node::pause()
{
    m_paused = true;
    Director::getInstance()->getScheduler()->pauseTarget(this);
    Director::getInstance()->getActionManager()->pauseTarget(this);
}

void Node::resume()
{
    m_paused = false;
    Director::getInstance()->getScheduler()->resumeTarget(this);
    Director::getInstance()->getActionManager()->resumeTarget(this);
}

// --- harness -------------------------------------------------------------------------------------

void Node::dumpFields(DumpWriter&) const {}

// An unnamed node matches no key, not even an empty one.
bool Node::matchesLookupKey(const std::string& key) const { return !m_name.empty() && m_name == key; }

} // namespace zge
