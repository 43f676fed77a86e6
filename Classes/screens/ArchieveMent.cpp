/*
 * Shows a scrolling list of achievements and pays their rewards. onEnter reads the collected marks
 * and the achievement table, then creates the table view, which asks tableCellAtIndex for rows
 * that fillCell draws. archieveProgress turns a table entry, its mark and the saved counters into
 * what a row displays, and the same result decides in menuCallback whether a tap may pay. A
 * payment goes through pullDownReward, then the mark is set and saved and the row redrawn. The
 * number of levels passed in a row is taken once in init and stays fixed for the life of the
 * screen.
 */
#include "screens/ArchieveMent.h"

#include "data/ELuna.h"
#include "data/GameDataTables.h"
#include "data/LuaDataMgr.h"
#include "data/ReadString.h"
#include "platform/UmengInterface.h"
#include "present/MusicInterface.h"
#include "saves/GameData.h"
#include "ui/SceneRegistry.h"

#include "zge/Director.h"
#include "zge/DumpWriter.h"
#include "zge/Harness.h"
#include "zge/Log.h"
#include "zge/ProgressTimer.h"
#include "zge/Scene.h"
#include "zge/SpriteFrame.h"

#include <algorithm>
#include <exception>

ArchieveMent* archieveScene = nullptr;

namespace {

// onEnter adds these sheets and onExit removes them, both by walking this array, so a sheet added
// here is also taken out again.
const char* const kPlists[3] = {"uiNew/achievementscene.plist", "uiCommon/ui_common.plist",
                                "uiCommon/ui_common_2.plist"};
const zge::Color3B kTitleColour(43, 175, 214);
const zge::Color3B kGrey(128, 128, 128);
const zge::Color3B kWhite(255, 255, 255);
const zge::Color3B kCollectPressed(128, 128, 234);
// Reward sources of the analytics bonus event.
constexpr int kBonusSourceGold = 6;
constexpr int kBonusSourceDiamonds = 10;

// Tags by which a recycled cell finds its children again. The last two are bases: row 3 uses 403
// for its full bar and 503 for its timer, so the bases must stay at least ARCHIEVE_COUNT apart and
// clear of the fixed tags.
enum CellTag {
    kBoardTag = 20,
    kNameTag = 21,
    kBlueCrownTag = 22,
    kYellowCrownTag = 23,
    kNumberTag = 24,
    kGoldIconTag = 25,
    kBarBackTag = 26,
    kRewardTag = 28,
    kProgressTag = 29,
    kCollectMenuTag = 30,
    kFrameTag = 31,
    kCaptionTag = 32,
    kDiamondIconTag = 100,
    kFullBarTag = 400, // + achievement
    kTimerTag = 500,   // + achievement
};

std::string text(const std::string& key) { return ReadString::getInstance()->parse(key); }

MusicInterface* music() { return MusicInterface::MusicInterfaceGetInstance(); }

zge::Size win() { return zge::Director::getInstance()->getWinSize(); }

// A sprite of the cell, made the first time the cell needs it.
zge::Sprite* cellSprite(zge::Node* cell, int tag, const char* frame, const zge::Vec2& at,
                        const zge::Vec2& anchor = zge::Vec2(0.5f, 0.5f))
{
    // An existing child comes back untouched. Frame, position and anchor therefore count only on
    // the first call for a tag, and whatever differs between rows has to be set by the caller.
    if (auto* s = dynamic_cast<zge::Sprite*>(cell->getChildByTag(tag)))
        return s;
    zge::Sprite* s = zge::Sprite::createWithSpriteFrameName(frame);
    s->setAnchorPoint(anchor);
    s->setPosition(at);
    cell->addChild(s, 0, tag);
    return s;
}

// Reuses a child the way cellSprite does. A new label starts empty and size, place and depth apply
// only then, so callers set the string on each fill.
zge::Label* cellLabel(zge::Node* cell, int tag, float size, const zge::Vec2& at, const zge::Vec2& anchor, int z = 1)
{
    if (auto* l = dynamic_cast<zge::Label*>(cell->getChildByTag(tag)))
        return l;
    zge::Label* l = zge::Label::create("", "reisereise.ttf", size);
    l->setAnchorPoint(anchor);
    l->setPosition(at);
    cell->addChild(l, z, tag);
    return l;
}

} // namespace

