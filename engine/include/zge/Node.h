#ifndef ZGE_NODE_H
#define ZGE_NODE_H

#include "zge/Ref.h"
#include "zge/Types.h"

#include <functional>
#include <string>
#include <vector>

namespace zge {

class Renderer; // drawing backend, see Renderer.h
class DumpWriter;
class Action;
class Scene;

/// Makes a scheduler callback and its key from a member function, e.g.
/// `schedule(ZGE_SELECTOR(GameScene::GameScene_act))`; unschedule with
/// `unschedule(ZGE_SELECTOR_KEY(GameScene::GameScene_act))`.
#define ZGE_SELECTOR(member) [this](float zge_dt) { member(zge_dt); }, std::string(#member)
#define ZGE_SELECTOR_KEY(member) std::string(#member)

/// The scene-graph node. Children are kept ordered by z-order, then by order of arrival (the most
/// recently added or reordered is last among equals); that is the drawing order. A node's transform
/// is position, then rotation (degrees, clockwise positive) and scale about the anchor point; flips
/// only mirror a node's own picture, not its children.
///
/// Opacity and colour are the node's own ("real") values; the displayed values multiply in the
/// parent's displayed values when the parent cascades (off by default; see setCascade*Enabled).
///
/// Lifecycle: `onEnter` runs when the node joins the running scene, `onExit` when it leaves. The
/// base versions mark the node and then pass the call to its children in order, so code a subclass
/// runs after calling the base `onEnter` sees its children already on stage. Timers and actions of a node that is not on the stage are
/// paused. `cleanup` stops the node's and its subtree's actions and timers for good. A removed
/// child is let go at the end of the frame, so a callback may remove its own node (or the node's
/// parent) and carry on.
class Node : public Ref {
public:
    static Node* create();
    Node();
    ~Node() override;
    /// Set-up after construction; `create()` functions call it. Returns false on failure.
    virtual bool init() { return true; }

    // --- tree --------------------------------------------------------------------------------
    void addChild(Node* child);
    void addChild(Node* child, int zOrder);
    void addChild(Node* child, int zOrder, int tag);
    /// Moves a child to a new z-order; it becomes the last among children of that z.
    void reorderChild(Node* child, int zOrder);
    void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    void removeAllChildrenWithCleanup(bool cleanup);
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    /// First child with this tag (drawing order), or null.
    Node* getChildByTag(int tag) const;
    /// First child with this name, or null (not recursive).
    Node* getChildByName(const std::string& name) const;
    const std::vector<Node*>& getChildren() const { return m_children; }
    size_t getChildrenCount() const { return m_children.size(); }
    Node* getParent() const { return m_parent; }
    /// The scene this node belongs to, or null when it is not under a scene.
    Scene* getScene() const;

    int getTag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }
    const std::string& getName() const { return m_name; }
    void setName(const std::string& name) { m_name = name; }
    int getZOrder() const { return m_zOrder; }
    /// Same as reorderChild on the parent; sets the value directly when there is no parent.
    void setZOrder(int z);
    /// Arbitrary pointer the game may hang on the node; not owned.
    void* getUserData() const { return m_userData; }
    void setUserData(void* p) { m_userData = p; }

    // --- transform ---------------------------------------------------------------------------
    const Vec2& getPosition() const { return m_position; }
    // Inline: moves are the commonest call of a running action.
    void setPosition(const Vec2& p)
    {
        m_position = p;
        markTransformDirty();
    }
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    float getPositionX() const { return m_position.x; }
    float getPositionY() const { return m_position.y; }
    void setPositionX(float x) { setPosition(Vec2(x, m_position.y)); }
    void setPositionY(float y) { setPosition(Vec2(m_position.x, y)); }
    /// Normalised (0..1) point of the content that sits at the position.
    const Vec2& getAnchorPoint() const { return m_anchor; }
    virtual void setAnchorPoint(const Vec2& a);
    Vec2 getAnchorPointInPoints() const;
    const Size& getContentSize() const { return m_contentSize; }
    virtual void setContentSize(const Size& s);
    /// When true (layers, scenes) the node's origin, not its anchor, sits at the position; scale and
    /// rotation still pivot on the anchor.
    bool isIgnoreAnchorPointForPosition() const { return m_ignoreAnchor; }
    void ignoreAnchorPointForPosition(bool ignore);

    float getScale() const { return m_scaleX; }
    float getScaleX() const { return m_scaleX; }
    float getScaleY() const { return m_scaleY; }
    void setScale(float s) { setScaleX(s); setScaleY(s); }
    void setScale(float sx, float sy) { setScaleX(sx); setScaleY(sy); }
    void setScaleX(float s);
    void setScaleY(float s);
    /// Degrees, clockwise positive.
    float getRotation() const { return m_rotation; }
    void setRotation(float degrees);

    bool isFlipX() const { return m_flipX; }
    bool isFlipY() const { return m_flipY; }
    virtual void setFlipX(bool f) { m_flipX = f; }
    virtual void setFlipY(bool f) { m_flipY = f; }

    /// Local transform: node space to parent space.
    const AffineTransform& getNodeToParentTransform() const
    {
        if (m_transformDirty)
            rebuildNodeToParentTransform();
        return m_transform;
    }
    /// Node space to world (window) space. Kept until this node or an ancestor moves, turns,
    /// scales, changes its anchor or size, or the node changes parent.
    const AffineTransform& getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const { return getNodeToWorldTransform().inverse(); }
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    /// Converts a world point to node space relative to the anchor point.
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    /// The content rectangle in the parent's space.
    Rect getBoundingBox() const;
    /// The content rectangle in world space.
    Rect getWorldBoundingBox() const;

