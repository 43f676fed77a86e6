/*
 * Builds one hero's page in the shop and carries out what its buttons buy. Presses arrive in one
 * callback and are sorted by the tag of the pressed button; a branch tests its conditions, changes
 * the hero's saved record and the purse, then redraws and saves. The unlock check or the level-up
 * price has to be read before the page is drawn, because the drawing shows their results. The page
 * and the button row are separate nodes that are thrown away and rebuilt. The skill dialog hangs
 * on the enclosing shop instead, and works on the same saved record.
 */
#include "screens/RoleLayer.h"

#include "data/GameDataTables.h"
#include "data/MetaGameData.h"
#include "platform/UmengInterface.h"
#include "present/BoneSprite.h"
#include "saves/GameData.h"
#include "screens/LevelUpAnimate.h"
#include "screens/ShopDrawing.h"
#include "screens/ShopLayer.h"
#include "ui/CommonDialogue.h"
#include "ui/ParentScene.h"
#include "ZombileTools/TextTools.h"

#include "zge/Log.h"
#include "zge/SpriteFrame.h"
#include "zge/UIWidgets.h"

#include <algorithm>
#include <exception>

namespace {

// Above the page (1) and the button row (5), and one step below the level-up flash, which is added
// at 51.
constexpr int kGrowthZ = 50;
// Indexed by hero and appended to the skillup_, heroup10_ and heroup20_ event names, so the order
// has to follow the hero indices.
const char* const kHeroWords[HERO_COUNT] = {"leon", "babydoll", "rambo", "altuve", "cammy", "tyant"};
// Entry 0 is empty because roleButton sends an unlock event for heroes from index 1 on.
const char* const kOpenEvents[HERO_COUNT] = {
    "", "heroopen_babydoll", "heroopen_rambo", "heroopen_altuve", "heroopen_cammy", "heroopen_tyant"};
// Life, attack, defence: bar rows and the value of a full bar.
const float kStatY[3] = {120, 95, 70};
// A life of 7500 fills half its bar: 7500 / 15000 * 100 = 50. Values past the scale stop at a full
// bar.
const float kStatScale[3] = {15000, 240, 150};
const char* const kStatCaptions[3] = {"UI7_label1", "UI7_label2", "UI7_label3"};
const char* const kStatNames[3] = {"life", "attack", "defence"};

// Page-local drawing: the origin is the page's centre, y up.
zge::Label* text(zge::Node* parent, const std::string& value, const char* font, float size, float x, float y, int z,
                 const zge::Color3B& colour = shop::kWhite)
{
    zge::Label* l = zge::Label::create(value, font, size);
    l->setPosition(x, y);
    l->setColor(colour);
    parent->addChild(l, z);
    return l;
}

// Gives null and draws nothing when the frame is not in the cache, because the lookup comes before
// the sprite is created.
zge::Sprite* sprite(zge::Node* parent, const char* frame, float x, float y, int z)
{
    if (!zge::SpriteFrameCache::instance().findSpriteFrame(frame))
        return nullptr;
    zge::Sprite* s = zge::Sprite::createWithSpriteFrameName(frame);
    s->setPosition(x, y);
    parent->addChild(s, z);
    return s;
}

// The button is built at the origin and its item then moved to x, y. The caption is a sibling
// label one step above it, not a child of the item, so whoever greys the button has to handle the
// caption too; captionOut hands it over and may be null.
zge::MenuItemSprite* pageButton(zge::Node* parent, float x, float y, int tag, const std::string& name,
                                const std::string& caption, RoleLayer* target, zge::Label** captionOut)
{
    zge::Menu* menu = nullptr;
    zge::MenuItemSprite* item = shop::button(parent, "shop_char_open.png", 0, 0, 5, tag, name,
                                             &RoleLayer::roleOpenCallback, target, false, &menu);
    item->setPosition(x, y);
    zge::Label* l = text(parent, caption, "reisereise.ttf", 20, x, y, 6);
    if (captionOut)
        *captionOut = l;
    return item;
}

// Returns a reference into the saved history, so writing through it changes what saveGameData
// stores. The index is clamped first.
_heroHistoryData& heroData(int hero) { return gameHistoryData.heroData[clampHeroIndex(hero)]; }

// Adds the saved bonus to the table's base value: base 100 with a bonus of 20 gives 120. The index
// follows the order of the kStat arrays, and anything but 0 or 1 is taken as defence.
float statValue(const _RoleOrderInfo& info, const _heroHistoryData& h, int stat)
{
    switch (stat) {
    case 0: return info.playerMaxLife + static_cast<float>(h.lifeBonus);
    case 1: return info.playerAttackValue + static_cast<float>(h.attackBonus);
    default: return info.playerDefenceValue + static_cast<float>(h.defenceBonus);
    }
}

} // namespace

