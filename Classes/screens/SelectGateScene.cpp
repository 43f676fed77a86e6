/*
 * Runs the level map screen: the counters, the arrows and buttons around the map, and the ways out
 * to login, shop and achievements. Entering loads the sprite frames, puts the map layer into a
 * scroll view and draws the controls over it; leaving undoes this in reverse. Taps are told apart
 * by the tag of the menu that holds the tapped item, and the arrow keys go through the same
 * callback as the arrows. A half-second timer refreshes the energy display and ends the lock that
 * follows a page turn. The global selectScene points to the current screen, and the harness reads
 * its state through it.
 */
#include "screens/SelectGateScene.h"

#include "data/LuaDataMgr.h"
#include "data/MetaGameData.h"
#include "platform/NativeTools.h"
#include "present/MusicInterface.h"
#include "saves/GameData.h"
#include "saves/PhysicalForce.h"
#include "screens/ShopLayer.h"
#include "screens/selectGate_backLayer.h"
#include "state/BattleState.h"
#include "ui/SceneRegistry.h"
#include "ZombileTools/TimeTools.h"

#include "zge/Director.h"
#include "zge/DumpWriter.h"
#include "zge/Harness.h"
#include "zge/Log.h"
#include "zge/Scene.h"
#include "zge/SpriteFrame.h"

#include <lua.hpp>

#include <algorithm>
#include <ostream>

// Set when the screen is made or entered, and cleared by the destructor of the screen it points
// to.
SelectGateScene* selectScene = nullptr;
bool isGuardFirstGateEnter = false;
bool isGuardSecondGateEnter = false;
bool isGuardThirdGateEnter = false;
bool isGuardForthGateEnter = false;
bool isGuardFifthGateEnter = false;

namespace {

// onEnter loads these and onExit removes them, both from this one list, so a new sheet needs
// adding only here.
const char* const kFramePlists[3] = {"uiNew/weapon_ui.plist", "uiCommon/ui_common.plist", "uiNew/mapscene.plist"};
const zge::Color3B kGrey(128, 128, 128);
const zge::Color3B kWhite(255, 255, 255);
constexpr int kShopLayerZ = 100;

zge::Size win() { return zge::Director::getInstance()->getWinSize(); }

MusicInterface* music() { return MusicInterface::MusicInterfaceGetInstance(); }

// The mark is a hint only: achievement tables that cannot be read leave it off rather than the map closed.
bool achievementWaiting()
{
    try {
        return isHaveAchivement();
    } catch (const std::exception& e) {
        zge::logError("map: achievements unreadable (%s), no mark shown", e.what());
        return false;
    }
}

// The button itself carries the name, so the harness taps where it is drawn.
void nameMenuItem(zge::Menu* menu, const std::string& name)
{
    // The first child is taken to be the button, which fits menus holding a single item.
    if (menu && !menu->getChildren().empty())
        menu->getChildren().front()->setName(name);
}

} // namespace

zge::Scene* SelectGateScene::scene()
{
    zge::Scene* scene = zge::Scene::create();
    if (!scene)
        return nullptr;
    scene->setName("SelectGateScene");
    SelectGateScene* screen = SelectGateScene::create();
    // If the screen cannot be made, the caller still gets a scene, only an empty one.
    if (!screen)
        return scene;
    // Set before the screen joins the scene, so it is in place by the time onEnter runs. The tag
    // on the next line is what the harness uses to check that this screen is the one showing.
    selectScene = screen;
    scene->addChild(screen, 0, kSceneLayerTag);
    return scene;
}

SelectGateScene* SelectGateScene::create()
{
    auto* screen = new SelectGateScene();
    // A failed init releases the object's own first reference; success passes it to autorelease.
    if (!screen->init()) {
        screen->release();
        return nullptr;
    }
    screen->autorelease();
    return screen;
}

SelectGateScene::~SelectGateScene()
{
    // The ad listener refers to this object, so it must be gone before the object is.
    NativeTools::getInstance()->removeListenFor(this);
    // A newer screen may have taken the global already, and then it has to keep it.
    if (selectScene == this)
        selectScene = nullptr;
}

bool SelectGateScene::init()
{
    if (!ParentScene::init())
        return false;
    m_pageIndex = 0;
    modeIndex = 0;
    m_pageTurnTime = millisecondNow();
    m_latestTick = m_pageTurnTime;
    // Page turns start locked, and the first timer tick at least kPageTurnLockMs from now frees
    // them.
    m_pageTurnLocked = true;
    initGeneralGateStarNeed();
    return true;
}

