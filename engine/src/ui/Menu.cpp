/*
 * Follows one touch at a time across a menu's items and runs an item's callback when the touch
 * lifts over it. Menu claims the touch in onTouchBegan, moves the selection as the touch travels,
 * and activates at the end; m_tracking, m_touchId and m_selected carry that state between calls
 * and are cleared together. MenuItem keeps the enabled and selected flags and the callback, and
 * MenuItemSprite turns those flags into a choice of which child picture is visible.
 */
#include "zge/Menu.h"

#include "zge/DumpWriter.h"

namespace zge {

// --- MenuItem ------------------------------------------------------------------------------------

bool MenuItem::init()
{
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    return true;
}

void MenuItem::dumpFields(DumpWriter& w) const
{
    Node::dumpFields(w);
    w.field("enabled", m_enabled);
    w.field("selected", m_selected);
}

void MenuItem::activate()
{
    if (!m_enabled || !m_callback)
        return;
    // The callback may remove this item (and drop the last reference to it); keep both the item and
    // the callback alive until it returns.
    RefPtr<MenuItem> keep(this);
    MenuCallback cb = m_callback;
    cb(this);
}

void MenuItem::selected() { m_selected = true; }
void MenuItem::unselected() { m_selected = false; }

void MenuItem::setEnabled(bool on)
{
    m_enabled = on;
    // Disabling also drops the highlight, so the item does not come back selected when it is
    // enabled again.
    if (!on)
        m_selected = false;
}

// --- MenuItemSprite ------------------------------------------------------------------------------

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled, MenuCallback cb)
{
    auto* item = new MenuItemSprite();
    if (item->initWithPictures(normal, selected, disabled, std::move(cb))) {
        item->autorelease();
        return item;
    }
    item->release();
    return nullptr;
}

bool MenuItemSprite::initWithPictures(Node* normal, Node* selected, Node* disabled, MenuCallback cb)
{
    if (!MenuItem::init())
        return false;
    m_callback = std::move(cb);
    setNormalImage(normal);
    setSelectedImage(selected);
    setDisabledImage(disabled);
    return true;
}

// Takes the slot by reference so one routine serves all three picture members. Passing the node
// already in the slot does nothing; otherwise the old picture leaves the children before the new
// one joins, anchored at the item's lower-left origin.
void MenuItemSprite::replacePicture(Node*& slot, Node* n)
{
    if (slot == n)
        return;
    if (slot)
        removeChild(slot, true);
    slot = n;
    if (n) {
        n->setAnchorPoint(Vec2(0, 0));
        n->setPosition(Vec2(0, 0));
        addChild(n);
    }
}

void MenuItemSprite::setNormalImage(Node* n)
{
    replacePicture(m_normal, n);
    // The normal picture alone sets the content size, which is also the area that Menu tests
    // touches against. Passing null keeps the earlier size.
    if (n)
        setContentSize(n->getContentSize());
    updatePictures();
}

void MenuItemSprite::setSelectedImage(Node* n)
{
    replacePicture(m_selectedImage, n);
    updatePictures();
}

void MenuItemSprite::setDisabledImage(Node* n)
{
    replacePicture(m_disabled, n);
    updatePictures();
}

Node* MenuItemSprite::getShownImage() const
{
    // Disabled is tested before selected, and a missing picture falls back to the normal one. A
    // selected item without a selected picture therefore looks unchanged instead of vanishing.
    if (!m_enabled)
        return m_disabled ? m_disabled : m_normal;
    if (m_selected)
        return m_selectedImage ? m_selectedImage : m_normal;
    return m_normal;
}

void MenuItemSprite::updatePictures()
{
    Node* shown = getShownImage();
    for (Node* n : {m_normal, m_selectedImage, m_disabled})
        if (n)
            n->setVisible(n == shown);
}

void MenuItemSprite::selected()
{
    MenuItem::selected();
    updatePictures();
}

void MenuItemSprite::unselected()
{
    MenuItem::unselected();
    updatePictures();
}