// Stops at the first gap: with levels 0, 1 and 3 passed the result is 2. The bound is tested
// before the array is read, so n cannot index past the last gate.
int countPassedLevelsInRow()
{
    int n = 0;
    while (n < GATE_COUNT && gameHistoryData.gateData[n].passed)
        ++n;
    return n;
}

// Type 5 asks for the pass of one given level; the other types get a counter and a goal from
// archieveCounterAndGoal. The collected mark changes the bar and the count but never `reached`,
// which depends on the saved progress alone.
ArchieveProgress archieveProgress(const _ARCHIEVE_S& a, bool collected, int passedLevelCount)
{
    ArchieveProgress p;
    p.collected = collected;
    if (a.archieveType == 5) {
        const int level = a.parameter0;
        // The level comes from table data, so its range is checked before it is used as an index.
        // A level outside the range counts as not passed.
        const bool passed = level >= 0 && level < GATE_COUNT && gameHistoryData.gateData[level].passed;
        p.counted = true;
        // Levels are numbered from 0 in the data, so level 9 is shown as a goal of 10.
        p.goal = level + 1;
        p.reached = passed;
        if (collected || passed) {
            p.ratio = 1;
            p.shown = p.goal;
        } else {
            // Levels passed in a row only lead up to the level: its own pass is what reaches it, so
            // neither the bar nor the count shows it full before then.
            p.ratio = level > 0 ? std::min(static_cast<float>(passedLevelCount) / static_cast<float>(level), 0.99f) : 0;
            // For level 9 with 4 levels passed in a row the row reads 5/10 and the bar stands at
            // 4/9, about 0.44. With 9 in a row but level 9 itself open it reads 9/10 and the bar
            // stops at 0.99. Level 0 gives 0/1 and an empty bar.
            p.shown = std::max(0, std::min(passedLevelCount + 1, level));
        }
    } else {
        int counter = 0;
        int goal = 0;
        // On false the result keeps `counted` false, and fillCell then hides bar, count and button
        // for the row.
        if (!archieveCounterAndGoal(a, counter, goal))
            return p;
        p.counted = true;
        p.goal = goal;
        p.reached = isArchieveGoalMet(counter, goal);
        if (collected || p.reached) {
            p.ratio = 1;
            // A collected row shows the goal on both sides even when the counter is now below it.
            // A reached one is capped, so a counter of 57 against a goal of 50 reads 50/50.
            p.shown = collected ? goal : std::min(counter, goal);
        } else {
            // The test on goal avoids a division by zero; a goal of 0 that is not met leaves the
            // bar empty.
            p.ratio = goal > 0 ? static_cast<float>(counter) / static_cast<float>(goal) : 0;
            p.shown = std::max(0, std::min(counter, goal));
        }
    }
    // A negative counter would give a negative ratio, which must not reach the progress bar.
    p.ratio = std::clamp(p.ratio, 0.f, 1.f);
    return p;
}

void drawArchieveFrame(ParentScene* screen, const std::string& title)
{
    const zge::Size w = win();
    // The positions are from the bottom; the helpers measure y from the top.
    screen->draw_sprite_center(screen, nullptr, "background.png", w.width / 2, w.height / 2, 0);
    screen->draw_sprite_center(screen, nullptr, "keep_out.png", w.width / 2, 4, 5);
    screen->draw_sprite_center(screen, nullptr, "keep_out.png", w.width / 2, w.height - 4, 5);
    screen->draw_sprite_center(screen, nullptr, "interface_name.png", w.width - 214, 28, 5);
    screen->draw_sprite_center(screen, nullptr, "achievement_board.png", w.width - 67, w.height - 45, 5);
    zge::Label* label = zge::Label::create(title, "reisereise.ttf", 18);
    label->setColor(kTitleColour);
    // This is set on the node itself, so y counts from the bottom: w.height - 27 lands level with
    // the board the helper drew at 28 from the top.
    label->setPosition(w.width - 140, w.height - 27);
    screen->addChild(label, 6);
}