// The new page starts with one reference of its own. A failed or throwing setup releases it, so a
// half-built page is not leaked, and the exception still travels on to the caller; success hands
// that reference to autorelease.
RoleLayer* RoleLayer::create(int hero, _RoleOrderInfo* orderInfo)
{
    auto* layer = new RoleLayer();
    try {
        if (!layer->init() || !layer->initRole(hero, orderInfo)) {
            layer->release();
            return nullptr;
        }
    } catch (...) {
        layer->release();
        throw;
    }
    layer->autorelease();
    return layer;
}

// Walks up the parents until it meets the shop. It gives null while the page is outside one, so
// callers test the result.
ShopLayer* RoleLayer::shopLayer() const
{
    for (zge::Node* n = getParent(); n; n = n->getParent())
        if (auto* s = dynamic_cast<ShopLayer*>(n))
            return s;
    return nullptr;
}

// Refuses a hero index outside the table or a missing entry. The entry is kept as a pointer, not
// copied, so it has to outlive the page; a skill upgrade also writes to it.
bool RoleLayer::initRole(int hero, _RoleOrderInfo* orderInfo)
{
    if (hero < 0 || hero >= HERO_COUNT || !orderInfo)
        return false;
    m_hero = hero;
    m_info = orderInfo;
    setName("hero_page_" + std::to_string(hero));
    // The "+N" labels live here rather than on m_page, so a redraw of the page does not cut their
    // fade short.
    m_growthLayer = zge::Layer::create();
    addChild(m_growthLayer, kGrowthZ);
    // This has to come before the drawing: an open hero needs his upgrade price for the button
    // row, a locked one needs m_check for the condition list and the unlock button.
    if (heroData(hero).unlocked)
        initRoleUpgradeData(hero, heroData(hero).heroLevel);
    else
        initRoleOpenIterm();
    drawRoleItemBasicAttr();
    return true;
}

void RoleLayer::initRoleOpenIterm()
{
    // The reached flags are only as fresh as the last check; an achievement reached in the battle
    // just played must open its hero now.
    isHaveAchivement();
    // An achievement index outside the table counts as not reached instead of reading past
    // archieveData.
    m_check = evaluateRoleUnlock(*m_info, gameHistoryData,
                                 [](int a) { return a >= 0 && a < ARCHIEVE_COUNT && archieveData[a].reached != 0; });
}