void SelectGateScene::initGeneralGateStarNeed()
{
    // The table counts gates from 1 and the array from 0, so gate 1's demand is stored at index 0.
    for (int i = 0; i < GATE_COUNT; ++i)
        m_gateStarDemand[i] = readGateInitValue(i + 1, "starDemand");
}

int SelectGateScene::getGateStarDemand(int index) const
{
    // An index outside the table demands no stars.
    return index >= 0 && index < GATE_COUNT ? m_gateStarDemand[index] : 0;
}

void SelectGateScene::onEnter()
{
    ParentScene::onEnter();
    // A screen entered without going through scene() still registers itself.
    if (selectScene == nullptr)
        selectScene = this;
    start();
    setTouchEnabled(true);
    setKeypadEnabled(true);
    setKeyboardEnabled(true);
    LuaDataMgr::getInstance()->loadAllLua();
    // Loaded before the map layer and the controls are made, since those take their pictures from
    // these sheets by frame name.
    for (const char* plist : kFramePlists)
        zge::SpriteFrameCache::instance().addSpriteFramesWithFile(plist);
    m_backLayer = selectGate_backLayer::create();
    if (m_backLayer) {
        m_backLayer->setName("selectGate_backLayer");
        m_backLayer->setContentSize(zge::Size(1136, 768));
    }
    m_scrollView = zge::ScrollView::create(win(), m_backLayer);
    if (m_scrollView) {
        m_scrollView->setName("map_scroll");
        m_scrollView->setDelegate(this);
        // The map does not scroll by hand: there is no direction and touch is off. Pages change
        // through the arrows and loadScene.
        m_scrollView->setDirection(zge::ScrollView::Direction::None);
        m_scrollView->setTouchEnabled(false);
        m_scrollView->setContentSize(zge::Size(1136, 768));
        m_contentOffset = m_scrollView->getContentOffset();
        addChild(m_scrollView, 1);
    }
    drawGeneralUI();
    schedule(ZGE_SELECTOR(SelectGateScene::startTimeCounter), 0.5f);
    music()->play_general_music("AndroidSound/bg_main.OGG");
}

void SelectGateScene::onExit()
{
    // An ad result that arrives later must not reach a screen that has been left.
    NativeTools::getInstance()->removeListenFor(this);
    // Removing the view takes the map layer inside it along, so both pointers are cleared. The
    // sprite sheets go after that, once the map is off the screen.
    if (m_scrollView)
        m_scrollView->removeFromParent();
    m_scrollView = nullptr;
    m_backLayer = nullptr;
    for (const char* plist : kFramePlists)
        zge::SpriteFrameCache::instance().removeSpriteFramesFromFile(plist);
    ParentScene::onExit();
}