// When the screen cannot be made, the caller still gets a scene, only an empty one. A non-null
// result therefore does not prove that archieveScene is set.
zge::Scene* ArchieveMent::scene()
{
    zge::Scene* scene = zge::Scene::create();
    if (!scene)
        return nullptr;
    scene->setName("ArchieveMent");
    ArchieveMent* screen = ArchieveMent::create();
    if (!screen)
        return scene;
    archieveScene = screen;
    scene->addChild(screen, 0, kSceneLayerTag);
    return scene;
}

ArchieveMent* ArchieveMent::create() { return zge::createNode<ArchieveMent>(); }

ArchieveMent::~ArchieveMent()
{
    // A newer screen may have taken the pointer before this one is destroyed, and clearing it
    // without the test would lose that screen.
    if (archieveScene == this)
        archieveScene = nullptr;
}

bool ArchieveMent::init()
{
    if (!ParentScene::init())
        return false;
    m_win = win();
    // Counted once here. Passes recorded later do not show in the rows until a new screen is
    // created.
    m_passedLevelCount = countPassedLevelsInRow();
    setTouchMode(zge::Layer::TouchMode::OneByOne);
    setTouchPriority(-127);
    setSwallowsTouches(true);
    return true;
}

void ArchieveMent::onEnter()
{
    ParentScene::onEnter();
    // scene() sets the pointer before the screen is entered; a screen made through create() alone
    // takes it here if it is free.
    if (archieveScene == nullptr)
        archieveScene = this;
    setTouchEnabled(true);
    start();
    setKeypadEnabled(true);
    setKeyboardEnabled(true);
    LuaDataMgr::getInstance()->loadAllLua();
    // The sheets have to be in the cache before the frame, the buttons and the cells below ask for
    // pictures by frame name.
    for (const char* plist : kPlists)
        zge::SpriteFrameCache::instance().addSpriteFramesWithFile(plist);

    const float W = m_win.width, H = m_win.height;
    drawArchieveFrame(this, text("UI3_label0"));
    draw_sprite_center(this, nullptr, "diamond_money.png", 257, 21, 5);
    m_goldLabel = zge::Label::create(std::to_string(gameHistoryData.goldMoney), "reisereise.ttf", 24);
    // Labels are placed from the bottom and the sprite helper from the top, so H - 17 here and 21
    // above belong to the same line of the header.
    m_goldLabel->setPosition(143, H - 17);
    m_goldLabel->setName("gold_counter");
    addChild(m_goldLabel, 6);
    draw_sprite_center(this, nullptr, "shop_weapon_plus_blue.png", 227, 24, 5);
    m_diamondLabel = zge::Label::create(std::to_string(gameHistoryData.blueDiamond), "reisereise.ttf", 24);
    m_diamondLabel->setPosition(380, H - 17);
    m_diamondLabel->setName("diamond_counter");
    addChild(m_diamondLabel, 6);
    draw_sprite_center(this, nullptr, "shop_weapon_plus_blue.png", 465, 24, 5);
    draw_sprite_center(this, nullptr, "arrow_smll.png", 40, 353, 30, false, true);
    draw_sprite_center(this, nullptr, "arrow_smll.png", W - 40, 353, 30, false, true);
    draw_sprite_center(this, nullptr, "arrow_smll.png", 40, 390, 30);
    draw_sprite_center(this, nullptr, "arrow_smll.png", W - 40, 390, 30);
    zge::Menu* back = nullptr;
    draw_buttom_on_layer_center(this, &back, "back.png", nullptr, W - 50, H - 39, 30, kArchieveBackTag,
                                &ArchieveMent::menuCallback, this);
    if (back && !back->getChildren().empty())
        back->getChildren().front()->setName("achievement_back");

    // When the marks cannot be read, each row starts as not collected instead of keeping whatever
    // the global array held before.
    if (!readArchievementData())
        std::fill(std::begin(ArchievePullDownMark), std::end(ArchievePullDownMark), 0);
    try {
        ELuna::StrictReads strict; // a broken table empties the whole list, not one row
        for (int i = 0; i < ARCHIEVE_COUNT; ++i)
            parseArchieveLuaData(i);
        // Set only after each row has been parsed without an exception. Until then the list
        // reports no cells and progressOf returns an empty result, so half-read data is not shown
        // or paid.
        m_tableRead = true;
    } catch (const std::exception& e) {
        zge::logError("achievements: table unreadable (%s); the list stays empty", e.what());
        m_tableRead = false;
    }
    // Comes before the reached flags and before the list is filled, so that neither works from an
    // old ownedWeaponCount.
    recountOwnedWeapons();
    // Passing false for the collected mark is enough here, because `reached` does not depend on
    // it.
    for (int i = 0; i < ARCHIEVE_COUNT && m_tableRead; ++i)
        archieveData[i].reached = archieveProgress(archieveData[i], false, m_passedLevelCount).reached ? 1 : 0;

    m_table = zge::TableView::create(this, zge::Size(W, H - 80));
    m_table->setName("achievement_list");
    m_table->setDirection(zge::ScrollView::Direction::Vertical);
    m_table->setVerticalFillOrder(zge::TableView::FillOrder::TopDown);
    m_table->setAnchorPoint(zge::Vec2(0.5f, 0.5f));
    m_table->setPosition(0, 20);
    m_table->setTableDelegate(this);
    addChild(m_table, 10);
    // The table view calls back into this screen for its rows, so marks, table data and the weapon
    // count must all be in place by now.
    m_table->reloadData();
    music()->play_general_music("AndroidSound/bg_main.OGG");
}