    // --- appearance --------------------------------------------------------------------------
    bool isVisible() const { return m_visible; }
    virtual void setVisible(bool v) { m_visible = v; }
    /// True when this node and every ancestor are visible.
    bool isVisibleInTree() const;

    uint8_t getOpacity() const { return m_realOpacity; }
    virtual void setOpacity(uint8_t o);
    uint8_t getDisplayedOpacity() const { return m_displayedOpacity; }
    const Color3B& getColor() const { return m_realColor; }
    virtual void setColor(const Color3B& c);
    const Color3B& getDisplayedColor() const { return m_displayedColor; }
    /// When enabled, children's displayed opacity / colour are multiplied by this node's displayed one.
    bool isCascadeOpacityEnabled() const { return m_cascadeOpacity; }
    void setCascadeOpacityEnabled(bool on);
    bool isCascadeColorEnabled() const { return m_cascadeColor; }
    void setCascadeColorEnabled(bool on);
    /// Called when the parent's displayed values change; recomputes and passes on.
    virtual void updateDisplayedOpacity(uint8_t parentOpacity);
    virtual void updateDisplayedColor(const Color3B& parentColor);
    /// True for nodes whose picture takes colour and opacity (sprites, labels, colour layers...).
    /// Game helpers that fade "colour-capable" children test this.
    virtual bool isColorCapable() const { return false; }

    // --- drawing -----------------------------------------------------------------------------
    /// Draws the node's own content; `world` is its node-to-world transform. Never called with a
    /// null renderer.
    virtual void draw(Renderer* renderer, const AffineTransform& world);
    /// Skips invisible subtrees; draws children with z < 0, then itself, then the others.
    virtual void visit(Renderer* renderer, const AffineTransform& parentWorld);

    // --- lifecycle ---------------------------------------------------------------------------
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    /// Stops actions and timers of this node and its subtree.
    virtual void cleanup();
    /// True while the node is part of the running scene.
    bool isRunning() const { return m_running; }

    // --- actions -----------------------------------------------------------------------------
    /// Starts an action on this node; its first step is on the next frame. Returns the action.
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;

    // --- timers ------------------------------------------------------------------------------
    /// Calls `update(dt)` every frame, before the interval timers.
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float dt);
    /// A timer keyed by name. Interval 0 = every frame; `repeat` extra firings after the first
    /// (kRepeatForever for no end); `delay` before the first. Scheduling a key that is already
    /// scheduled updates its settings but keeps its running countdown.
    void schedule(std::function<void(float)> callback, const std::string& key, float interval = 0.f,
                  unsigned repeat = kRepeatForever, float delay = 0.f);
    /// Fires once after `delay` seconds.
    void scheduleOnce(std::function<void(float)> callback, const std::string& key, float delay);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    /// Removes every timer of this node, including the update.
    void unscheduleAllCallbacks();
    /// Pauses / resumes this node's timers and actions (not its children's).
    void pause();
    void resume();

    // --- harness -----------------------------------------------------------------------------
    /// Kind shown in the harness dump ("Node", "Sprite", "Label"...).
    virtual const char* kindName() const { return "Node"; }
    /// Adds kind-specific fields to this node's dump object ("text", "frame", "percent"...).
    virtual void dumpFields(DumpWriter& writer) const;
    /// Whether `tap-node KEY` addresses this node: by name here; sprites add their frame name,
    /// widgets their widget name.
    virtual bool matchesLookupKey(const std::string& key) const;

protected:
    void markTransformDirty() { m_transformDirty = true; }

private:
    void rebuildNodeToParentTransform() const;
    void insertChild(Node* child, int zOrder);
    void detachChild(Node* child, bool cleanup);

    // Geometry first: with the reference count it shares the cache line that every running
    // action touches once a frame.
    Vec2 m_position;
    Vec2 m_anchor;
    Size m_contentSize;
    float m_scaleX = 1.f, m_scaleY = 1.f;
    float m_rotation = 0.f;
    bool m_ignoreAnchor = false;
    bool m_flipX = false, m_flipY = false;
    mutable bool m_transformDirty = true;
    mutable AffineTransform m_transform;

    std::vector<Node*> m_children;
    Node* m_parent = nullptr;
    int m_tag = -1;
    std::string m_name;
    int m_zOrder = 0;
    unsigned m_orderOfArrival = 0;
    void* m_userData = nullptr;

    bool m_visible = true;
    uint8_t m_realOpacity = 255, m_displayedOpacity = 255;
    Color3B m_realColor, m_displayedColor;
    bool m_cascadeOpacity = false, m_cascadeColor = false;

    bool m_running = false;
    bool m_paused = false;

    // A world transform is still good while no node on the chain is dirty or was rebuilt after
    // the stamp it was taken at. A rebuild, not every move, takes a number from the one clock, so
    // an action's moves cost no more than the flag. The product is taken in the same order every
    // time, so a kept transform is bitwise the one a fresh walk would give.
    static uint64_t s_transformClock;
    mutable uint64_t m_transformVersion = 0;
    mutable uint64_t m_worldStamp = 0;
    mutable AffineTransform m_worldTransform;
};

/// Standard `create()` body for a node type with a default constructor and `init()`.
template <class T>
T* createNode()
{
    T* n = new T();
    if (n->init()) {
        n->autorelease();
        return n;
    }
    n->release();
    return nullptr;
}

} // namespace zge

#endif