void SelectGateScene::drawGeneralUI()
{
    const zge::Size w = win();
    const float H = w.height;
    const float W = w.width;
    // The table's positions are from the bottom; the helpers measure y from the top.
    draw_sprite_center(this, nullptr, "diamond_money.png", 257, 21, 5);
    // setPosition counts y from the bottom, so H - 17 lies 17 below the top edge, close to the row
    // that the helper draws at 21 from the top.
    const auto counter = [this, H](zge::Label** out, int value, float x, int tag) {
        *out = zge::Label::create(std::to_string(value), "reisereise.ttf", 24);
        (*out)->setPosition(x, H - 17);
        addChild(*out, 10, tag);
    };
    counter(&m_goldLabel, gameHistoryData.goldMoney, 143, kGoldCounterTag);
    m_goldLabel->setName("gold_counter");
    counter(&m_diamondLabel, gameHistoryData.blueDiamond, 380, kDiamondCounterTag);
    m_diamondLabel->setName("diamond_counter");
    // Here H - 60 is measured from the top, which puts the arrow 60 above the bottom edge.
    draw_buttom_on_layer_center(this, &m_leftArrow, "map_arrow.png", nullptr, 50, H - 60, 10, kMapLeftArrowTag,
                                &SelectGateScene::menuCrossPageCallback, this, nullptr, true);
    draw_buttom_on_layer_center(this, &m_rightArrow, "map_arrow.png", nullptr, 190, H - 60, 10, kMapRightArrowTag,
                                &SelectGateScene::menuCrossPageCallback, this);
    nameMenuItem(m_leftArrow, "arrow_left");
    nameMenuItem(m_rightArrow, "arrow_right");
    zge::Sprite* board = nullptr;
    draw_sprite_center(this, &board, "map_energy.png", 0, 31, 5);
    // The board's width is known only once it exists, so it is drawn at 0 and then moved against
    // the right edge: 200 wide in a window of 1136, its centre goes to 1036.
    if (board)
        board->setPositionX(W - board->getContentSize().width / 2);
    refreshPhysicalForce();
    draw_sprite_center(this, &board, "map_board.png", 0, H - 50, 5);
    if (board)
        board->setPositionX(W - board->getContentSize().width / 2);
    const struct {
        const char* frame;
        float x;
        int tag;
        const char* name;
    } buttons[3] = {{"back.png", W - 50, kMapBackButtonTag, "map_back"},
                    {"map_shop.png", W - 160, kMapShopButtonTag, "map_shop"},
                    {"map_achievement.png", W - 260, kMapAchievementButtonTag, "map_achievement"}};
    // A separate menu for each button, because menuCallback reads the tag from the menu and not
    // from the item.
    for (const auto& b : buttons) {
        zge::Menu* menu = nullptr;
        draw_buttom_on_layer_center(this, &menu, b.frame, nullptr, b.x, H - 39, 5, b.tag,
                                    &SelectGateScene::menuCallback, this);
        nameMenuItem(menu, b.name);
    }
    readArchievementData();
    zge::Sprite* mark = nullptr;
    draw_sprite_center(this, &mark, "map_exclamation.png", W - 225, H - 22, 5);
    if (mark)
        mark->setVisible(achievementWaiting());
    zge::Menu* video = nullptr;
    draw_buttom_on_layer_center(this, &video, "video_2.png", nullptr, 65, 270, 50, kMapVideoButtonTag,
                                &SelectGateScene::menuCallback, this);
    nameMenuItem(video, "map_video");

    const int newest = selectGate_backLayer::getNewestGateIndex();
    // The screen starts on the page of the newest open gate, and an arrow with no page beyond it
    // is greyed.
    m_pageIndex = pageOfGate(newest);
    setArrowActive(m_leftArrow, m_pageIndex > 0);
    setArrowActive(m_rightArrow, m_pageIndex < kMapPageCount - 1);
}

// Colour and enabled state change together, and onKeyDown relies on the enabled state to ignore a
// greyed arrow.
void SelectGateScene::setArrowActive(zge::Menu* arrow, bool active)
{
    if (!arrow)
        return;
    for (zge::Node* child : arrow->getChildren()) {
        child->setColor(active ? kWhite : kGrey);
        if (auto* item = dynamic_cast<zge::MenuItem*>(child))
            item->setEnabled(active);
    }
}

void SelectGateScene::refreshPhysicalForce()
{
    const zge::Size w = win();
    // This runs every half second, so the former digit is taken away before a new one is added;
    // otherwise they would pile up.
    if (m_energyDigit)
        m_energyDigit->removeFromParent();
    // The picture is a strip of digits 22 wide, so 3 is cut out at x = 66. There is room for one
    // digit, and an energy of 12 shows as 9.
    const int digit = std::clamp(physicalForce, 0, 9);
    m_energyDigit = zge::Sprite::create("uiCommon/physical_number.png", zge::Rect(22.f * digit, 0, 22, 28));
    if (m_energyDigit) {
        m_energyDigit->setPosition(w.width - 150, w.height - 31);
        m_energyDigit->setName("energy_digit");
        addChild(m_energyDigit, 6);
    }
    // Kept as a member because the harness state reports the same text.
    m_energyText = physicalForceDisplayText();
    if (m_energyLabel)
        m_energyLabel->removeFromParent();
    m_energyLabel = zge::Label::create(m_energyText, "reisereise.ttf", 24);
    if (m_energyLabel) {
        m_energyLabel->setPosition(w.width - 80, w.height - 30);
        m_energyLabel->setName("energy_text");
        addChild(m_energyLabel, 6);
    }
}

void SelectGateScene::refreshMoneyLabels()
{
    if (m_goldLabel)
        m_goldLabel->setString(std::to_string(gameHistoryData.goldMoney));
    if (m_diamondLabel)
        m_diamondLabel->setString(std::to_string(gameHistoryData.blueDiamond));
}

void SelectGateScene::startTimeCounter(float)
{
    refreshPhysicalForce();
    m_latestTick = millisecondNow();
    // The lock is looked at only on ticks, so it can last up to about half a second longer than
    // kPageTurnLockMs.
    if (elapsedMs(m_latestTick, m_pageTurnTime) >= kPageTurnLockMs)
        m_pageTurnLocked = false;
}