void ArchieveMent::onExit()
{
    ParentScene::onExit();
    for (const char* plist : kPlists)
        zge::SpriteFrameCache::instance().removeSpriteFramesFromFile(plist);
}

// Counts the weapons whose state is below 2, which is the mark for owned: states 0, 1, 2, 2, 1, 2,
// 2 give 3. The states come from gameHistoryData when readShopData succeeds, and otherwise from
// weaponPurchaseType in the Lua weapon tables.
void ArchieveMent::recountOwnedWeapons()
{
    constexpr int kCountedWeapons = 7; // the boxing claws are the tyrant's own, never bought
    int owned = 0;
    if (readShopData()) {
        for (int w = 0; w < kCountedWeapons; ++w)
            if (gameHistoryData.weaponData[w].weaponState < 2)
                ++owned;
    } else {
        try {
            for (int w = 0; w < kCountedWeapons; ++w) {
                ELuna::LuaTable t(LuaDataMgr::getInstance()->getL("lua/weaponNormal.lua"), RoleWeaponNormalTable[w]);
                const int state = t.get<int>("weaponPurchaseType");
                t.releaseRef();
                zge::log(zge::LogLevel::Debug, "itemState[%d] == %d", w, state);
                if (state < 2)
                    ++owned;
            }
        } catch (const std::exception& e) {
            zge::logError("achievements: weapon table unreadable (%s); owned weapons left at %d", e.what(),
                          gameHistoryData.ownedWeaponCount);
            // At this point `owned` may cover only some of the weapons, so it is dropped and the
            // previous count stays.
            return;
        }
    }
    gameHistoryData.ownedWeaponCount = owned;
}

bool ArchieveMent::onTouchBegan(zge::Touch*, zge::TouchEvent*)
{
    // The list and the buttons take the touches.
    return false;
}

zge::Size ArchieveMent::cellSizeForTable(zge::TableView*) { return zge::Size(kArchieveCellWidth, kArchieveCellHeight); }

unsigned ArchieveMent::numberOfCellsInTableView(zge::TableView*) { return m_tableRead ? ARCHIEVE_COUNT : 0; }

// A dequeued cell still carries the children and visibility of the row it showed before; fillCell
// is what turns it into row idx.
zge::TableViewCell* ArchieveMent::tableCellAtIndex(zge::TableView* table, unsigned idx)
{
    zge::TableViewCell* cell = table ? table->dequeueCell() : nullptr;
    if (!cell)
        cell = zge::TableViewCell::create();
    fillCell(cell, idx);
    return cell;
}

