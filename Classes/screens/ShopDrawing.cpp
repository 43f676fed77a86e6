/*
 * Builds the small pieces the shop screens are made of: sprites, labels, one-item menus, progress
 * bars and the notice dialog. The drawing helpers take y from the top of the window and flip it
 * with the window height, then add the node to the parent if one is given and return it for
 * further changes. A button's tag sits on its menu, not on the item, so click handlers must read
 * it back through menuTag. openNotice loads a widget layout, shows only the buttons its kind needs
 * and wires them to close the dialog.
 */
#include "screens/ShopDrawing.h"

#include "data/ReadString.h"

#include "zge/Director.h"
#include "zge/SpriteFrame.h"
#include "zge/UIWidgets.h"

namespace shop {

// As tints, white shows a picture unchanged and grey darkens it to about half.
const zge::Color3B kWhite(255, 255, 255);
const zge::Color3B kGrey(128, 128, 128);

namespace {

const char* const kNoticeLayout = "UIStudio/dialogScene.json";

template <class T>
T* seek(zge::UIWidget* root, const char* name)
{
    // Gives null for a missing root, a missing name or a widget of another type, so every caller
    // tests the result.
    return root ? dynamic_cast<T*>(root->seekWidgetByName(name)) : nullptr;
}

void setShown(zge::UIWidget* root, const char* name, bool shown)
{
    if (zge::UIWidget* w = root ? root->seekWidgetByName(name) : nullptr)
        w->setVisible(shown);
}

void setButton(zge::UIButton* b, bool shown, const std::string& caption)
{
    // Visibility and enabling go together; a hidden button keeps its old caption because the
    // function returns before the text is set.
    if (!b)
        return;
    b->setVisible(shown);
    b->setEnabled(shown);
    if (!shown)
        return;
    b->setTitleFontName("reisereise.ttf");
    b->setTitleFontSize(18);
    b->setTitleText("  " + caption);
}

} // namespace

zge::Size win() { return zge::Director::getInstance()->getWinSize(); }

// 0 at the design width of 960; a width of 1200 gives (1.25 - 1) * 560 = 140.
float shiftX() { return (win().width / 960.f - 1.f) * 560.f; }

// 0 at the design height of 640; a height of 768 gives (1.2 - 1) * 320 = 64.
float shiftY() { return (win().height / 640.f - 1.f) * 320.f; }

std::string text(const std::string& key) { return ReadString::getInstance()->parse(key); }

MusicInterface* music() { return MusicInterface::MusicInterfaceGetInstance(); }

zge::MenuItemSprite* button(zge::Node* parent, const char* frame, float x, float y, int z, int tag,
                            const std::string& name, zge::MenuCallback handler, bool topLeft, zge::Menu** menuOut)
{
    // All three states use one frame, so only the grey tint tells pressed and disabled from
    // normal.
    auto* normal = zge::Sprite::createWithSpriteFrameName(frame);
    auto* pressed = zge::Sprite::createWithSpriteFrameName(frame);
    auto* disabled = zge::Sprite::createWithSpriteFrameName(frame);
    pressed->setColor(kGrey);
    disabled->setColor(kGrey);
    zge::MenuItemSprite* item = zge::MenuItemSprite::create(normal, pressed, disabled, std::move(handler));
    const zge::Size size = item->getContentSize();
    const float H = win().height;
    // With topLeft, a button of 80 x 60 at (100, 320) in a window 640 high gets its centre at
    // (140, 290).
    if (topLeft)
        item->setPosition(x + size.width / 2, H - (y + size.height / 2));
    else
        item->setPosition(x, H - y);
    item->setName(name);
    // The menu stays at the origin so that the item's position counts directly in the parent's
    // space.
    zge::Menu* menu = zge::Menu::createWithItem(item);
    menu->setPosition(0, 0);
    if (parent)
        parent->addChild(menu, z, tag);
    if (menuOut)
        *menuOut = menu;
    return item;
}

int menuTag(zge::Ref* sender)
{
    // -1 stands for a sender that is no node or has no parent.
    auto* node = dynamic_cast<zge::Node*>(sender);
    return node && node->getParent() ? node->getParent()->getTag() : -1;
}

zge::Label* label(zge::Node* parent, const std::string& value, const char* font, float size, float x, float y, int z,
                  const zge::Color3B& color)
{
    zge::Label* l = zge::Label::create(value, font, size);
    l->setPosition(x, win().height - y);
    l->setColor(color);
    if (parent)
        parent->addChild(l, z);
    return l;
}

zge::Sprite* picture(zge::Node* parent, const char* frame, float x, float y, int z)
{
    // The cache is asked first so that an unknown frame gives null; callers must test before using
    // the sprite.
    if (!frame || !zge::SpriteFrameCache::instance().findSpriteFrame(frame))
        return nullptr;
    zge::Sprite* s = zge::Sprite::createWithSpriteFrameName(frame);
    s->setPosition(x, win().height - y);
    if (parent)
        parent->addChild(s, z);
    return s;
}

zge::ProgressTimer* bar(zge::Node* parent, const char* fill, float x, float y, int z, float from, float to,
                        const std::string& name)
{
    zge::ProgressTimer* p = zge::ProgressTimer::create(zge::Sprite::createWithSpriteFrameName(fill));
    p->setType(zge::ProgressTimer::Type::Bar);
    // Midpoint x 0 fixes the left edge, and the change rate (1, 0) lets only the width follow the
    // percentage.
    p->setMidpoint(zge::Vec2(0, 0.5f));
    p->setBarChangeRate(zge::Vec2(1, 0));
    p->setPosition(x, win().height - y);
    // Set before the action, so the bar already stands at `from` when it is first drawn.
    p->setPercentage(from);
    if (!name.empty())
        p->setName(name);
    p->runAction(zge::ProgressFromTo::create(1.f, from, to));
    if (parent)
        parent->addChild(p, z);
    return p;
}

void setActive(zge::MenuItem* item, zge::Label* caption, bool active)
{
    if (item) {
        item->setEnabled(active);
        item->setColor(active ? kWhite : kGrey);
    }
    if (caption)
        caption->setColor(active ? kWhite : kGrey);
}

CommonDialogue* openNotice(zge::Node* host, int tag, NoticeKind kind, const std::string& body, const char* font,
                           float fontSize, const std::string& yesCaptionKey, const std::string& noCaptionKey,
                           std::function<void()> onYes)
{
    if (!host)
        return nullptr;
    // The old dialog goes first, so that the tag finds just one notice on the host.
    if (zge::Node* old = host->getChildByTag(tag))
        old->removeFromParent();
    zge::UIWidget* root = nullptr;
    CommonDialogue* dlg =
        CommonDialogue::create(&root, kNoticeLayout, "dialogScene.json", "dialog_appear", "dialog_disappear", 0, 0);
    if (!dlg)
        return nullptr;
    host->addChild(dlg, 100, tag);
    // The layout holds more than a notice needs; these widgets are switched off here.
    for (const char* hidden :
         {"pic01", "pic02", "dialog_pic02", "dialog_yesbg", "dialog_nobg", "diamond", "label_number"})
        setShown(root, hidden, false);
    if (auto* word = seek<zge::UILabel>(root, "label_word")) {
        word->setFontName(font);
        word->setFontSize(fontSize);
        word->setText(body);
    }
    auto* yes = seek<zge::UIButton>(root, "button_yes");
    auto* no = seek<zge::UIButton>(root, "button_no");
    auto* yes02 = seek<zge::UIButton>(root, "button_yes02");
    // Question shows yes and no, Message only yes02, Shortage only no. Both OK buttons take the
    // same caption key.
    setButton(yes, kind == NoticeKind::Question, text(yesCaptionKey));
    setButton(yes02, kind == NoticeKind::Message, text(yesCaptionKey));
    setButton(no, kind != NoticeKind::Message, text(noCaptionKey));
    // Each button hides the dialog on release; the question's OK then acts. The dialog is held while
    // the handler runs, since hiding may be the last thing that keeps it.
    auto hideOn = [dlg](zge::UIButton* b, std::function<void()> act, void (MusicInterface::*sound)()) {
        if (!b)
            return;
        b->addTouchEventListener([dlg, act, sound](zge::Ref* sender, zge::UITouchEventType type) {
            auto* pressedButton = dynamic_cast<zge::UIButton*>(sender);
            if (type == zge::UI_TOUCH_PRESSED) {
                if (pressedButton)
                    pressedButton->setColor(kGrey);
                (music()->*sound)();
                return;
            }
            // A moving finger leaves the button grey; every other event after the press turns it
            // white again.
            if (type == zge::UI_TOUCH_MOVED)
                return;
            if (pressedButton)
                pressedButton->setColor(kWhite);
            // A cancelled touch does nothing more, and a second release while the dialog is
            // closing cannot run the action twice.
            if (type != zge::UI_TOUCH_RELEASED || dlg->isHiding())
                return;
            zge::RefPtr<CommonDialogue> keep(dlg);
            dlg->hideCommonDlg();
            if (act)
                act();
        });
    };
    const bool question = kind == NoticeKind::Question;
    hideOn(yes, std::move(onYes), &MusicInterface::play_general_btn_pressDownEffect);
    hideOn(yes02, {}, &MusicInterface::play_general_panel_showEffect);
    hideOn(no, {},
           question ? &MusicInterface::play_general_btn_closeEffect : &MusicInterface::play_general_panel_showEffect);
    return dlg;
}

} // namespace shop
