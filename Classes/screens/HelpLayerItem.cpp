/*
 * Builds one help page from three fixed pictures and a text label, all children of the page and
 * placed around its centre. create runs init and then initItem, and hands back an autoreleased
 * page, or null if either fails.
 */
#include "screens/HelpLayerItem.h"

#include "zge/Director.h"

HelpLayerItem* HelpLayerItem::create(int index, int count, const std::string& text)
{
    auto* item = new HelpLayerItem();
    if (!item->init() || !item->initItem(index, count, text)) {
        item->release();
        return nullptr;
    }
    item->autorelease();
    return item;
}

// The page count is accepted but not used; the index only goes into the node's name.
bool HelpLayerItem::initItem(int index, int, const std::string& text)
{
    m_win = zge::Director::getInstance()->getWinSize();
    // The page node stands at the page's centre, so the pieces are placed around (0, 0).
    setContentSize(zge::Size());
    setName("help_page_" + std::to_string(index));
    // Offsets are from the page's centre: the pointer sits 214 right and 139 up, the figure 150
    // left and 50 down at 0.8 size.
    const struct {
        const char* file;
        float x, y, scale;
    } pictures[3] = {{"UIStudio/image/help_jiao.png", 214, 139, 1.f},
                     {"UIStudio/image/about_bg.png", 0, 0, 1.f},
                     {"UIStudio/image/teach_char.png", -150, -50, 0.8f}};
    for (int i = 0; i < 3; ++i) {
        m_pictures[i] = zge::Sprite::create(pictures[i].file);
        m_pictures[i]->setPosition(pictures[i].x, pictures[i].y);
        m_pictures[i]->setScale(pictures[i].scale);
        addChild(m_pictures[i], 0);
    }
    // The text is laid out in a 200 by 500 box and centred vertically.
    m_text = zge::Label::create(text, "reisereise.ttf", 20, zge::Size(200, 500), zge::TextHAlignment::Left,
                                zge::TextVAlignment::Center);
    m_text->setPosition(70, 0);
    m_text->setName("help_text");
    addChild(m_text, 0);
    return true;
}