// Rebuilds the page from the saved record and then the button row. Callers that changed the unlock
// state or the purse refresh m_check or the upgrade price first, since this only shows them.
void RoleLayer::drawRoleItemBasicAttr()
{
    shop::drop(m_page);
    // Everything below lived on the old page.
    m_usedMark = nullptr;
    // drawLevel and drawStats drop what these point to before drawing anew, and drawStats reads
    // the old bar's length. Left as they were, they would lead to nodes of the page just dropped.
    m_levelValue = nullptr;
    for (int i = 0; i < 3; ++i)
        m_values[i] = nullptr, m_bars[i] = nullptr;
    m_page = zge::Node::create();
    addChild(m_page, 1);
    sprite(m_page, "shop_char_dialog.png", 150, 100, 0);
    text(m_page, m_info->name, "reisereise.ttf", 28, -220, 190, 2)->setName("hero_name");
    // The flag is not a member, so the page that finds it unset loads the skeletons and later
    // pages reuse them.
    if (!isPlayerCache) {
        loadPlayerSkeletonData();
        isPlayerCache = true;
    }
    // Without a preview the rest of the page is still drawn.
    if (BoneSprite* preview = BoneSprite::createSpriteSpineFromSkeletonData(playerSkeleton[m_hero], 0, 0)) {
        preview->SetAction("standby", false, false);
        preview->setPosition(-220, -110);
        preview->setName("hero_preview");
        m_page->addChild(preview, 1);
    }
    drawLevel();
    for (int i = 0; i < 3; ++i) {
        text(m_page, shop::text(kStatCaptions[i]), "reisereise.ttf", 18, 40, kStatY[i], 2);
        sprite(m_page, "shop_weapon_black_s.png", 150, kStatY[i], 1);
        sprite(m_page, "shop_metal.png", 92, kStatY[i], 3)->setScale(0.4f);
    }
    // A freshly built page has no earlier bars, so they grow from empty.
    drawStats(false);
    // Saved skill levels count from 0 but are shown from 1: a saved 0 reads as level 1.
    const std::string skill = std::string(m_info->skillName) + "  " + shop::text("UI7_label0") + " " +
                              std::to_string(heroData(m_hero).skillLevel + 1);
    text(m_page, skill, "reisereise.ttf", 18, 150, 30, 2)->setName("hero_skill");
    if (!heroData(m_hero).unlocked)
        drawRoleOpenIterm();
    roleOpenButtonUpdate();
}

void RoleLayer::drawLevel()
{
    shop::drop(m_levelValue);
    // The hero's level is shown as saved, without the extra 1 that the skill level gets.
    m_levelValue = text(m_page, shop::text("UI7_label0") + " " + std::to_string(heroData(m_hero).heroLevel),
                        "reisereise.ttf", 22, 60, 160, 2, zge::Color3B(255, 255, 0));
    m_levelValue->setName("hero_level");
}

// Replaces the bars and their numbers. With grow set a bar moves on from the length it had,
// otherwise it fills up from zero; both end at the value now in the saved record.
void RoleLayer::drawStats(bool grow)
{
    const _heroHistoryData& h = heroData(m_hero);
    for (int i = 0; i < 3; ++i) {
        const float value = statValue(*m_info, h, i);
        // Has to be read before the old bar is dropped on the next line. The first drawing has no
        // bar and starts at 0.
        const float from = m_bars[i] ? m_bars[i]->getPercentage() : 0.f;
        shop::drop(m_bars[i]);
        m_bars[i] = zge::ProgressTimer::create(zge::Sprite::createWithSpriteFrameName("shop_weapon_yellow_s.png"));
        m_bars[i]->setType(zge::ProgressTimer::Type::Bar);
        m_bars[i]->setMidpoint(zge::Vec2(0, 0.5f));
        m_bars[i]->setBarChangeRate(zge::Vec2(1, 0));
        m_bars[i]->setPosition(150, kStatY[i]);
        m_bars[i]->setName(std::string("hero_bar_") + kStatNames[i]);
        // An attack of 60 gives 60 / 240 * 100 = 25; one of 300 would give 125 and is held at 100.
        const float to = std::clamp(value / kStatScale[i] * 100.f, 0.f, 100.f);
        // Sets the starting length at once, so the bar already stands there during the 0.05 second
        // delay before it moves.
        m_bars[i]->setPercentage(grow ? from : 0.f);
        m_bars[i]->runAction(zge::Sequence::create(
            {zge::DelayTime::create(0.05f), zge::ProgressFromTo::create(1.f, grow ? from : 0.f, to)}));
        m_page->addChild(m_bars[i], 2);
        shop::drop(m_values[i]);
        // The number is cut, not rounded: 120.7 is shown as 120.
        m_values[i] = text(m_page, std::to_string(static_cast<int>(value)), "Verdana-Bold", 16, 280, kStatY[i], 3);
        m_values[i]->setName(std::string("hero_value_") + kStatNames[i]);
    }
}

