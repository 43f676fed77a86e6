/*
 * Builds a cover layer with a panel loaded from a JSON layout, and closes it from its own button.
 * create runs the base init and then initAbout; if either fails, the half-built layer is released
 * and the caller gets null. After that the button events drive aboutCloseButtonCallback, which
 * tints the button on press and removes the whole layer on release.
 */
#include "screens/AboutLayer.h"

#include "present/MusicInterface.h"

#include "zge/Director.h"

namespace {
const zge::Color3B kPressedGrey(128, 128, 128);
const zge::Color3B kWhite(255, 255, 255);
} // namespace

AboutLayer* AboutLayer::create(const std::string& text)
{
    auto* layer = new AboutLayer();
    if (!layer->init() || !layer->initAbout(text)) {
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool AboutLayer::initAbout(const std::string& text)
{
    const zge::Size win = zge::Director::getInstance()->getWinSize();
    // Shifts the panel right on wide windows: a width of 960 gives 0, a width of 1200 gives 0.25 *
    // 560 = 140.
    const float shiftX = (win.width / 960.f - 1.f) * 560.f;
    m_background = zge::LayerColor::create(zge::Color4B(10, 10, 10, 210));
    m_background->setPosition(0, 0);
    addChild(m_background, 0);

    m_group = zge::UITouchGroup::create();
    m_group->setTouchPriority(zge::UITouchGroup::kHandlerPriority);
    m_root = zge::UILayoutReader::widgetFromJsonFile("UIStudio/about.json");
    if (!m_root)
        return false;
    m_group->addWidget(m_root);
    m_group->setPositionX(shiftX);
    addChild(m_group, 0);

    if (auto* close = dynamic_cast<zge::UIButton*>(m_root->seekWidgetByName("Button_6")))
        close->addTouchEventListener(this, &AboutLayer::aboutCloseButtonCallback);
    if (auto* label = dynamic_cast<zge::UILabel*>(m_root->seekWidgetByName("Label_5"))) {
        // Must be off, or the label would size itself to its text and drop the content size set
        // next. At a width of 960 that size is 480 - 220 = 260 wide, at 1200 it is 600 - 360 =
        // 240.
        label->ignoreContentAdaptWithSize(false);
        label->setContentSize(zge::Size(win.width / 2 - (shiftX + 220), label->getContentSize().height));
        label->setText(text);
        label->setTextHorizontalAlignment(zge::UIHAlign::Left);
        label->setTextVerticalAlignment(zge::UIVAlign::Center);
        label->setFontName("reisereise.ttf");
        label->setFontSize(25);
    }
    return true;
}

void AboutLayer::aboutCloseButtonCallback(zge::Ref* sender, zge::UITouchEventType type)
{
    auto* button = dynamic_cast<zge::UIButton*>(sender);
    if (type == zge::UI_TOUCH_PRESSED) {
        if (button)
            button->setColor(kPressedGrey);
        MusicInterface::MusicInterfaceGetInstance()->play_general_btn_closeEffect();
    } else if (type == zge::UI_TOUCH_RELEASED) {
        if (button)
            button->setColor(kWhite);
        // Leaving the tree is the handler's last step: the parent may hold the last reference.
        removeFromParent();
    }
}