// Worked out anew on each call, so it follows changes to the marks and counters. A bad index or an
// unread table yields a result with nothing counted or reached, and menuCallback then pays
// nothing.
ArchieveProgress ArchieveMent::progressOf(int i) const
{
    if (i < 0 || i >= ARCHIEVE_COUNT || !m_tableRead)
        return {};
    return archieveProgress(archieveData[i], ArchievePullDownMark[i] == 1, m_passedLevelCount);
}

// Fills new and recycled cells alike, so no trace of the former row may remain: each text, colour
// and visibility that varies is set again. The parts that depend on progress are first all hidden,
// then the branch for collected, reached or open shows its own.
void ArchieveMent::fillCell(zge::TableViewCell* cell, unsigned idx)
{
    if (idx >= ARCHIEVE_COUNT)
        return;
    const int i = static_cast<int>(idx);
    const _ARCHIEVE_S& a = archieveData[i];
    const ArchieveProgress p = progressOf(i);
    const float x0 = m_win.width / 2, y0 = 90;
    cell->setName("achievement_" + std::to_string(i));

    cellSprite(cell, kBoardTag, "achievement_screen.png", zge::Vec2(x0, y0));
    cellLabel(cell, kNameTag, 20, zge::Vec2(x0 - 110, y0 + 50), zge::Vec2(0, 1))->setString(a.name);
    zge::Sprite* blueCrown =
        cellSprite(cell, kBlueCrownTag, "achievement_crown_blue.png", zge::Vec2(x0 - 215, y0 + 30));
    zge::Sprite* yellowCrown =
        cellSprite(cell, kYellowCrownTag, "achievement_crown_yellow.png", zge::Vec2(x0 - 215, y0 + 30));
    blueCrown->setVisible(false);
    yellowCrown->setVisible(false);
    cellLabel(cell, kNumberTag, 20, zge::Vec2(x0 - 210, y0 - 20), zge::Vec2(0.5f, 0.5f))
        ->setString("No." + std::to_string(i + 1));
    // Both reward icons sit in the cell at the same spot, and the reward type decides which one is
    // seen. A type other than 0 or 1 shows neither.
    cellSprite(cell, kGoldIconTag, "money.png", zge::Vec2(x0 + 60, y0 + 17), zge::Vec2(0, 1))
        ->setVisible(a.rewardItemType == 0);
    cellSprite(cell, kDiamondIconTag, "diamond.png", zge::Vec2(x0 + 60, y0 + 17), zge::Vec2(0, 1))
        ->setVisible(a.rewardItemType == 1);
    cellLabel(cell, kRewardTag, 22, zge::Vec2(x0 + 100, y0 + 15), zge::Vec2(0, 1))
        ->setString(std::to_string(a.rewardItemAmount));

    // One full bar and one timer per achievement; a recycled cell shows only its new row's.
    for (zge::Node* child : cell->getChildren())
        if ((child->getTag() >= kFullBarTag && child->getTag() < kFullBarTag + ARCHIEVE_COUNT) ||
            (child->getTag() >= kTimerTag && child->getTag() < kTimerTag + ARCHIEVE_COUNT))
            child->setVisible(false);
    const zge::Vec2 bar(x0 + 20, y0 - 25);
    zge::Sprite* barBack = cellSprite(cell, kBarBackTag, "achievement_progress_black.png", bar);
    zge::Sprite* fullBar = cellSprite(cell, kFullBarTag + i, "achievement_progress_blue.png", bar);
    auto* timer = dynamic_cast<zge::ProgressTimer*>(cell->getChildByTag(kTimerTag + i));
    if (!timer) {
        timer = zge::ProgressTimer::create(zge::Sprite::createWithSpriteFrameName("achievement_progress_yellow.png"));
        timer->setType(zge::ProgressTimer::Type::Bar);
        // A midpoint at x = 0 with a change rate of (1, 0) makes the bar grow from its left edge
        // along x, with its height unchanged.
        timer->setMidpoint(zge::Vec2(0, 0.5f));
        timer->setBarChangeRate(zge::Vec2(1, 0));
        timer->setPosition(bar);
        cell->addChild(timer, 1, kTimerTag + i);
    }
    zge::Label* progress = cellLabel(cell, kProgressTag, 24, zge::Vec2(x0 - 110, y0 + 15), zge::Vec2(0, 1));
    progress->setString(p.text());

    auto* menu = dynamic_cast<zge::Menu*>(cell->getChildByTag(kCollectMenuTag));
    if (!menu) {
        zge::Sprite* pressed = zge::Sprite::createWithSpriteFrameName("achievement_button.png");
        pressed->setColor(kCollectPressed);
        // The item stores no row number. menuCallback climbs from the item to its menu and cell
        // and asks the cell for its index, which stays right when the cell is recycled.
        auto* item = zge::MenuItemSprite::create(zge::Sprite::createWithSpriteFrameName("achievement_button.png"),
                                                 pressed, nullptr, this, &ArchieveMent::menuCallback);
        item->setPosition(x0 + 215, y0 - 10);
        menu = zge::Menu::createWithItem(item);
        menu->setPosition(0, 0);
        cell->addChild(menu, 2, kCollectMenuTag);
    }
    // The menu survives recycling, so the name has to be renewed to match the present row.
    if (!menu->getChildren().empty())
        menu->getChildren().front()->setName("collect_" + std::to_string(i));
    zge::Sprite* frame = cellSprite(cell, kFrameTag, "achievement_frame.png", zge::Vec2(x0 + 215, y0 - 10));
    zge::Label* caption = cellLabel(cell, kCaptionTag, 24, zge::Vec2(x0 + 215, y0 - 10), zge::Vec2(0.5f, 0.5f), 3);

    menu->setVisible(false);
    frame->setVisible(false);
    fullBar->setVisible(false);
    timer->setVisible(false);
    barBack->setVisible(p.counted);
    progress->setVisible(p.counted);
    caption->setVisible(p.counted);
    if (!p.counted)
        return; // an achievement this game cannot count shows no progress and no button
    if (p.collected) {
        fullBar->setVisible(true);
    } else {
        // A reached row that is not yet collected comes this way too: its ratio is 1, so the
        // yellow timer stands at 100. The blue bar appears only after collecting.
        timer->setVisible(true);
        timer->setPercentage(p.ratio * 100.f);
    }
    if (p.collected) {
        yellowCrown->setVisible(true);
        frame->setVisible(true);
        caption->setString(text("UI3_btn2"));
        caption->setColor(kWhite);
    } else if (p.reached) {
        blueCrown->setVisible(true);
        menu->setVisible(true);
        caption->setString(text("UI3_btn0"));
        caption->setColor(kWhite);
    } else {
        // The frame stands where the button would be, and the menu stays hidden, so an unreached
        // row has nothing to press.
        frame->setVisible(true);
        blueCrown->setVisible(true);
        caption->setString(text("UI3_btn1"));
        caption->setColor(kGrey);
    }
}