void SelectGateScene::menuCallback(zge::Ref* sender)
{
    // Despite its name, true means that an unlock is still playing on the map, as the harness
    // field "unlocking" reports. Buttons are ignored until it is over.
    if (m_backLayer && m_backLayer->getAnimatePlayEnd())
        return;
    auto* node = dynamic_cast<zge::Node*>(sender);
    // The tag sits on the menu around the item. A sender without a parent gives -1, which matches
    // no case.
    const int tag = node && node->getParent() ? node->getParent()->getTag() : -1;
    switch (tag) {
    case kMapBackButtonTag:
        NativeTools::getInstance()->showAD(0);
        music()->play_general_btn_closeEffect();
        ui_change(MQD_UI_LOGIN);
        break;
    case kMapShopButtonTag:
        music()->play_general_btn_pressDownEffect();
        openShop(0);
        break;
    case kMapAchievementButtonTag:
        music()->play_general_btn_closeEffect();
        ui_change(MQD_UI_ARCHIEVE);
        break;
    case kMapVideoButtonTag:
        // Registered before the ad is shown, so a result that comes back at once still finds its
        // listener.
        NativeTools::getInstance()->addBuyListen(this, &SelectGateScene::handleSelectGateBackLayerVideoBucks);
        NativeTools::getInstance()->showAD(2);
        break;
    default: break;
    }
}

void SelectGateScene::openShop(int column)
{
    // One shop at a time: the tag shows whether one is already open.
    if (getChildByTag(kShopLayerTag))
        return;
    ShopLayer* shop = ShopLayer::create();
    if (!shop)
        return;
    addChild(shop, kShopLayerZ, kShopLayerTag);
    shop->setStoreColumn(column);
}

void SelectGateScene::handleSelectGateBackLayerVideoBucks(std::string)
{
    // Taken off first, so one viewing pays out once; the next tap on the video button registers it
    // again.
    NativeTools::getInstance()->removeListenFor(this);
    gameHistoryData.blueDiamond += 2;
    saveGameData();
    // The counter is refreshed from the scheduler instead of inside the ad's callback.
    scheduleOnce(ZGE_SELECTOR(SelectGateScene::updateSpine), 0.f);
}

void SelectGateScene::updateSpine(float) { refreshMoneyLabels(); }

void SelectGateScene::menuCrossPageCallback(zge::Ref* sender)
{
    // A turn is refused while an unlock is playing or the previous turn still holds the lock.
    if ((m_backLayer && m_backLayer->getAnimatePlayEnd()) || m_pageTurnLocked)
        return;
    auto* node = dynamic_cast<zge::Node*>(sender);
    const int tag = node && node->getParent() ? node->getParent()->getTag() : -1;
    if (tag != kMapLeftArrowTag && tag != kMapRightArrowTag)
        return;
    // Both are set together: startTimeCounter measures from this time and releases the lock.
    m_pageTurnLocked = true;
    m_pageTurnTime = millisecondNow();
    if (tag == kMapLeftArrowTag) {
        // Held at the first page. After a step left there is a page to the right, so that arrow is
        // switched on without a test; the other branch mirrors this.
        m_pageIndex = std::max(0, m_pageIndex - 1);
        setArrowActive(m_rightArrow, true);
        setArrowActive(m_leftArrow, m_pageIndex > 0);
    } else {
        m_pageIndex = std::min(kMapPageCount - 1, m_pageIndex + 1);
        setArrowActive(m_leftArrow, true);
        setArrowActive(m_rightArrow, m_pageIndex < kMapPageCount - 1);
    }
    music()->play_general_btn_pressDownEffect();
    if (m_backLayer)
        m_backLayer->loadScene(m_pageIndex);
}

void SelectGateScene::scrollViewDidScroll(zge::ScrollView* view)
{
    if (view)
        m_contentOffset = view->getContentOffset();
}

void SelectGateScene::keyBackClicked()
{
    // The order decides what one press closes: the guide blocks the key, then comes the shop, then
    // an open map dialog, and with none of these the screen goes back to login.
    if (getChildByTag(kTutorialOverlayTag))
        return;
    if (zge::Node* shop = getChildByTag(kShopLayerTag)) {
        // As the shop's own back button, so leaving this way also saves and updates the counters.
        if (auto* layer = dynamic_cast<ShopLayer*>(shop))
            layer->leaveShop();
        return;
    }
    if (m_backLayer && m_backLayer->removeOpenDialogNow())
        return;
    ui_change(MQD_UI_LOGIN);
    music()->play_general_btn_closeEffect();
}

