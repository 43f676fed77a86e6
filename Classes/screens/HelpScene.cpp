/*
 * Runs the help pages: a scroll view holds them, and side buttons, arrow keys or dragging turn
 * them. onEnter builds the widgets and passes the scene to the scroll view, whose callbacks fill
 * each page and report movement. m_pageBusy blocks a new button turn while one is under way;
 * scrollViewScrollEnd clears it and brings the arrows and dots up to date. A timer started by each
 * accepted press also clears it and gives touch back to the scroll view.
 */
#include "screens/HelpScene.h"

#include "data/ReadString.h"
#include "present/BoneSprite.h"
#include "present/MusicInterface.h"
#include "screens/ArchieveMent.h"
#include "screens/HelpLayerItem.h"
#include "ui/DrawInfoClass.h"
#include "ui/GameScrollView.h"
#include "ui/SceneRegistry.h"
#include "ZombileTools/TimeTools.h"

#include "zge/Director.h"
#include "zge/DumpWriter.h"
#include "zge/Harness.h"
#include "zge/Scene.h"
#include "zge/SpriteFrame.h"

#include <cmath>
#include <cstdlib>

// Set back to 0 by init, then written both by a button press and at the end of a scroll.
int helpCurrentPage = 0;

namespace {

const char* const kHelpPlists[4] = {"uiNew/achievementscene.plist", "uiCommon/ui_common.plist",
                                    "uiCommon/ui_common_2.plist", "uiNew/shopscene.plist"};
const char* const kArrowSkeleton = "uiSpine/shop_char_arrow.json";
const char* const kArrowAtlas = "uiSpine/shop_char_arrow.atlas";
// The arrow's end-of-pages look, and its "more this way" look.
const char* const kArrowEnd = "shop_char_arrow02";
const char* const kArrowMore = "shop_char_arrow";

std::string text(const std::string& key) { return ReadString::getInstance()->parse(key); }

MusicInterface* music() { return MusicInterface::MusicInterfaceGetInstance(); }

} // namespace

// The screen is added under kSceneLayerTag, the tag by which the harness provider finds it again.
zge::Scene* HelpScene::scene()
{
    zge::Scene* scene = zge::Scene::create();
    if (!scene)
        return nullptr;
    scene->setName("HelpScene");
    if (HelpScene* screen = HelpScene::create())
        scene->addChild(screen, 0, kSceneLayerTag);
    return scene;
}

HelpScene* HelpScene::create() { return zge::createNode<HelpScene>(); }

bool HelpScene::init()
{
    if (!ParentScene::init())
        return false;
    m_win = zge::Director::getInstance()->getWinSize();
    m_pageBusy = false;
    // Both times start equal, so the elapsed time begins at zero.
    m_pressTime = m_pressNowTime = millisecondNow();
    helpCurrentPage = 0;
    setTouchMode(zge::Layer::TouchMode::OneByOne);
    setTouchPriority(-128);
    setSwallowsTouches(true);
    return true;
}