void RoleLayer::setBars() { drawStats(false); }

void RoleLayer::drawRoleOpenIterm()
{
    text(m_page, shop::text("UI7_label5"), "reisereise.ttf", 18, 150, 0, 2);
    // The order has to match the role condition indices, because the same i picks the text, the
    // enabled flag and the met flag.
    const char* const descs[kRoleConditionCount] = {m_info->roleGateOpenDesc, m_info->roleWeaponOpenDesc,
                                                    m_info->roleOtherRoleOpenDesc, m_info->roleCurrencyOpenDesc,
                                                    m_info->roleArchieveOpenDesc};
    // y moves down only for a condition that is drawn, so there are no gaps: two enabled
    // conditions stand at -25 and -49 whatever their indices. The label's name carries the
    // condition's index, not its row.
    float y = -25;
    for (int i = 0; i < kRoleConditionCount; ++i) {
        if (!m_check.enabled[i])
            continue;
        // White for a condition shown as met, grey for one still open.
        const zge::Color3B colour = m_check.shownMet[i] ? shop::kWhite : shop::kGrey;
        if (zge::Sprite* lock = sprite(m_page, "shop_weapon_lock.png", 20, y, 2)) {
            lock->setScale(0.35f);
            lock->setColor(colour);
        }
        text(m_page, descs[i], "reisereise.ttf", 16, 170, y, 2, colour)->setName("hero_condition_" + std::to_string(i));
        y -= 24;
    }
}

// Rebuilds the row from the unlocked flag: a locked hero gets the unlock button, an open one gets
// level-up, skill and use. Call it again after anything that changes the flag or the upgrade
// price.
void RoleLayer::roleOpenButtonUpdate()
{
    shop::drop(m_buttons);
    m_buttons = zge::Node::create();
    addChild(m_buttons, 5);
    // Both belonged to the row just dropped. On a locked page they stay null, which is how
    // refreshUseButton knows that there is nothing to update.
    m_useItem = nullptr;
    m_useCaption = nullptr;
    const std::string n = std::to_string(m_hero);
    if (!heroData(m_hero).unlocked) {
        zge::Label* caption = nullptr;
        zge::MenuItemSprite* unlock =
            pageButton(m_buttons, 122, -155, kUnlockTag, "hero_unlock_" + n, shop::text("UI7_btn0"), this, &caption);
        // The button is greyed while the conditions are not met, but roleButton evaluates them
        // again on a press.
        shop::setActive(unlock, caption, m_check.canOpen);
        // The price appears only if currency is one of this hero's conditions. Type 1 is paid in
        // diamonds, any other type in gold.
        if (m_check.enabled[kRoleCurrency]) {
            const char* icon = m_info->roleCurrencyOpenType == 1 ? "diamond.png" : "money.png";
            sprite(m_buttons, icon, 90, -115, 5);
            text(m_buttons, std::to_string(m_info->roleCurrencyOpenNum), "reisereise.ttf", 22, 140, -115, 5,
                 zge::Color3B(0, 255, 255));
        }
        return;
    }
    pageButton(m_buttons, 122, -155, kLevelUpTag, "hero_levelup_" + n, shop::text("UI7_btn2"), this, nullptr);
    sprite(m_buttons, "money.png", 90, -115, 5);
    text(m_buttons, std::to_string(m_RoleUpgrade.roleUpgradePrice), "reisereise.ttf", 22, 140, -115, 5,
         zge::Color3B(0, 255, 255))
        ->setName("hero_price");
    pageButton(m_buttons, -60, -155, kSkillTag, "hero_skill_" + n, shop::text("UI7_btn3"), this, nullptr);
    m_useItem =
        pageButton(m_buttons, -220, -155, kUseTag, "hero_use_" + n, shop::text("UI7_btn1"), this, &m_useCaption);
    refreshUseButton();
}

