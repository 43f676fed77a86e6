/*
 * Takes a dropped item through appearing, standing and disappearing. appearCheck polls the first
 * animation and, for types below 6, hands over to standTime, which times the other two stages and
 * then takes the item off the map. Later types get no timer and stay until something else removes
 * them. The place of an item is that of its sprite, not of the node, so positions should be read
 * and set through the item's own methods.
 */
#include "battle/Item.h"

#include "battle/GameMap.h"
#include "ZombileTools/TimeTools.h"

#include "zge/DumpWriter.h"
#include "zge/Log.h"

namespace {
const char* const kAppearKey = "Item::appearCheck";
const char* const kStandKey = "Item::standTime";
const char* const kItemAtlas = "spineAnimate/item_all.atlas";
} // namespace

// Keeps drops off the left edge: 30 becomes 110, while 80 and above stay as they are.
float itemPlacedX(float x) { return x < 80.f ? x + 80.f : x; }

// Gives the path without its extension, or null for a type that is no item. Types 6 to 20 share
// one skeleton and are told apart by the animation's name.
const char* itemSkeleton(int type)
{
    static const char* const kSkeletons[6] = {
        "spineAnimate/item_medical_box_appearance", "spineAnimate/item_shell_appearance",
        "spineAnimate/item_syringes_appearance",    "spineAnimate/item_shield_box_appearance",
        "spineAnimate/item_shoe_box_appearance",    "spineAnimate/item_missile_box_appearance",
    };
    if (type >= 0 && type < 6)
        return kSkeletons[type];
    if (type >= 6 && type <= 20)
        return "spineAnimate/item_drawings_appearance";
    if (type == ITEM_TYPE_BOMB)
        return "spineAnimate/item_bomb_appearance";
    return nullptr;
}

Item* Item::create(int type, const std::string& actionName, const zge::Vec2& point, int standSeconds)
{
    auto* item = new Item();
    if (!item->initItem(type, actionName, point, standSeconds)) {
        item->release();
        return nullptr;
    }
    item->autorelease();
    return item;
}

bool Item::initItem(int type, const std::string& actionName, const zge::Vec2& point, int standSeconds)
{
    // The type is checked first, so an unknown one is logged and refused before anything is built.
    const char* skeleton = itemSkeleton(type);
    if (!skeleton) {
        zge::logError("item type %d is no item; nothing drops", type);
        return false;
    }
    if (!zge::Node::init())
        return false;
    m_type = type;
    m_actionName = actionName;
    m_standSeconds = standSeconds;
    m_point = zge::Vec2(itemPlacedX(point.x), point.y);
    const float side = type >= 6 && type <= 8 ? 65.f : 100.f;
    m_sprite = BoneSprite::CreateSpriteSpine((std::string(skeleton) + ".json").c_str(), kItemAtlas, side, side);
    if (!m_sprite)
        return false;
    m_sprite->SetDelay(1000);
    m_sprite->setPosition(m_point);
    // The shared skeleton has its animations numbered by type: the action "drop" for type 7
    // becomes "drop_7".
    const std::string appear = type >= 6 && type <= 20 ? actionName + "_" + std::to_string(type) : actionName;
    m_sprite->SetAction(appear.c_str(), false, false);
    addChild(m_sprite);
    schedule([this](float dt) { appearCheck(dt); }, kAppearKey);
    return true;
}

void Item::appearCheck(float)
{
    if (m_sprite->GetSequenceIndex() < m_sprite->getzongzhen() - 1)
        return;
    unschedule(kAppearKey);
    m_landed = true;
    if (m_type < 6) {
        m_sprite->SetAction("stand", false, false);
        m_phase = 1;
        // Standing is timed from the end of the appearance, not from the drop.
        m_phaseStart = millisecondNow();
        schedule([this](float dt) { standTime(dt); }, kStandKey);
    } else {
        m_sprite->SetAction(("stand_" + std::to_string(m_type)).c_str(), false, false);
        m_phase = 1;
    }
}

void Item::standTime(float)
{
    m_now = millisecondNow();
    // The limit is in seconds and the clock in milliseconds, so 10 seconds end at 10000. The
    // disappearing stage is then timed from its own start.
    if (m_phase == 1 && elapsedMs(m_now, m_phaseStart) >= m_standSeconds * 1000) {
        m_sprite->SetAction("disappear", false, false);
        m_phase = 2;
        m_phaseStart = m_now;
    } else if (m_phase == 2 && elapsedMs(m_now, m_phaseStart) >= kItemDisappearMs) {
        unschedule(kStandKey);
        // Leaving the array and the parent may give up the last references, so the item holds one
        // on itself until the method is done with it.
        retain();
        // The map may be the item's parent or its grandparent, so both are tried, and before
        // removal, while the parent is still known.
        if (auto* map = dynamic_cast<GameMap*>(getParent() ? getParent()->getParent() : nullptr))
            map->itemArray.eraseObject(this);
        if (auto* map = dynamic_cast<GameMap*>(getParent()))
            map->itemArray.eraseObject(this);
        removeFromParentAndCleanup(true);
        release();
    }
}

void Item::stopSelfAllSchedule() { unschedule(kStandKey); }

float Item::getItemPosX() const { return m_sprite->getPositionX(); }
float Item::getItemPosY() const { return m_sprite->getPositionY(); }
void Item::setItemPosX(float x) { m_sprite->setPositionX(x); }
void Item::setItemPosY(float y) { m_sprite->setPositionY(y); }
float Item::getItemContentWidth() { return m_sprite->bone_getContentSize().width; }
float Item::getItemContentHeight() { return m_sprite->bone_getContentSize().height; }

void Item::dumpFields(zge::DumpWriter& w) const
{
    zge::Node::dumpFields(w);
    w.field("itemType", m_type);
    w.field("phase", m_phase);
    w.field("landed", m_landed);
}