void HelpScene::onEnter()
{
    ParentScene::onEnter();
    setKeypadEnabled(true);
    setKeyboardEnabled(true);
    setTouchEnabled(true);
    // Loaded ahead of the drawing below, which names its pictures by file; onExit removes the same
    // four lists.
    for (const char* plist : kHelpPlists)
        zge::SpriteFrameCache::instance().addSpriteFramesWithFile(plist);
    const float W = m_win.width, H = m_win.height;
    drawArchieveFrame(this, text("help_title"));

    zge::Menu* back = nullptr;
    draw_buttom_on_layer_center(this, &back, "back.png", nullptr, W - 50, H - 39, 30, kHelpBackTag,
                                &HelpScene::menuCallback, this);
    if (back && !back->getChildren().empty())
        back->getChildren().front()->setName("help_back");

    DrawInfoClass::drawMenuGroupCenter(this, &m_prevMenu, &m_prevItem, "shop_png_arrow.png", nullptr, 100, 320, 25,
                                       kHelpPrevTag, &HelpScene::helpItemMenuCallback, this, true);
    DrawInfoClass::drawMenuGroupCenter(this, &m_nextMenu, &m_nextItem, "shop_png_arrow.png", nullptr, W - 160, 320, 25,
                                       kHelpNextTag, &HelpScene::helpItemMenuCallback, this);
    if (m_prevItem) {
        // The tag is set on the item itself because helpItemMenuCallback reads it from the sender.
        m_prevItem->setTag(kHelpPrevTag);
        m_prevItem->setName("help_prev");
    }
    if (m_nextItem) {
        m_nextItem->setTag(kHelpNextTag);
        m_nextItem->setName("help_next");
        m_nextItem->setScaleX(1.1f);
    }

    m_leftArrow = BoneSprite::CreateSpriteSpine(kArrowSkeleton, kArrowAtlas, 0, 0);
    if (m_leftArrow) {
        m_leftArrow->SetDelay(1000);
        m_leftArrow->setPosition(130, H - 370);
        // The first page has nothing before it, so the left arrow starts with the end look and the
        // right one with the other.
        m_leftArrow->SetAction(kArrowEnd, false, false);
        m_leftArrow->setName("help_arrow_left");
        addChild(m_leftArrow, 25);
    }
    m_rightArrow = BoneSprite::CreateSpriteSpine(kArrowSkeleton, kArrowAtlas, 0, 0);
    if (m_rightArrow) {
        m_rightArrow->SetDelay(1000);
        m_rightArrow->setPosition(W - 130, H - 370);
        m_rightArrow->SetAction(kArrowMore, false, false);
        // Both arrows share one skeleton; the negative scale mirrors it to point the other way.
        m_rightArrow->setScaleX(-1);
        m_rightArrow->setName("help_arrow_right");
        addChild(m_rightArrow, 25);
    }

    // Each page gets a blue and a yellow dot on the same spot, and setDotColor shows one of the
    // two. At a width of 960, dot 0 stands at 420 and dot 2 at 480.
    for (int i = 0; i < kHelpPageCount; ++i) {
        const float x = W / 2 - 60 + 30 * i;
        draw_sprite_center(this, &m_blueDots[i], "point_blue.png", x, H - 100, 10);
        draw_sprite_center(this, &m_yellowDots[i], "point_yellow.png", x, H - 100, 10);
    }
    setDotColor(helpCurrentPage);

    m_scrollView = GameScrollView::create();
    m_scrollView->setName("help_pages");
    m_scrollView->setDirection(0);
    m_scrollView->setViewSize(zge::Director::getInstance()->getVisibleSize());
    // Pages are as wide as the window, which scrollViewDidScroll relies on when it tests for a
    // page boundary.
    m_scrollView->createContainer(this, kHelpPageCount, zge::Size(W, 500));
    m_scrollView->setTouchPriority(-128);
    addChild(m_scrollView, 0);
    // Building the pages moved the content to page 0; nothing is turning yet.
    m_pageBusy = false;
    music()->play_general_music("AndroidSound/bg_main.OGG");
}

void HelpScene::onExit()
{
    for (const char* plist : kHelpPlists)
        zge::SpriteFrameCache::instance().removeSpriteFramesFromFile(plist);
    ParentScene::onExit();
}

bool HelpScene::onTouchBegan(zge::Touch*, zge::TouchEvent*)
{
    // Touches belong to the pages and the buttons.
    return false;
}

// Fills one page of the scroll view with its help text, looked up as help_text plus the index.
// m_pages just remembers the item; the page node is its parent.
void HelpScene::scrollViewInitPage(zge::ScrollView*, zge::Node* page, int index)
{
    HelpLayerItem* item = HelpLayerItem::create(index, kHelpPageCount, text("help_text" + std::to_string(index)));
    if (!item || !page)
        return;
    // Shifts the content on windows that aren't 960 wide: 960 gives 0, and 1200 gives 0.25 * 200 =
    // 50 to the right.
    item->setPositionX((m_win.width / 960.f - 1.f) * 200.f);
    page->addChild(item);
    if (index >= 0 && index < kHelpPageCount)
        m_pages[index] = item;
}

// Turns one page for a button or key press, unless a turn is already under way. The lock, the
// press time and the timer are set before scrolling starts, so that a callback from the scroll
// finds them in place.
void HelpScene::helpItemMenuCallback(zge::Ref* sender)
{
    if (m_pageBusy || !m_scrollView)
        return;
    auto* node = dynamic_cast<zge::Node*>(sender);
    const int tag = node ? node->getTag() : -1;
    if (tag != kHelpNextTag && tag != kHelpPrevTag)
        return;
    m_pageBusy = true;
    m_pressTime = millisecondNow();
    m_scrollView->setTouchEnabled(false);
    schedule(ZGE_SELECTOR(HelpScene::helpSelectButtonTimer));
    if (tag == kHelpNextTag)
        m_scrollView->scrollToNextPage();
    else
        m_scrollView->scrollToPrePage();
    // Takes the view's page at once; scrollViewScrollEnd later writes the final one and updates
    // the dots and arrows.
    helpCurrentPage = m_scrollView->getCurPage();
}