// The hero in use gets an inactive button with its own caption. It reads the saved current hero,
// so after a change it has to run on the page of the former hero as well as the new one.
void RoleLayer::refreshUseButton()
{
    if (!m_useItem)
        return;
    const bool inUse = clampHeroIndex(gameHistoryData.currentHero) == m_hero;
    shop::setActive(m_useItem, m_useCaption, !inUse);
    if (m_useCaption)
        m_useCaption->setString(shop::text(inUse ? "UI7_btn5" : "UI7_btn1"));
}

// The mark is created on first need and afterwards just hidden and shown. It hangs on m_page, so a
// redraw loses it and this has to be called again if the hero is in use.
void RoleLayer::setItemUsedMarkCanVisible()
{
    if (m_usedMark) {
        m_usedMark->setVisible(true);
        return;
    }
    m_usedMark =
        BoneSprite::CreateSpriteSpine("uiSpine/shop_charpanel_tag.json", "uiSpine/shop_charpanel_tag.atlas", 0, 0);
    if (!m_usedMark)
        return;
    m_usedMark->SetAction("using02", false, false);
    m_usedMark->setPosition(-80, 150);
    m_usedMark->setName("hero_in_use");
    m_page->addChild(m_usedMark, 4);
}

void RoleLayer::setItemUsedMarkNotVisible()
{
    if (m_usedMark)
        m_usedMark->setVisible(false);
}

void RoleLayer::roleSelectUpdate()
{
    // An open hero has no conditions left to check, so his page is left as it is.
    if (heroData(m_hero).unlocked)
        return;
    // Evaluate first, draw second: the condition list and the unlock button are drawn from
    // m_check.
    initRoleOpenIterm();
    drawRoleItemBasicAttr();
}

void RoleLayer::refreshRoleOpenTerm()
{
    // The unlock and its payment are stored before any drawing starts.
    saveGameData();
    drawRoleItemBasicAttr();
}

// Outside a shop there is nowhere to show a notice, so it is dropped silently.
void RoleLayer::notice(const std::string& textKey, bool shortage)
{
    if (ShopLayer* s = shopLayer())
        s->showNotice(textKey, shortage);
}

void RoleLayer::levelFlash()
{
    if (LevelUpAnimate* flash = LevelUpAnimate::create()) {
        const zge::Size w = shop::win();
        // In a window of 1136 by 640 this is x = 1136 / 25 - 40 = 5.44 and y = 320 + 100 = 420.
        flash->setFlashPosition(w.width / 25 - 40, w.height / 2 + 100);
        addChild(flash, 51);
    }
}

void RoleLayer::roleOpenCallback(zge::Ref* sender)
{
    // Holds the page until the handler has returned, even if the press leads to its removal.
    zge::RefPtr<RoleLayer> keep(this);
    // Reading the hero tables can throw; the exception is logged here and does not travel into the
    // menu code that made the call.
    try {
        roleButton(shop::menuTag(sender));
    } catch (const std::exception& e) {
        zge::logError("hero page: hero %d's tables unreadable (%s), nothing changed", m_hero, e.what());
    }
}

