#ifndef ZOMBIE_ITEMSYSTEM_H
#define ZOMBIE_ITEMSYSTEM_H

// The battle's treasure: boxes left by killed zombies, the item a broken box releases, the pick-up
// as the hero walks into an item, and every item's effect.

#include "battle/BattleSystems.h"

#include "zge/Types.h"

class Item;

/// How long an attack, defence or speed bonus lasts after its last pick-up.
constexpr int32_t kItemBonusMs = 10000;

class ItemSystem : public BattleItems {
public:
    void pickup(GameScene* scene) override;
    bool dropFrom(GameScene* scene, Person* enemy) override;
    void listAnimatedSprites(std::vector<BoneSprite*>& out) override;
    void writeItemState(zge::DumpWriter& w) const override;

    /// A killed zombie may leave a box (its box rate); true when it did.
    static bool dropTreasureBox(GameScene* scene, Person* enemy);
    /// A broken box releases one item from its drop table.
    static void handleDropTreasureBox(GameScene* scene, Person* box);
    /// An item of `type` at `point` of the map's world layer; null for a type that is no item.
    static Item* addTreasureItem(GameScene* scene, int type, const zge::Vec2& point);
    /// The item's effect on the hero, the save or the level task.
    static void handleItemFunction(GameScene* scene, Item* item);
    /// The item type a roll of 0-99 picks from a box's drop table; -1 when the table gives no item.
    static int rollItem(int boxId, int roll);

private:
    GameScene* m_scene = nullptr;
};

#endif
