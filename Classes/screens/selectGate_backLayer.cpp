/*
 * Draws the level map one page at a time and handles taps on its levels. init works out newestGate
 * from the saved records, and loadScene compares it with the page's range: earlier levels are
 * open, later ones locked, and the newest is unlocked by an animation. gateAnimateAct waits for
 * that animation, draws the real button and starts tutorialChain. Taps come back through
 * selectGate_backLayer_callback, which checks physicalForce and the star demand before entering a
 * level. Page content lives in m_gateNode, apart from the background, the unlock spine and the
 * animateAppear helpers, which loadScene removes separately.
 */
#include "screens/selectGate_backLayer.h"

#include "data/GameDataTables.h"
#include "data/LuaDataMgr.h"
#include "platform/NativeTools.h"
#include "platform/UmengInterface.h"
#include "saves/GameData.h"
#include "screens/SelectGateScene.h"
#include "screens/animateAppear.h"
#include "state/BattleState.h"
#include "ui/BeginnerGuid.h"
#include "ui/DrawInfoClass.h"

#include "zge/Actions.h"
#include "zge/Director.h"
#include "zge/Log.h"
#include "zge/SpriteFrame.h"

#include <lua.hpp>

#include <algorithm>

// First level and end of each page, the end not included: index 7 opens page 1. The ranges must
// stay in order and without gaps, as pageOfGate looks only at the ends.
const GatePageRange gatePageRange[4] = {{0, 7}, {7, 15}, {15, 23}, {23, 30}};

// One point per level, indexed like gateData, in the coordinates of a 960 x 640 window.
const GateMenuPos MENUPOS[30] = {
    {168, 248}, {224, 429}, {377, 346}, {400, 526}, {575, 403}, {653, 263}, {784, 420}, {158, 350},
    {138, 546}, {279, 460}, {402, 364}, {587, 450}, {716, 305}, {730, 558}, {876, 588}, {132, 339},
    {282, 272}, {242, 532}, {389, 421}, {447, 622}, {573, 315}, {744, 370}, {841, 552}, {144, 405},
    {257, 271}, {331, 433}, {519, 296}, {486, 554}, {677, 350}, {714, 571},
};

namespace {

const char* const kPageBackground[4] = {"uiNew/map_1_1.jpg", "uiNew/map_1_2.jpg", "uiNew/map_1_3.jpg",
                                        "uiNew/map_1_4.jpg"};
const char* const kEmptyStar = "map_bluestar2.png";
const char* const kEarnedStar = "map_bluestar1.png";
const char* const kLockedMark = "wenghao.png";
const char* const kShopFrames = "uiNew/shopscene.plist";
const zge::Color3B kWhite(255, 255, 255);
const zge::Vec2 kCentre(0.5f, 0.5f);

// Shared by every layer of this class and set in init, so a level passed later moves it only when
// a layer is initialised again.
int newestGate = 0;

zge::Size win() { return zge::Director::getInstance()->getWinSize(); }

// Wider or taller windows than the design spread the level points with the picture.
zge::Vec2 mapStretch()
{
    const zge::Size w = win();
    // A window 1200 wide gives (1.25 - 1) * 640 = 160, added to every level's x. At 960 or less
    // nothing is added, so points never move left.
    const float sx = w.width > 960.f ? (w.width / 960.f - 1.f) * 640.f : 0.f;
    const float sy = w.height > 640.f ? (w.height / 640.f - 1.f) * 632.f : 0.f;
    return {sx, sy};
}

// The anchor point of a level, y from the top.
zge::Vec2 gatePoint(int index)
{
    // Coordinates are cut to whole pixels. The index is not checked here, so callers must pass a
    // valid level.
    const zge::Vec2 s = mapStretch();
    return {static_cast<float>(static_cast<int>(MENUPOS[index].x + s.x)),
            static_cast<float>(static_cast<int>(MENUPOS[index].y + s.y))};
}

bool spineDone(BoneSprite* s) { return !s || s->GetSequenceIndex() >= s->getzongzhen() - 1; }

void drawNumber(zge::Node* parent, int number, float x, float y)
{
    const std::string text = std::to_string(number);
    zge::Label* label = nullptr;
    DrawInfoClass::DrawInfoClassDrawLabel(parent, &label, text.c_str(), false, x, y, kCentre, 1, kWhite,
                                          "reisereise.ttf");
    // The name carries the printed number, one more than the index used in the "level_" and
    // "locked_" names.
    if (label)
        label->setName("level_number_" + text);
}

} // namespace