// Handles the four page buttons. h refers to the saved record itself, so a change made through it
// is what the next save writes.
void RoleLayer::roleButton(int tag)
{
    _heroHistoryData& h = heroData(m_hero);
    ShopLayer* shopLayer = this->shopLayer();
    switch (tag) {
    case kUnlockTag: {
        if (h.unlocked)
            return;
        // Evaluated again at the press, because the purse or an achievement may have changed since
        // the page was drawn.
        initRoleOpenIterm();
        if (!m_check.canOpen)
            return;
        // An enabled price that the purse does not meet is never paid by emptying it.
        if (m_check.currencyShort) {
            notice(m_info->roleCurrencyOpenType == 1 ? "UI4_warning1" : "UI4_warning2", true);
            shop::music()->play_general_panel_showEffect();
            return;
        }
        if (m_check.enabled[kRoleCurrency]) {
            // A reference, so the subtraction reaches the saved purse and not a copy.
            int32_t& purse =
                m_info->roleCurrencyOpenType == 1 ? gameHistoryData.blueDiamond : gameHistoryData.goldMoney;
            purse = std::max(0, purse - m_info->roleCurrencyOpenNum);
            if (shopLayer)
                shopLayer->refreshMoneyLabels();
        }
        // Set before the redraw, which uses the flag to choose the button row. The upgrade price
        // is read next because the new row shows it.
        h.unlocked = 1;
        initRoleUpgradeData(m_hero, h.heroLevel);
        refreshRoleOpenTerm();
        if (m_hero >= 1)
            UmengInterface::getInstance()->onEvent(kOpenEvents[m_hero]);
        shop::music()->play_weapon_buy_effect();
        break;
    }
    case kUseTag: {
        if (!h.unlocked || clampHeroIndex(gameHistoryData.currentHero) == m_hero)
            return;
        if (BoneSprite* effect = BoneSprite::CreateSpriteSpine("uiSpine/shop_charpanel_effect.json",
                                                               "uiSpine/shop_charpanel_effect.atlas", 0, 0)) {
            effect->SetAction("shop_charpanel_appear", true, true);
            effect->setPosition(-220, 40);
            m_page->addChild(effect, 4);
        }
        setItemUsedMarkCanVisible();
        if (m_usedMark) {
            // The tag drops in once, then stays in its resting loop.
            m_usedMark->SetAction("using01", true, false);
            // The count is divided by 30 to get seconds: 45 gives 1.5. A count of 0 or less is
            // raised to 1, so the delay is at least a thirtieth of a second.
            const float seconds = static_cast<float>(std::max(1, m_usedMark->getzongzhen())) / 30.f;
            scheduleOnce(
                [this](float) {
                    // A redraw before the delay runs out clears m_usedMark, so it is tested again
                    // here.
                    if (m_usedMark)
                        m_usedMark->SetAction("using02", false, false);
                },
                "usedMarkRest", seconds);
        }
        // Must be set before the loop below, because refreshUseButton compares each page's hero
        // with it.
        gameHistoryData.currentHero = m_hero;
        saveGameData();
        // Updates the buttons of all pages that exist, which makes the former hero selectable
        // again, and hides the mark on the others.
        if (shopLayer)
            for (int i = 0; i < HERO_COUNT; ++i)
                if (RoleLayer* page = shopLayer->getRolePage(i)) {
                    page->refreshUseButton();
                    if (i != m_hero)
                        page->setItemUsedMarkNotVisible();
                }
        shop::music()->play_general_btn_pressDownEffect();
        break;
    }
    case kLevelUpTag: {
        if (!h.unlocked)
            return;
        // The price record is not a member of this page, so it is read for this hero and level
        // before anything is charged.
        if (!initRoleUpgradeData(m_hero, h.heroLevel))
            return;  // an unreadable step is not sold for nothing
        // Copied now because the second initRoleUpgradeData call below loads the next level's
        // step, while the purchase event needs the price that was paid.
        const int price = m_RoleUpgrade.roleUpgradePrice;
        // Gold is tested before the level limit, so a player short of gold gets warning1 at the
        // top level too.
        if (gameHistoryData.goldMoney < price) {
            notice("warning1", false);
            return;
        }
        if (h.heroLevel >= HERO_LEVEL_MAX) {
            notice("warning0", false);
            return;
        }
        gameHistoryData.goldMoney -= price;
        h.heroLevel += 1;
        initRoleUpgradeData(m_hero, h.heroLevel);
        // The bonuses are worked out afresh from the level, not added up step by step: level 5
        // with a growth of 3 gives 15.
        h.attackBonus = h.heroLevel * m_info->playerAttackGrowth;
        h.defenceBonus = h.heroLevel * m_info->playerDefenceGrowth;
        h.lifeBonus = h.heroLevel * m_info->playerLifeGrowth;
        drawLevel();
        // The page has not been rebuilt here, so the old bars are still there and the new ones
        // grow on from their lengths.
        drawStats(true);
        const int gains[3] = {m_info->playerLifeGrowth, m_info->playerAttackGrowth, m_info->playerDefenceGrowth};
        for (int i = 0; i < 3; ++i) {
            zge::Label* plus = text(m_growthLayer, QD_formatText("+%d", {gains[i]}), "reisereise.ttf", 20, 225,
                                    kStatY[i], 1, zge::Color3B(0, 255, 0));
            // The label removes itself from the growth layer through the callback once the effect
            // is over.
            mqd_scale_fadeOut(
                plus, [plus] { plus->removeFromParent(); }, 1.5f, 1.f, false);
        }
        // Brings the next level's price into the button row.
        roleOpenButtonUpdate();
        saveGameData();
        if (shopLayer)
            shopLayer->refreshMoneyLabels();
        levelFlash();
        UmengInterface* umeng = UmengInterface::getInstance();
        umeng->onEvent(std::string("skillup_") + kHeroWords[m_hero]);
        if (h.heroLevel == 10 || h.heroLevel == 20)
            umeng->onEvent(std::string(h.heroLevel == 10 ? "heroup10_" : "heroup20_") + kHeroWords[m_hero]);
        // The id is 34 plus the hero index, so hero 2 reports "36". Skill upgrades count from 40
        // in the same way and give "42" for him.
        umeng->buy(std::to_string(34 + m_hero), h.heroLevel, price);
        break;
    }
    case kSkillTag:
        if (!h.unlocked)
            return;
        if (h.skillLevel >= SKILL_LEVEL_MAX) {
            notice("UI8_warning0", false);
            return;
        }
        openSkillDialog();
        shop::music()->play_general_panel_showEffect();
        break;
    default: break;
    }
}