void MenuItemSprite::setEnabled(bool on)
{
    MenuItem::setEnabled(on);
    updatePictures();
}

// --- Menu ----------------------------------------------------------------------------------------

Menu* Menu::create()
{
    return createNode<Menu>();
}

Menu* Menu::create(std::initializer_list<MenuItem*> items)
{
    Menu* m = create();
    if (m)
        for (MenuItem* i : items)
            if (i)
                m->addChild(i);
    return m;
}

Menu* Menu::createWithItem(MenuItem* item)
{
    return create({item});
}

bool Menu::init()
{
    if (!Layer::init())
        return false;
    setPosition(Vec2(0, 0));
    setTouchMode(TouchMode::OneByOne);
    setTouchPriority(kHandlerPriority);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    return true;
}

void Menu::dumpFields(DumpWriter& w) const
{
    Layer::dumpFields(w);
    w.field("enabled", m_enabled);
    w.field("touchEnabled", isTouchEnabled());
}

MenuItem* Menu::itemForWorldPoint(const Vec2& world) const
{
    const auto& kids = getChildren();
    // Front-most first: the reverse of the drawing order.
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (!item || !item->isVisible() || !item->isEnabled())
            continue;
        // Testing in the item's own space accounts for its position, scale and rotation. For a
        // content size of 80 x 30, local (79, 10) hits and (81, 10) misses.
        Vec2 local = item->convertToNodeSpace(world);
        const Size& s = item->getContentSize();
        if (Rect(0, 0, s.width, s.height).containsPoint(local))
            return item;
    }
    return nullptr;
}

bool Menu::onTouchBegan(Touch* touch, TouchEvent*)
{
    // While one touch is tracked, a second is refused, so the selection follows a single finger.
    if (m_tracking || !m_enabled || !isRunning() || !isVisibleInTree())
        return false;
    MenuItem* item = itemForWorldPoint(touch->getLocation());
    if (!item)
        return false;
    m_tracking = true;
    m_touchId = touch->getID();
    // This reference keeps the item alive if it is removed from the menu during the touch.
    m_selected.reset(item);
    item->selected();
    return true;
}

void Menu::onTouchMoved(Touch* touch, TouchEvent*)
{
    if (!m_tracking || touch->getID() != m_touchId)
        return;
    MenuItem* item = itemForWorldPoint(touch->getLocation());
    // Moving within the same item changes nothing. Sliding off all items leaves m_selected null
    // while tracking goes on, so sliding back selects again.
    if (item == m_selected.get())
        return;
    if (m_selected)
        m_selected->unselected();
    m_selected.reset(item);
    if (item)
        item->selected();
}

void Menu::onTouchEnded(Touch* touch, TouchEvent*)
{
    if (!m_tracking || touch->getID() != m_touchId)
        return;
    // The local reference outlives the reset below. Tracking state is cleared before the callback
    // runs, so if the callback takes the menu off the scene, onExit finds no selection left to
    // drop.
    RefPtr<MenuItem> item = m_selected;
    m_selected.reset();
    m_tracking = false;
    m_touchId = -1;
    if (item) {
        item->unselected();
        // Activation comes last: the callback may remove this menu.
        if (itemForWorldPoint(touch->getLocation()) == item.get())
            item->activate();
    }
}

void Menu::onTouchCancelled(Touch* touch, TouchEvent*)
{
    if (!m_tracking || touch->getID() != m_touchId)
        return;
    dropSelection();
}

// Ends the touch without activating anything; shared by cancellation and by leaving the scene.
void Menu::dropSelection()
{
    if (m_selected)
        m_selected->unselected();
    m_selected.reset();
    m_tracking = false;
    m_touchId = -1;
}

void Menu::onExit()
{
    // If the menu leaves in mid-touch, the end of that touch may not reach it. A leftover
    // m_tracking would make onTouchBegan refuse later touches once the menu is shown again.
    dropSelection();
    Layer::onExit();
}

} // namespace zge