int drawnGateStars(int index)
{
    // Saved stars can be anything; only three slots are drawn.
    return std::clamp(gameHistoryData.gateData[index].bestStars, 0, GATE_STARS_MAX);
}

// Index 7 fails 7 < 7 and matches 7 < 15, giving page 1. An index past the last range falls to
// page 3 and a negative one to page 0.
int pageOfGate(int index)
{
    for (int p = 0; p < 4; ++p)
        if (index < gatePageRange[p].end)
            return p;
    return 3;
}

// Finds the first level not yet passed, even if later ones are: with 0 to 2 passed it gives 3. The
// scan leaves out the last level, so a finished game also yields GATE_COUNT - 1 and the result is
// always a valid index.
int computeNewestGateIndex()
{
    for (int i = 0; i < GATE_COUNT - 1; ++i)
        if (gameHistoryData.gateData[i].passed == 0)
            return i;
    return GATE_COUNT - 1;
}

// The spine is a path without extension; callers add .json and .atlas. The place counts only for
// kinds outside 0 to 11: 0 is an open level on the newest level's page, 1 a level on a fully open
// page, 2 the newest level.
GateIcon gateIconForKind(int kind, int place)
{
    switch (kind) {
    case 0:
    case 3: // no icon of their own: shown as the plain zombie task
    case 4:
    case 5: return {"zombie.png", "uiSpine/map_icon_zombie"};
    case 1: return {"wave.png", "uiSpine/map_icon_wave"};
    case 2: return {"time.png", "uiSpine/map_icon_time"};
    case 6: return {"protection.png", "uiSpine/map_icon_protection"};
    case 7:
    case 10: return {"escape_2.png", "uiSpine/map_icon_escape_2"};
    case 8: return {"boss.png", "uiSpine/map_icon_boss"};
    case 9: return {"boom.png", "uiSpine/map_icon_boom"};
    case 11: return {"girl.png", "uiSpine/map_icon_hostage"};
    default:
        if (place == 0)
            return {"escape.png", "uiSpine/map_icon_zombie"};
        if (place == 1)
            return {"zombie.png", "uiSpine/map_icon_zombie"};
        return {"key.png", "uiSpine/map_icon_key"};
    }
}

const char* recommendItemFrame(int itemId)
{
    static const char* const kFrames[19] = {
        "shop_weapon_gold.png",          "shop_weapon_silver.png",     "shop_weapon_copper.png",
        "blueprint_pistol_lv2.png",      "blueprint_pistol_lv3.png",   "blueprint_m4_lv2.png",
        "blueprint_m4_lv3.png",          "blueprint_stick_lv2.png",    "blueprint_stick_lv3.png",
        "blueprint_grenades_lv2.png",    "blueprint_grenades_lv3.png", "blueprint_sword_japan_lv2.png",
        "blueprint_sword_japan_lv3.png", "blueprint_claws_lv2.png",    "blueprint_claws_lv3.png",
        "blueprint_claws_lv3.png",       "blueprint_claws_lv3.png",    "blueprint_claws_lv3.png",
        "blueprint_claws_lv3.png",
    };
    // Ids start at 6, so id 9 reads entry 3, the pistol lv2 blueprint. Ids 20 to 24 all show the
    // claws lv3 picture.
    if (itemId < 6 || itemId > 24)
        return nullptr;
    return kFrames[itemId - 6];
}

// ---- the map layer ---------------------------------------------------------------------------------------

