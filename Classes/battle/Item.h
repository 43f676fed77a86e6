#ifndef ZOMBIE_ITEM_H
#define ZOMBIE_ITEM_H

// Item: a treasure item lying on the map after a box broke. It plays its appearance, lands, and the
// short-lived kinds (below 6) stand for a while, fade out and leave; materials and bombs stay.

#include "present/BoneSprite.h"

#include "zge/Node.h"

#include <cstdint>
#include <string>

constexpr int ITEM_TYPE_LAST = 21;
constexpr int ITEM_TYPE_BOMB = 21;
/// The "disappear" animation's share of an expiring item's life.
constexpr int32_t kItemDisappearMs = 3000;

/// Where an item dropped at `x` is placed: clear of the map's left edge.
float itemPlacedX(float x);
/// Skeleton file (without ".json") of an item type, or null for a type that is no item.
const char* itemSkeleton(int type);

class Item : public zge::Node {
public:
    /// Null for a type outside 0-21, or when its skeleton cannot be read.
    static Item* create(int type, const std::string& actionName, const zge::Vec2& point, int standSeconds);
    const char* kindName() const override { return "Item"; }
    void dumpFields(zge::DumpWriter& w) const override;

    BoneSprite* getCurrentItemSprite() const { return m_sprite; }
    float getItemPosX() const;
    float getItemPosY() const;
    void setItemPosX(float x);
    void setItemPosY(float y);
    float getItemContentWidth();
    float getItemContentHeight();
    int getItemType() const { return m_type; }
    bool getItemFallGround() const { return m_landed; }
    int getStandPhase() const { return m_phase; }
    void stopSelfAllSchedule();

private:
    bool initItem(int type, const std::string& actionName, const zge::Vec2& point, int standSeconds);
    void appearCheck(float dt);
    void standTime(float dt);

    int m_type = 0;
    std::string m_actionName;
    zge::Vec2 m_point;
    int m_standSeconds = 10;
    int m_phase = 0; // 0 appearing, 1 standing, 2 disappearing
    bool m_landed = false;
    int32_t m_phaseStart = 0, m_now = 0;
    BoneSprite* m_sprite = nullptr;
};

#endif