// Serves the back button and the collect buttons. They are told apart by the tag on the menu
// around the pressed item: kArchieveBackTag means leave, and any other menu must have a table cell
// as its parent or the tap is ignored.
void ArchieveMent::menuCallback(zge::Ref* sender)
{
    auto* node = dynamic_cast<zge::Node*>(sender);
    zge::Node* menu = node ? node->getParent() : nullptr;
    if (menu && menu->getTag() == kArchieveBackTag) {
        music()->play_general_btn_closeEffect();
        ui_return();
        return;
    }
    auto* cell = menu ? dynamic_cast<zge::TableViewCell*>(menu->getParent()) : nullptr;
    if (!cell || cell->getIdx() >= static_cast<unsigned>(ARCHIEVE_COUNT))
        return;
    const int i = static_cast<int>(cell->getIdx());
    zge::log(zge::LogLevel::Debug, "menu click cell index : %d", i);
    // Only a reached reward that has not been collected pays, whatever the button's state says.
    const ArchieveProgress p = progressOf(i);
    if (!p.reached || p.collected) {
        zge::log(zge::LogLevel::Warning, "achievements: %d is not ready to collect (reached %d, collected %d)", i,
                 int(p.reached), int(p.collected));
        return;
    }
    pullDownReward(archieveData[i].rewardItemType, archieveData[i].rewardItemAmount);
    // From here progressOf reports the row as collected, so a second tap ends at the test above.
    // It must precede updateCellAtIndex, which would otherwise redraw the row with its button
    // still showing.
    ArchievePullDownMark[i] = 1;
    saveArchievementData();
    if (m_table)
        m_table->updateCellAtIndex(cell->getIdx());
    music()->play_general_btn_pressDownEffect();
}