// ---- skill dialog ------------------------------------------------------------------------------------

void RoleLayer::openSkillDialog()
{
    // The dialog becomes a child of the shop, not of this page, so without a shop it is not
    // opened.
    ShopLayer* shopLayer = this->shopLayer();
    if (!shopLayer)
        return;
    // The tag is shared by the pages, so a dialog still there from another hero is removed first.
    if (zge::Node* old = shopLayer->getChildByTag(kShopSkillDialogTag))
        old->removeFromParent();
    // CommonDialogue::create fills this in through its first argument; clearing it keeps a root
    // from an earlier dialog from being searched.
    m_skillRoot = nullptr;
    m_skillDialog = CommonDialogue::create(&m_skillRoot, "UIStudio/skillScene.json", "skillScene.json", "skill_appear",
                                           "skill_disappear", 0, 0);
    if (!m_skillDialog)
        return;
    shopLayer->addChild(m_skillDialog, 100, kShopSkillDialogTag);
    // The listeners capture this reference, so the page lives at least as long as they do.
    zge::RefPtr<RoleLayer> self(this);
    const auto bindButton = [this, self](const char* name, void (RoleLayer::*handler)()) {
        auto* b = m_skillRoot ? dynamic_cast<zge::UIButton*>(m_skillRoot->seekWidgetByName(name)) : nullptr;
        if (!b)
            return;
        b->addTouchEventListener([self, handler](zge::Ref* sender, zge::UITouchEventType type) {
            auto* pressed = dynamic_cast<zge::UIButton*>(sender);
            if (type == zge::UI_TOUCH_PRESSED && pressed)
                pressed->setColor(shop::kGrey);
            if (type == zge::UI_TOUCH_RELEASED || type == zge::UI_TOUCH_CANCELLED)
                if (pressed)
                    pressed->setColor(shop::kWhite);
            // Only a release acts; a cancelled touch just gives the button its colour back.
            if (type == zge::UI_TOUCH_RELEASED)
                (self.get()->*handler)();
        });
    };
    bindButton("button_yes", &RoleLayer::skillUpgradeYesButton);
    bindButton("button_no", &RoleLayer::skillUpgradeCancelButton);
    fillSkillDialog();
}