int SelectGateScene::focusedLevel() const
{
    // Picks the level that the Return key opens on the page shown; the range's end is exclusive.
    // On a page from 10 to 20, a newest gate of 14 gives 14, one of 25 gives 19, and one of 7
    // gives -1 because nothing there is open.
    const int newest = selectGate_backLayer::getNewestGateIndex();
    const GatePageRange range = gatePageRange[m_pageIndex];
    if (newest < range.first)
        return -1;
    return std::min(newest, range.end - 1);
}

void SelectGateScene::onKeyDown(const std::string& key)
{
    // While the guide or the shop covers the map, its keys do nothing.
    if (getChildByTag(kTutorialOverlayTag) || getChildByTag(kShopLayerTag))
        return;
    if (key == "Left" || key == "Right") {
        // The key calls the arrow's own callback with its item, so the page lock and the end pages
        // apply just as they do to a tap.
        if (zge::Menu* arrow = key == "Left" ? m_leftArrow : m_rightArrow)
            for (zge::Node* child : arrow->getChildren())
                if (auto* item = dynamic_cast<zge::MenuItem*>(child); item && item->isEnabled())
                    menuCrossPageCallback(item);
        return;
    }
    // Return does nothing while a map dialog is open, so a second one cannot be started from the
    // keyboard.
    if ((key == "Return" || key == "Keypad Enter") && m_backLayer && m_backLayer->openDialog() == MapDialog::None) {
        const int level = focusedLevel();
        if (level < 0)
            return;
        // The level's button is passed as the sender, as if it had been tapped.
        if (zge::Node* button = m_backLayer->levelButton(level))
            m_backLayer->selectGate_backLayer_callback(button);
    }
}

void SelectGateScene::writeHarnessState(zge::DumpWriter& w) const
{
    w.field("page", m_pageIndex);
    w.field("pageCount", kMapPageCount);
    w.field("newestLevel", selectGate_backLayer::getNewestGateIndex());
    w.field("unlocking", m_backLayer ? m_backLayer->getAnimatePlayEnd() : false);
    w.field("pageTurnLocked", m_pageTurnLocked);
    w.key("buttons");
    w.beginArray();
    const GatePageRange range = gatePageRange[m_pageIndex];
    const int newest = selectGate_backLayer::getNewestGateIndex();
    for (int i = range.first; i < range.end; ++i) {
        w.beginObject();
        w.field("index", i);
        // Gates open in order, so those up to the newest index are open.
        w.field("open", i <= newest);
        w.field("stars", std::clamp(gameHistoryData.gateData[i].bestStars, 0, GATE_STARS_MAX));
        w.endObject();
    }
    w.endArray();
    // Indexed by the MapDialog value, so the names must follow that enum's order, and a new dialog
    // needs a name here as well.
    static const char* const kDialogs[] = {"none", "task", "lackEnergy", "lackStars", "gift"};
    w.field("dialog", m_backLayer ? kDialogs[static_cast<int>(m_backLayer->openDialog())] : "none");
    w.field("energyText", m_energyText);
    w.field("guide", getChildByTag(kTutorialOverlayTag) != nullptr);
    w.field("shopOpen", getChildByTag(kShopLayerTag) != nullptr);
}

// Registered with the scene; nothing calls them.
void SelectGateScene::selectScene_dialog_callback(uint8_t) {}
void SelectGateScene::selectScene_progress_callback(uint8_t) {}

void registerSelectGateHarness()
{
    zge::Harness::addCommand("screen", [](const std::vector<std::string>& args, std::ostream&, std::string& error) {
        int index = -1;
        try {
            // A wrong number of arguments and text that is not a number both end up as -1 and get
            // the same error message.
            index = args.size() == 1 ? std::stoi(args[0]) : -1;
        } catch (const std::exception&) {
            index = -1;
        }
        // An index is accepted only if it lies within the table and its entry has a scene to
        // build.
        if (index < 0 || index >= MQD_UI_COUNT || !mqd_uis[index] || !mqd_uis[index]->scene) {
            error = "screen N: N must be a scene index with a screen (1, 2, 4, 5, 7)";
            return false;
        }
        ui_change(index);
        return true;
    });
    zge::Harness::addStateProvider("selectGate", [](zge::DumpWriter& w) {
        w.key("selectGate");
        zge::Scene* running = zge::Director::getInstance()->getRunningScene();
        // The pointer alone does not prove that the map is showing. Unless it is the tagged layer
        // of the running scene, the key is written with null.
        if (!selectScene || !running || running->getChildByTag(kSceneLayerTag) != selectScene) {
            w.null();
            return;
        }
        w.beginObject();
        selectScene->writeHarnessState(w);
        w.endObject();
    });
}