// Type 0 pays gold and type 1 diamonds; other types change no balance, but the save still runs.
// The labels are tested because they do not exist before onEnter has built them.
void ArchieveMent::pullDownReward(int type, int amount)
{
    if (type == 0) {
        gameHistoryData.goldMoney += amount;
        if (m_goldLabel)
            m_goldLabel->setString(std::to_string(gameHistoryData.goldMoney));
        UmengInterface::getInstance()->bonus(amount, kBonusSourceGold);
    } else if (type == 1) {
        gameHistoryData.blueDiamond += amount;
        if (m_diamondLabel)
            m_diamondLabel->setString(std::to_string(gameHistoryData.blueDiamond));
        UmengInterface::getInstance()->bonus(amount, kBonusSourceDiamonds);
    }
    saveGameData();
}

void ArchieveMent::keyBackClicked()
{
    music()->play_general_btn_closeEffect();
    ui_return();
}

void ArchieveMent::onKeyDown(const std::string& key)
{
    if (!m_table || (key != "Up" && key != "Down"))
        return;
    zge::Vec2 offset = m_table->getContentOffset();
    // Down raises the content by one row and Up lowers it. The clamp stops the list at its ends:
    // with a maximum of 0, an offset of -100 would become 85 and is cut back to 0.
    offset.y += key == "Down" ? kArchieveCellHeight : -kArchieveCellHeight;
    offset.y = std::clamp(offset.y, m_table->minContainerOffset().y, m_table->maxContainerOffset().y);
    m_table->setContentOffset(offset);
}

// Writes fields into an object that the caller has already opened and will close. The percentage
// is cut, not rounded, so a ratio of 4/9 gives 44. An uncounted row has an empty progress string,
// and an unread table gives an empty list.
void ArchieveMent::writeHarnessState(zge::DumpWriter& w) const
{
    w.field("passedLevelCount", m_passedLevelCount);
    w.key("list");
    w.beginArray();
    for (int i = 0; i < ARCHIEVE_COUNT && m_tableRead; ++i) {
        const ArchieveProgress p = progressOf(i);
        w.beginObject();
        w.field("index", i);
        w.field("progress", p.counted ? p.text() : std::string());
        w.field("percent", static_cast<int>(p.ratio * 100.f));
        w.field("reached", p.reached);
        w.field("collected", p.collected);
        w.endObject();
    }
    w.endArray();
    w.key("visibleRows");
    w.beginArray();
    if (m_table)
        for (unsigned idx : m_table->visibleIndices())
            w.value(static_cast<int64_t>(idx));
    w.endArray();
}

// Registered with the scene; nothing calls them.
void ArchieveMent::ArchieveScene_dialog_callback(uint8_t) {}
void ArchieveMent::ArchieveScene_progress_callback(uint8_t) {}

void registerAchievementsHarness()
{
    zge::Harness::addStateProvider("achievements", [](zge::DumpWriter& w) {
        w.key("achievements");
        zge::Scene* running = zge::Director::getInstance()->getRunningScene();
        // archieveScene is set as soon as the screen is created, which can be before its scene
        // runs, so the running scene is checked as well. The key is already written at this point,
        // hence the null as its value.
        if (!archieveScene || !running || running->getChildByTag(kSceneLayerTag) != archieveScene) {
            w.null();
            return;
        }
        w.beginObject();
        archieveScene->writeHarnessState(w);
        w.endObject();
    });
}