void RoleLayer::fillSkillDialog()
{
    const _heroHistoryData& h = heroData(m_hero);
    // A widget that the layout lacks is skipped.
    const auto set = [this](const char* name, const std::string& value) {
        if (auto* l = m_skillRoot ? dynamic_cast<zge::UILabel*>(m_skillRoot->seekWidgetByName(name)) : nullptr)
            l->setText(value);
    };
    float price = 0;
    try {
        // skillAttr is one record that each load overwrites, so the price and the present
        // description are taken before the next level is loaded. Afterwards it holds the next
        // level's data.
        initSkillData(skillTableName(m_hero, h.skillLevel).c_str());
        price = skillAttr.updatePrice;
        set("skill_desc_now", skillAttr.skillDesc);
        initSkillData(skillTableName(m_hero, std::min(h.skillLevel + 1, SKILL_LEVEL_MAX + 1)).c_str());
        set("skill_desc_next", skillAttr.skillDesc);
    } catch (const std::exception& e) {
        // The rest of the dialog is still filled in; if the first table failed, the price shows as
        // 0.
        zge::logError("skill dialog: hero %d skill tables unreadable (%s)", m_hero, e.what());
    }
    set("skill_title", m_info->skillName);
    set("skill_level_now", shop::text("UI7_label0") + " " + std::to_string(h.skillLevel + 1));
    set("skill_level_next",
        shop::text("UI7_label0") + " " + std::to_string(std::min(h.skillLevel + 2, SKILL_LEVEL_MAX + 1)));
    set("skill_price", std::to_string(static_cast<int>(price)));
    // Index 7 is the first character after "button_", so 'y' picks the text for yes.
    for (const char* b : {"button_yes", "button_no"})
        if (auto* button = m_skillRoot ? dynamic_cast<zge::UIButton*>(m_skillRoot->seekWidgetByName(b)) : nullptr)
            button->setTitleText(shop::text(b[7] == 'y' ? "UI8_btn0" : "UI8_btn1"));
}

void RoleLayer::skillUpgradeYesButton()
{
    // A press while the dialog is closing, or after it was cancelled, buys nothing.
    if (!m_skillDialog || m_skillDialog->isHiding())
        return;
    _heroHistoryData& h = heroData(m_hero);
    // The dialog stays open after a purchase, so the limit is tested at each press and not just on
    // opening.
    if (h.skillLevel >= SKILL_LEVEL_MAX)
        return;
    int price = 0;
    try {
        // Loaded again because fillSkillDialog left the next level's table in skillAttr, and its
        // price would be the wrong one to charge.
        initSkillData(skillTableName(m_hero, h.skillLevel).c_str());
        price = static_cast<int>(skillAttr.updatePrice);
    } catch (const std::exception& e) {
        zge::logError("skill dialog: hero %d skill tables unreadable (%s)", m_hero, e.what());
        return;
    }
    if (gameHistoryData.goldMoney < price) {
        notice("UI4_warning2", true);
        return;
    }
    h.skillLevel += 1;
    // Keeps the hero's table entry in step with the saved level.
    m_info->skillLevel = h.skillLevel;
    gameHistoryData.goldMoney -= price;
    // Comes after the level change, so the dialog now offers the following step.
    fillSkillDialog();
    if (ShopLayer* s = shopLayer())
        s->refreshMoneyLabels();
    saveGameData();
    levelFlash();
    UmengInterface::getInstance()->buy(std::to_string(40 + m_hero), h.skillLevel, price);
    drawRoleItemBasicAttr();
    // The redraw above dropped the in-use mark along with the old page, so it is put back for the
    // current hero.
    if (clampHeroIndex(gameHistoryData.currentHero) == m_hero)
        setItemUsedMarkCanVisible();
    shop::music()->play_general_btn_pressDownEffect();
}

void RoleLayer::skillUpgradeCancelButton()
{
    if (!m_skillDialog || m_skillDialog->isHiding())
        return;
    m_skillDialog->hideCommonDlg();
    // Cleared at once, without waiting for the dialog to disappear, so a second press on either
    // button stops at its first test.
    m_skillDialog = nullptr;
    m_skillRoot = nullptr;
    shop::music()->play_general_btn_closeEffect();
}