selectGate_backLayer* selectGate_backLayer::create()
{
    auto* layer = new selectGate_backLayer();
    if (!layer->init()) {
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

// onExit removes the listener too; this covers a layer destroyed without ever having been entered.
selectGate_backLayer::~selectGate_backLayer() { NativeTools::getInstance()->removeListenFor(this); }

bool selectGate_backLayer::init()
{
    if (!zge::Layer::init())
        return false;
    // z 2 puts the level pieces above the background at 0 and the unlock spine at 1. Emptying this
    // one node clears a page's buttons, numbers and stars.
    m_gateNode = zge::Node::create();
    m_gateNode->setName("gateNode");
    addChild(m_gateNode, 2);
    newestGate = computeNewestGateIndex();
    return true;
}

int selectGate_backLayer::getNewestGateIndex() { return newestGate; }

void selectGate_backLayer::onEnter()
{
    zge::Layer::onEnter();
    // The frames are loaded before the page is built and released in onExit, so each entry is
    // paired with one exit.
    zge::SpriteFrameCache::instance().addSpriteFramesWithFile(kShopFrames);
    loadScene(pageOfGate(newestGate));
}

void selectGate_backLayer::onExit()
{
    // A video that ends after the map has gone must not reach it.
    NativeTools::getInstance()->removeListenFor(this);
    // Re-entering calls loadScene, which starts the unlock animation afresh, so a wait left from
    // this visit is not needed.
    unschedule(ZGE_SELECTOR_KEY(selectGate_backLayer::gateAnimateAct));
    zge::SpriteFrameCache::instance().removeSpriteFramesFromFile(kShopFrames);
    zge::Layer::onExit();
}

// Level numbers count from 1, so callers holding an index pass index + 1.
int readGateInitValue(int levelNumber, const char* key)
{
    // Read with the plain stack calls: a broken or missing table gives 0 and a log line, never an abort.
    lua_State* L = LuaDataMgr::getInstance()->getL("lua/gateInit.lua");
    if (!L)
        return 0;
    // The branches below leave one to three values on the stack; going back to the saved top
    // clears them whichever branch ran.
    const int top = lua_gettop(L);
    int value = 0;
    lua_getglobal(L, "gateInitTable");
    // Each value is tested before it is indexed, since indexing nil outside a protected call would
    // end in a Lua panic.
    if (lua_istable(L, -1)) {
        lua_rawgeti(L, -1, levelNumber);
        if (lua_istable(L, -1)) {
            lua_getfield(L, -1, key);
            // lua_isnumber also accepts a string that converts to a number.
            if (lua_isnumber(L, -1))
                value = static_cast<int>(lua_tointeger(L, -1));
            else
                zge::logError("gateInitTable[%d].%s is not a number", levelNumber, key);
        } else {
            zge::logError("gateInitTable: no entry %d", levelNumber);
        }
    } else {
        zge::logError("gateInitTable is missing: every level reads as task 0, no star demand");
    }
    lua_settop(L, top);
    return value;
}

// A failed read gives 0, which gateIconForKind draws as the zombie task.
int selectGate_backLayer::readGateType(int levelNumber) { return readGateInitValue(levelNumber, "task"); }

void selectGate_backLayer::removeAppearHelpers()
{
    // Helpers of the page being replaced stop before the pieces they would show are gone.
    for (auto& helper : m_appearHelpers) {
        helper->detachPieces();
        helper->removeFromParent();
    }
    m_appearHelpers.clear();
}

// Rebuilds the map for one page: first everything left from the old page is stopped and removed,
// then one of three layouts is drawn. With newestGate at 9, page 0 is fully open, page 1 has 7 and
// 8 open, 9 animated and 10 to 14 locked, and pages 2 and 3 are locked.
void selectGate_backLayer::loadScene(int page)
{
    page = std::clamp(page, 0, 3);
    m_page = page;
    removeAppearHelpers();
    // gateAnimateAct takes a missing spine as finished, so leaving it scheduled would draw the
    // newest level's button on whatever page comes next.
    unschedule(ZGE_SELECTOR_KEY(selectGate_backLayer::gateAnimateAct));
    if (m_unlockAnimation) {
        m_unlockAnimation->removeFromParent();
        m_unlockAnimation.reset();
    }
    // Cancels an animateAppearCallback still queued by the previous page, which would start the
    // unlock animation on the wrong one.
    stopAllActions();
    if (m_backgroundSprite)
        m_backgroundSprite->removeFromParent();
    // Cleared because creating the new picture can fail, and the next call must not touch the old
    // sprite.
    m_backgroundSprite = nullptr;
    m_gateNode->removeAllChildren();
    // The finger is a child of m_gateNode and has just been removed with the rest; only the
    // reference is left to drop.
    m_guideFinger.reset();
    setAnimatePlayEnd(false);

    const zge::Size w = win();
    m_backgroundSprite = zge::Sprite::create(kPageBackground[page]);
    if (m_backgroundSprite) {
        m_backgroundSprite->setPosition(w.width / 2, w.height / 2);
        m_backgroundSprite->setName("map_page_" + std::to_string(page));
        addChild(m_backgroundSprite, 0);
    }
    const int first = gatePageRange[page].first;
    const int end = gatePageRange[page].end;
    const int n = newestGate;
    auto tapHandler = [this](zge::Ref* sender) { selectGate_backLayer_callback(sender); };
    // The end is exclusive, so n == end means the newest level opens the next page and all levels
    // here come before it.
    if (n >= end) {
        for (int i = first; i < end; ++i) {
            const zge::Vec2 p = gatePoint(i);
            // The helper gets the corner of a 160 x 160 box around the level: point 168, 248
            // becomes 88, 40. Its star offsets of 42 and 94 then land on the same spots as those
            // in drawOpenGate.
            animateAppear* helper = animateAppear::create(m_gateNode, this, readGateType(i + 1), i, i, p.x - 80,
                                                          p.y - 208, 10, tapHandler, 160, 160);
            if (!helper)
                continue;
            // The helper sits on this layer while its pieces are on m_gateNode, so emptying that
            // node does not remove it; m_appearHelpers keeps it for removeAppearHelpers.
            addChild(helper, 3);
            m_appearHelpers.emplace_back(helper);
        }
    } else if (n < first) {
        for (int i = first; i < end; ++i)
            drawLockedGate(i, 148, 199);
    } else {
        // Stays true until gateAnimateAct has drawn the newest level's button; the other two
        // layouts leave it false.
        setAnimatePlayEnd(true);
        for (int i = first; i < n; ++i)
            drawOpenGate(i, gateIconForKind(readGateType(i + 1), 0).icon, true);
        // Starts after n: the newest level stays blank here, as its button is drawn once the
        // animation ends.
        for (int i = n + 1; i < end; ++i)
            drawLockedGate(i, 144, 195);
        // On a later frame, as the page has settled.
        runAction(zge::Sequence::create({zge::CallFunc::create([this] { animateAppearCallback(); })}));
    }
}

// Draws a level that can be tapped. The index becomes the menu's tag, which is how the tap handler
// knows the level.
void selectGate_backLayer::drawOpenGate(int index, const char* icon, bool withEarnedStars)
{
    const zge::Vec2 p = gatePoint(index);
    zge::Menu* menu = nullptr;
    zge::MenuItemSprite* item = nullptr;
    DrawInfoClass::drawMenuGroupCenter(m_gateNode, &menu, &item, icon, nullptr, p.x - 80, p.y - 208, 1, index,
                                       [this](zge::Ref* sender) { selectGate_backLayer_callback(sender); });
    float width = 0;
    if (item) {
        item->setName("level_" + std::to_string(index));
        width = item->getContentSize().width;
    }
    drawNumber(m_gateNode, index + 1, p.x - 80 + width / 2 + 12, p.y - 195);
    for (int k = 0; k < GATE_STARS_MAX; ++k)
        DrawInfoClass::drawSpriteCenter(m_gateNode, nullptr, kEmptyStar, p.x - 38 + 22 * k, p.y - 114, 2);
    // The newest level normally stops here with three empty stars.
    if (!withEarnedStars)
        return;
    for (int k = 0; k < drawnGateStars(index); ++k)
        DrawInfoClass::drawSpriteCenter(m_gateNode, nullptr, kEarnedStar, p.x - 38 + 22 * k, p.y - 114, 3);
}

// Draws a mark and a number but no menu, so a locked level cannot be tapped and levelButton does
// not find it.
void selectGate_backLayer::drawLockedGate(int index, float markDy, float numberDy)
{
    const zge::Vec2 p = gatePoint(index);
    zge::Sprite* mark = nullptr;
    DrawInfoClass::drawSpriteCenter(m_gateNode, &mark, kLockedMark, p.x, p.y - markDy, 1);
    if (mark)
        mark->setName("locked_" + std::to_string(index));
    drawNumber(m_gateNode, index + 1, p.x + 11, p.y - numberDy);
}

void selectGate_backLayer::CreateAnimateSpine(zge::Node* node, BoneSprite** out, const char* json, const char* atlas,
                                              const char* action, float x, float y, int z, float width, float height)
{
    BoneSprite* sprite = BoneSprite::CreateSpriteSpine(json, atlas, width, height);
    // Written before the null test, so the caller gets null on failure and not a stale pointer.
    if (out)
        *out = sprite;
    if (!sprite)
        return;
    sprite->SetAction(action, true, false);
    sprite->SetDelay(1000);
    // y is given from the top and flipped for the node's upward axis.
    sprite->setPosition(x, win().height - y);
    node->addChild(sprite, z);
}

void selectGate_backLayer::animateAppearCallback()
{
    const int n = newestGate;
    const GateIcon icon = gateIconForKind(readGateType(n + 1), 2);
    const std::string json = std::string(icon.spine) + ".json";
    const std::string atlas = std::string(icon.spine) + ".atlas";
    const zge::Vec2 p = gatePoint(n);
    BoneSprite* spine = nullptr;
    // The offsets match animateAppear's placement: -80 + 80 - 16 = -16 across and -208 + 80 - 8 =
    // -136 down.
    CreateAnimateSpine(this, &spine, json.c_str(), atlas.c_str(), "appear01", p.x - 16, p.y - 136, 1, 160, 160);
    if (spine)
        spine->setName("unlock_" + std::to_string(n));
    m_unlockAnimation.reset(spine);
    // Scheduled even when the spine failed to load; the next tick then counts it as done and the
    // level still gets its button.
    schedule(ZGE_SELECTOR(selectGate_backLayer::gateAnimateAct));
}

void selectGate_backLayer::gateAnimateAct(float)
{
    if (!spineDone(m_unlockAnimation.get()))
        return;
    unschedule(ZGE_SELECTOR_KEY(selectGate_backLayer::gateAnimateAct));
    if (m_unlockAnimation)
        m_unlockAnimation->removeFromParent();
    // Taps are refused while this reference is set, so clearing it is what makes the map respond
    // again.
    m_unlockAnimation.reset();
    const int n = newestGate;
    // The last level stays the newest once passed, so it keeps its stars.
    drawOpenGate(n, gateIconForKind(readGateType(n + 1), 2).icon, n == GATE_COUNT - 1);
    setAnimatePlayEnd(false);
    tutorialChain();
}

// Looks at the first unpassed level among the first five and acts on that one alone. If its guide
// flag is unset, the guide is shown; if the flag is set, or all five are passed, the login gift
// dialog is started instead.
void selectGate_backLayer::tutorialChain()
{
    // The screen is expected two parents up, with the global as a fallback. If both are null, no
    // guide is drawn, but the event and the guard flag are still set.
    auto* screen = dynamic_cast<SelectGateScene*>(getParent() ? getParent()->getParent() : nullptr);
    if (!screen)
        screen = selectScene;
    const zge::Size w = win();
    const auto passed = [](int i) { return gameHistoryData.gateData[i].passed == 1; };
    if (!passed(0)) {
        if (beginnerGuideData.firstGateBeginnerGuide) {
            everyDayLoginGiftDialogInit();
            return;
        }
        // Set and saved before the guide is built, so the next run takes the branch above. The
        // flags of the later steps are only read in this method.
        beginnerGuideData.firstGateBeginnerGuide = 1;
        saveBeginnerGuideData();
        const zge::Vec2 p = gatePoint(0);
        const float cx = static_cast<float>(static_cast<int>(p.x - 15));
        if (screen)
            if (BeginnerGuid* guide =
                    BeginnerGuid::create("zombie.png", zge::Rect(cx, p.y - 144, 160, 162), 1, 1, cx, 0.7f, 0.7f))
                screen->addChild(guide, kBeginnerGuideZ, kTutorialOverlayTag);
        UmengInterface::getInstance()->onEvent("first_stage1_stageicon");
        isGuardFirstGateEnter = true;
        return;
    }
    struct Step {
        int32_t* flag;
        int text;
        const char* event;
        bool* guard;
    };
    // Entry i belongs to level index i + 1, so the order matters. With levels 0 and 1 passed and 2
    // not, steps[1] applies: text 19 and the stage 3 event.
    const Step steps[4] = {
        {&beginnerGuideData.swordEquipBeginnerGuide, 8, "first_stage2_shop", &isGuardSecondGateEnter},
        {&beginnerGuideData.weaponStrengthBeginnerGuide, 19, "first_stage3_shop", &isGuardThirdGateEnter},
        {&beginnerGuideData.roleSelectBeginnerGuide, 13, "first_stage4_shop", &isGuardForthGateEnter},
        {&beginnerGuideData.roleUpdateBeginnerGuide, 25, "first_stage5_shop", &isGuardFifthGateEnter},
    };
    for (int level = 1; level <= 4; ++level) {
        // Passed levels are skipped; the first unpassed one returns in either branch, so later
        // steps are not looked at.
        if (passed(level))
            continue;
        const Step& step = steps[level - 1];
        if (*step.flag) {
            everyDayLoginGiftDialogInit();
            return;
        }
        if (screen)
            if (BeginnerGuid* guide =
                    BeginnerGuid::create("map_shop.png", zge::Rect(w.width - 160, w.height - 39, 86, 74), 0, step.text,
                                         w.width - 160, 1.f, 1.f))
                screen->addChild(guide, kBeginnerGuideZ);
        UmengInterface::getInstance()->onEvent(step.event);
        *step.guard = true;
        return;
    }
    everyDayLoginGiftDialogInit();
}

void selectGate_backLayer::selectGate_backLayer_callback(zge::Ref* sender)
{
    // Ignores taps while the unlock animation is on the map.
    if (m_unlockAnimation)
        return;
    auto* node = dynamic_cast<zge::Node*>(sender);
    if (!node || !node->getParent())
        return;
    // The sender is the menu item; the level index is the tag of the menu that holds it.
    const int index = node->getParent()->getTag();
    if (index < 0 || index >= GATE_COUNT)
        return;
    // Set before the checks, so it names the tapped level even when a dialog opens instead of the
    // level.
    tollGateIdIndex = index;
    // Tested before the stars, so a player short of both gets dialog kind 0.
    if (physicalForce < 1) {
        lackDialogKind = 0;
        initStudioDlg();
        return;
    }
    const int demand = selectScene ? selectScene->getGateStarDemand(index) : 0;
    const _gateHistoryData& record = gameHistoryData.gateData[index];
    // With 18 stars and a demand of 20, an unpassed level without a waiver opens dialog kind 1. A
    // level already passed stays playable whatever the star total.
    if (gameHistoryData.totalStars < demand && !record.passed && !record.starDemandWaived) {
        lackDialogKind = 1;
        lackStarDemand = demand;
        initStudioDlg();
        return;
    }
    enterGameGate(index);
}

void selectGate_backLayer::drawGuideFinger(int index)
{
    if (index < 0 || index >= GATE_COUNT)
        return;
    // The old finger goes first, so there is at most one on the map.
    if (m_guideFinger)
        m_guideFinger->removeFromParent();
    m_guideFinger.reset();
    BoneSprite* finger = BoneSprite::CreateSpriteSpine("uiSpine/finger.json", "uiSpine/finger.atlas", 0, 0);
    if (!finger)
        return;
    finger->SetAction("finger", false, false);
    finger->SetDelay(1000);
    const zge::Vec2 p = gatePoint(index);
    finger->setPosition(p.x, win().height - (p.y - 114));
    finger->setName("guide_finger");
    // On m_gateNode the finger disappears with its page; z 10 keeps it above the stars.
    m_gateNode->addChild(finger, 10);
    m_guideFinger.reset(finger);
}

// Gives the button item of a level, or null when the level is on another page, locked, still being
// unlocked, or hidden until its animateAppear helper finishes.
zge::Node* selectGate_backLayer::levelButton(int index) const
{
    for (zge::Node* child : m_gateNode->getChildren()) {
        auto* menu = dynamic_cast<zge::Menu*>(child);
        if (!menu || menu->getTag() != index || !menu->isVisible() || menu->getChildren().empty())
            continue;
        return menu->getChildren().front();
    }
    return nullptr;
}

void selectGate_backLayer::placeDialog(zge::Node* dialog)
{
    // Negating the offset cancels the scrolling: at an offset of -200 the dialog goes to x 200.
    // Without a scene the offset is zero.
    const zge::Vec2 offset = selectScene ? selectScene->getContentOffset() : zge::Vec2();
    dialog->setPosition(-offset.x, -offset.y);
}