// Waits until kHelpButtonLockMs have passed since the last accepted press, then stops itself. The
// scroll's end may clear m_pageBusy earlier, but touch on the view returns only here, so without
// this step dragging would stay off after a press.
void HelpScene::helpSelectButtonTimer(float)
{
    m_pressNowTime = millisecondNow();
    if (elapsedMs(m_pressNowTime, m_pressTime) < kHelpButtonLockMs)
        return;
    unschedule(ZGE_SELECTOR_KEY(HelpScene::helpSelectButtonTimer));
    m_pageBusy = false;
    if (m_scrollView)
        m_scrollView->setTouchEnabled(true);
}

// Hides the arrows while the pages are between two stops. With a width of 960, an offset of -1920
// leaves no remainder and counts as settled, while -1000 leaves 40 and hides them. The width test
// also guards the division against zero.
void HelpScene::scrollViewDidScroll(zge::ScrollView* view)
{
    if (!view)
        return;
    const long along = std::labs(static_cast<long>(view->getContentOffset().x));
    const long width = static_cast<long>(m_win.width);
    const bool settled = width > 0 && along % width == 0;
    if (m_leftArrow)
        m_leftArrow->setVisible(settled);
    if (m_rightArrow)
        m_rightArrow->setVisible(settled);
    // Set on every movement, including drags, so the buttons can't start a turn in the middle of
    // one.
    m_pageBusy = true;
}

void HelpScene::scrollViewScrollEnd(zge::Node*, int index)
{
    setArrowColor(index);
    m_pageBusy = false;
    helpCurrentPage = index;
    setDotColor(index);
}

// Makes both arrows visible again, since scrolling may have hidden them. The left one gets the end
// look on page 0 and the right one on the last page.
void HelpScene::setArrowColor(int page)
{
    if (m_leftArrow) {
        m_leftArrow->setVisible(true);
        m_leftArrow->SetAction(page == 0 ? kArrowEnd : kArrowMore, false, false);
    }
    if (m_rightArrow) {
        m_rightArrow->setVisible(true);
        m_rightArrow->SetAction(page == kHelpPageCount - 1 ? kArrowEnd : kArrowMore, false, false);
    }
}

// The current page shows its yellow dot and the others their blue one.
void HelpScene::setDotColor(int page)
{
    for (int i = 0; i < kHelpPageCount; ++i) {
        if (m_blueDots[i])
            m_blueDots[i]->setVisible(i != page);
        if (m_yellowDots[i])
            m_yellowDots[i]->setVisible(i == page);
    }
}

void HelpScene::menuCallback(zge::Ref*) { ui_change(MQD_UI_LOGIN); }

void HelpScene::keyBackClicked()
{
    music()->play_general_btn_closeEffect();
    ui_change(MQD_UI_LOGIN);
}

// Passes the matching menu item as the sender, so a key press goes through the same tag check and
// busy lock as a click.
void HelpScene::onKeyDown(const std::string& key)
{
    if (key == "Left" && m_prevItem)
        helpItemMenuCallback(m_prevItem);
    else if (key == "Right" && m_nextItem)
        helpItemMenuCallback(m_nextItem);
}

// Writes both the remembered page and the scroll view's own, which lets a difference between them
// be seen. Pieces that don't exist yet give 0 or an empty name.
void HelpScene::writeHarnessState(zge::DumpWriter& w) const
{
    w.field("page", helpCurrentPage);
    w.field("viewPage", m_scrollView ? m_scrollView->getCurPage() : 0);
    w.field("pageBusy", m_pageBusy);
    w.field("offsetX", m_scrollView ? m_scrollView->getContentOffset().x : 0.f);
    w.field("pageShiftX", m_pages[0] ? m_pages[0]->getPositionX() : 0.f);
    w.field("leftArrow", m_leftArrow ? m_leftArrow->GetActionName() : std::string());
    w.field("rightArrow", m_rightArrow ? m_rightArrow->GetActionName() : std::string());
}

// Registered with the scene; nothing calls them.
void HelpScene::helpScene_dialog_callback(uint8_t) {}
void HelpScene::helpScene_progress_callback(uint8_t) {}

void registerHelpHarness()
{
    // Looks the screen up afresh on each dump instead of keeping a pointer, so it holds nothing
    // that could outlive the scene. When another scene is running, the value is null.
    zge::Harness::addStateProvider("help", [](zge::DumpWriter& w) {
        w.key("help");
        zge::Scene* running = zge::Director::getInstance()->getRunningScene();
        auto* screen = running ? dynamic_cast<HelpScene*>(running->getChildByTag(kSceneLayerTag)) : nullptr;
        if (!screen) {
            w.null();
            return;
        }
        w.beginObject();
        screen->writeHarnessState(w);
        w.endObject();
    });
}
