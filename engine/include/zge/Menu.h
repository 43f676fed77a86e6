#ifndef ZGE_MENU_H
#define ZGE_MENU_H

#include "zge/Layer.h"

#include <functional>

namespace zge {

/// Menu callbacks receive the item that was activated.
using MenuCallback = std::function<void(Ref* sender)>;
/// A member-function handler in a form that helpers can pass around without templates, made with
/// ZGE_MENU_SELECTOR(Class::method) from a method of any Ref-derived class.
using SEL_MenuHandler = void (Ref::*)(Ref*);
#define ZGE_MENU_SELECTOR(member) static_cast<::zge::SEL_MenuHandler>(&member)

/// A touchable entry of a Menu. Anchored at its centre; the menu decides when it is selected and
/// activated, the item only reacts.
class MenuItem : public Node {
public:
    bool init() override;
    const char* kindName() const override { return "MenuItem"; }
    void dumpFields(DumpWriter& w) const override;

    void setCallback(MenuCallback cb) { m_callback = std::move(cb); }
    /// Binds a member function of `target` (not retained: the target owns the menu).
    template <class T>
    void setTarget(T* target, void (T::*handler)(Ref*))
    {
        m_callback = target && handler ? MenuCallback([target, handler](Ref* s) { (target->*handler)(s); })
                                       : MenuCallback();
    }

    /// Runs the callback with this item as sender. The callback may remove the item or its menu.
    virtual void activate();
    /// The finger is down on the item.
    virtual void selected();
    virtual void unselected();
    bool isSelected() const { return m_selected; }
    /// A disabled item ignores touches and shows its disabled look.
    virtual void setEnabled(bool on);
    bool isEnabled() const { return m_enabled; }

    /// The item's rectangle in its parent's space (the menu's), for hit tests.
    Rect rect() const { return getBoundingBox(); }

protected:
    MenuCallback m_callback;
    bool m_selected = false;
    bool m_enabled = true;
};

/// A menu item drawn by one of three picture nodes: normal, selected (while pressed) and disabled.
/// A missing selected or disabled picture falls back to the normal one. The item's size is the
/// normal picture's; colour and opacity set on the item tint its pictures.
class MenuItemSprite : public MenuItem {
public:
    static MenuItemSprite* create(Node* normal, Node* selected = nullptr, Node* disabled = nullptr,
                                  MenuCallback cb = {});
    template <class T>
    static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled, T* target,
                                  void (T::*handler)(Ref*))
    {
        MenuItemSprite* item = create(normal, selected, disabled);
        if (item)
            item->setTarget(target, handler);
        return item;
    }
    bool initWithPictures(Node* normal, Node* selected, Node* disabled, MenuCallback cb);
    const char* kindName() const override { return "MenuItemSprite"; }

    void setNormalImage(Node* n);
    void setSelectedImage(Node* n);
    void setDisabledImage(Node* n);
    Node* getNormalImage() const { return m_normal; }
    Node* getSelectedImage() const { return m_selectedImage; }
    Node* getDisabledImage() const { return m_disabled; }
    /// The picture currently shown.
    Node* getShownImage() const;

    void selected() override;
    void unselected() override;
    void setEnabled(bool on) override;

private:
    void replacePicture(Node*& slot, Node* n);
    void updatePictures();
    Node* m_normal = nullptr;
    Node* m_selectedImage = nullptr;
    Node* m_disabled = nullptr;
};

/// Holds menu items and turns touches into item activations. It is a targeted touch handler at
/// priority -128 that swallows what it claims, and it claims only a touch that begins on an
/// enabled, visible item of a visible menu: elsewhere the touch goes on to the handlers below. The
/// pressed item shows its selected picture while the finger is on it; releasing on the item
/// activates it, releasing elsewhere (or a cancel) does nothing.
class Menu : public Layer {
public:
    static constexpr int kHandlerPriority = -128;

    static Menu* create();
    static Menu* create(std::initializer_list<MenuItem*> items);
    static Menu* createWithItem(MenuItem* item);
    bool init() override;
    const char* kindName() const override { return "Menu"; }
    void dumpFields(DumpWriter& w) const override;

    /// A disabled menu claims no touches (its items keep their own look).
    void setEnabled(bool on) { m_enabled = on; }
    bool isEnabled() const { return m_enabled; }

    /// The front-most enabled, visible item under a world point, or null.
    MenuItem* itemForWorldPoint(const Vec2& world) const;

    bool onTouchBegan(Touch* touch, TouchEvent* event) override;
    void onTouchMoved(Touch* touch, TouchEvent* event) override;
    void onTouchEnded(Touch* touch, TouchEvent* event) override;
    void onTouchCancelled(Touch* touch, TouchEvent* event) override;
    void onExit() override;

private:
    void dropSelection();
    bool m_enabled = true;
    bool m_tracking = false;
    int m_touchId = -1;
    RefPtr<MenuItem> m_selected;
};

} // namespace zge

#endif
