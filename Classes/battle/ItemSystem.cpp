/*
 * Carries treasure from a kill to its effect. dropFrom turns a dead zombie into a possible box and
 * a broken box into an item, which joins both the map's world layer and its itemArray. pickup then
 * collects the landed items the hero touches, takes them out of both places and applies
 * handleItemFunction, which changes the hero, the map's timed bonuses, the save counters or the
 * bomb count. The timed bonuses share itemStartTime and itemNowTime on the map, one slot per
 * bonus, and writeItemState reads the same slots back for the dump.
 */
#include "battle/ItemSystem.h"

#include "battle/CombatRules.h"
#include "battle/Enemy.h"
#include "battle/GameMap.h"
#include "battle/GameScene.h"
#include "battle/Item.h"
#include "battle/ItemMissile.h"
#include "battle/NPC.h"
#include "battle/NpcSystem.h"
#include "battle/PLAYER.h"
#include "data/GameDataTables.h"
#include "data/HeroWeaponData.h"
#include "data/TollGateData.h"
#include "present/MusicInterface.h"
#include "saves/GameData.h"
#include "ZombileTools/GameIds.h"
#include "ZombileTools/RandomTools.h"
#include "ZombileTools/TimeTools.h"

#include "zge/DumpWriter.h"
#include "zge/Log.h"

#include <cmath>

namespace {

constexpr int kBoxLife = 1;
// The victory text of every task the map or an item completes.
const char* const kItemTaskWonText = "恭喜你，顺利过关！！";

// Sets the slot's start and current time to now, so the elapsed time begins at zero, and then runs
// the given scene method under `key`.
void startBonusTimer(GameScene* s, int slot, void (GameScene::*timer)(float), const char* key)
{
    s->gameMap->itemStartTime[slot] = millisecondNow();
    s->gameMap->itemNowTime[slot] = s->gameMap->itemStartTime[slot];
    // A second pick-up restarts the running timer from now.
    s->unschedule(key);
    s->schedule([s, timer](float dt) { (s->*timer)(dt); }, key);
}

// Each bare name serves three times: with .json for the skeleton, with .atlas for the atlas, and
// alone as a further argument.
void pairEffect(GameScene* s, const char* left, const char* right)
{
    const std::string l = std::string("spineAnimate/") + left, r = std::string("spineAnimate/") + right;
    s->createCommonSpriteAnimate_ext2(s->gameMap, (l + ".json").c_str(), (l + ".atlas").c_str(), left,
                                      (r + ".json").c_str(), (r + ".atlas").c_str(), right, 12);
}

} // namespace

// A null or non-Enemy person fails the cast and gives false, as does a missing scene or map.
bool ItemSystem::dropTreasureBox(GameScene* s, Person* person)
{
    auto* e = dynamic_cast<Enemy*>(person);
    if (!s || !s->gameMap || !e)
        return false;
    // The draw must lie strictly below the rate. Written as a negation, the test also refuses a
    // rate that is not a number.
    if (!(RandomFloat() < e->gettreasureBoxRateValue()))
        return false;
    int x = static_cast<int>(e->getPositionX());
    const int y = static_cast<int>(e->getPositionY());
    // True only if the map really made the box. The order of 50 above the zombie's own draws the
    // box in front of it.
    return s->gameMap->addTreasureBox(e->getbaoXiangIDValue(), kBoxLife, x, y, e->getZOrder() + 50) != nullptr;
}

int ItemSystem::rollItem(int boxId, int roll)
{
    // The row count returned by the load is what getItemId needs to pick a row, so the table is
    // loaded first. The -1 for an empty table makes Item::create return null later, and no item
    // appears.
    const int n = GameMap::initItemDropLuaData(boxId);
    if (n <= 0) {
        zge::logError("dropTable_%d has no rows; the box drops nothing", boxId);
        return -1;
    }
    return GameMap::getItemId(roll, n);
}

void ItemSystem::handleDropTreasureBox(GameScene* s, Person* box)
{
    auto* e = dynamic_cast<Enemy*>(box);
    // Membership in treasureBoxArray marks a box as already opened, so a second call for the same
    // box releases nothing.
    if (!s || !s->gameMap || !e || s->gameMap->treasureBoxArray.contains(e))
        return;
    // Entered before the roll, so a box whose table gives no item is marked as opened too.
    s->gameMap->treasureBoxArray.pushBack(e);
    const int type = rollItem(e->getbaoXiangIDValue(), RandomInt(0, 100));
    addTreasureItem(s, type, e->getPosition());
}

Item* ItemSystem::addTreasureItem(GameScene* s, int type, const zge::Vec2& point)
{
    if (!s || !s->gameMap)
        return nullptr;
    Item* item = Item::create(type, "boom", point, 10);
    if (!item)
        return nullptr;
    // The item now sits in two places, the layer that shows it and the array that pickup searches;
    // whoever removes it must clear both.
    s->gameMap->worldLayer()->addChild(item, 100);
    s->gameMap->itemArray.pushBack(item);
    return item;
}

// The result speaks only of a box left by a zombie: breaking a box returns false even when an item
// came out. The scene is remembered for listAnimatedSprites and writeItemState.
bool ItemSystem::dropFrom(GameScene* s, Person* enemy)
{
    m_scene = s;
    auto* e = dynamic_cast<Enemy*>(enemy);
    if (!e)
        return false;
    if (e->getIsTreasureBox()) {
        handleDropTreasureBox(s, e);
        return false;
    }
    return dropTreasureBox(s, e);
}

// Works in two passes, first collecting touched items and then applying them, because the second
// pass erases from itemArray and would upset an index loop over it.
void ItemSystem::pickup(GameScene* s)
{
    m_scene = s;
    GameMap* map = s ? s->gameMap : nullptr;
    if (!map || !mqd_player)
        return;
    for (size_t i = 0; i < map->itemArray.size(); ++i) {
        auto* item = dynamic_cast<Item*>(map->itemArray[i]);
        // An item still in its appearance cannot be taken.
        if (!item || !item->getItemFallGround())
            continue;
        BoneSprite* sprite = item->getCurrentItemSprite();
        if (mqd_player->isCollisonWithItem(sprite, sprite->bone_getContentSize())) {
            map->pickedItemArray.pushBack(item);
            MusicInterface::MusicInterfaceGetInstance()->play_item_get_effect();
        }
    }
    // A local copy is walked and the member emptied first, so whatever an effect does to
    // pickedItemArray cannot disturb this loop.
    zge::RefVector<zge::Node> picked = map->pickedItemArray;
    map->pickedItemArray.clear();
    for (size_t i = 0; i < picked.size(); ++i) {
        auto* item = static_cast<Item*>(picked[i]);
        // Its timers stop first, so the item cannot fade or leave by itself while its effect runs.
        item->stopSelfAllSchedule();
        map->itemArray.eraseObject(item);
        handleItemFunction(s, item);
        item->removeFromParentAndCleanup(true);
        // Asked after the effect, when the counters are up to date. The item has left its layer
        // and array by now, so the reference in `picked` has to keep it alive for this read.
        if (s->systems().tasks->pickupWins(s, item->getItemType()))
            s->gameOver(kItemTaskWonText);
    }
}

void ItemSystem::handleItemFunction(GameScene* s, Item* item)
{
    GameMap* map = s->gameMap;
    PLAYER* p = mqd_player;
    s->createCommonSpriteAnimate(map, "item_eat.ExportJson", "item_eat", "eat", 12);
    // The hero index is clamped because it selects an entry of heroData below.
    const int hero = clampHeroIndex(gameHistoryData.currentHero);
    const int type = item->getItemType();
    switch (type) {
    case 0:
        s->createCommonSpriteAnimate_ext(map, "recover.ExportJson", "recover", "recover", 12);
        // playerMaxLife is the hero's current life here, and heroMaxLife is the full value it is
        // set back to.
        p->playerMaxLife = static_cast<int>(map->heroMaxLife);
        s->systems().hud->lifeBarRefresh(s);
        break;
    case 1:
        // Refills the reserve of every weapon, then the loaded count of the one in hand if its id
        // is a valid index.
        for (int w = 0; w < WEAPON_COUNT; ++w)
            weaponBulletCapacityItemNum[w] = weaponBulletCapacityItemMax[w];
        if (p->weaponId >= 0 && p->weaponId < WEAPON_COUNT)
            p->bulletNum = weaponBulletCapacityItemMax[p->weaponId];
        s->systems().hud->bulletCapacityRefresh(s);
        s->createCommonSpriteAnimate_ext(map, "change_magazine.ExportJson", "change_magazine", "change_magazine", 12);
        break;
    case 2: {
        pairEffect(s, "power_up_l", "power_up_r");
        const int w = p->weaponId;
        const int weaponAttack = w >= 0 && w < WEAPON_COUNT ? weaponAttackValue[w] : 0;
        // Half of the hero's attack, upgrade and weapon together: 40 + 10 + 30 gives a bonus of
        // 40. It is assigned, not added, so a second pick-up renews the bonus without stacking it.
        map->itemAttackBonus =
            static_cast<float>((p->playerAttackValue + gameHistoryData.heroData[hero].attackBonus + weaponAttack) / 2);
        startBonusTimer(s, 2, &GameScene::itemUseUpdateTime, "GameScene::itemUseUpdateTime");
        break;
    }
    case 3:
        pairEffect(s, "defense_up_l", "defense_up_r");
        // The same halving as for attack, without a weapon's share.
        map->itemDefenceBonus =
            static_cast<float>((p->playerDefenceValue + gameHistoryData.heroData[hero].defenceBonus) / 2);
        startBonusTimer(s, 1, &GameScene::itemUseUpdateDefenseTime, "GameScene::itemUseUpdateDefenseTime");
        break;
    case 4:
        pairEffect(s, "speed_up_l", "speed_up_r");
        map->speedBonus = 1.f;
        startBonusTimer(s, 0, &GameScene::itemUseUpdateMoveTime, "GameScene::itemUseUpdateMoveTime");
        break;
    case 5:
        // The missile reads the map's own enemyArray when it strikes, so zombies that arrive after
        // the pick-up are hit as well.
        if (ItemMissile* missile = ItemMissile::create(s, &map->enemyArray, 1000))
            s->addChild(missile, 100);
        break;
    case ITEM_TYPE_BOMB:
        // Carried until the soldier is free; without a soldier it only counts toward the task.
        ++map->explosionCounter;
        // The count is raised first because demolitionStep(true) needs at least one charge; if a
        // point is in view, it spends that charge at once.
        if (NPC* npc = NpcSystem::npcOf(map))
            npc->demolitionStep(true);
        break;
    default:
        // A type without a save counter gives null and changes nothing.
        if (int32_t* count = gameHistoryMaterial(type)) {
            ++*count;
            if (type >= 9)
                ++gameHistoryData.blueprintTotal; // material 5: every plan counted together
        }
        break;
    }
}

void ItemSystem::listAnimatedSprites(std::vector<BoneSprite*>& out)
{
    // Before the first pickup or dropFrom no scene is remembered, so the global one stands in.
    GameMap* map = m_scene ? m_scene->gameMap : (gameScene ? gameScene->gameMap : nullptr);
    if (!map)
        return;
    for (size_t i = 0; i < map->itemArray.size(); ++i)
        if (auto* item = dynamic_cast<Item*>(map->itemArray[i]))
            out.push_back(item->getCurrentItemSprite());
}

void ItemSystem::writeItemState(zge::DumpWriter& w) const
{
    GameMap* map = m_scene ? m_scene->gameMap : (gameScene ? gameScene->gameMap : nullptr);
    w.key("items");
    w.beginArray();
    if (map)
        for (size_t i = 0; i < map->itemArray.size(); ++i) {
            auto* item = dynamic_cast<Item*>(map->itemArray[i]);
            if (!item)
                continue;
            // Under a parent the sprite's position is converted to world space; a detached item
            // reports the sprite's local position instead.
            const zge::Vec2 at = item->getParent()
                                     ? item->convertToWorldSpace(item->getCurrentItemSprite()->getPosition())
                                     : item->getCurrentItemSprite()->getPosition();
            w.beginObject();
            w.field("type", item->getItemType());
            w.field("x", static_cast<double>(at.x));
            w.field("y", static_cast<double>(at.y));
            w.field("phase", item->getStandPhase());
            w.field("landed", item->getItemFallGround());
            w.endObject();
        }
    w.endArray();
    w.key("itemBonus");
    w.beginObject();
    const float values[3] = {map ? map->itemAttackBonus : 0.f, map ? map->itemDefenceBonus : 0.f,
                             map ? map->speedBonus : 0.f};
    const int slots[3] = {2, 1, 0}; // the timers' slots: attack, defence, speed
    const char* names[3] = {"attack", "defence", "speed"};
    for (int k = 0; k < 3; ++k) {
        w.key(names[k]);
        w.beginObject();
        w.field("value", static_cast<double>(values[k]));
        // A start time of 5000 gives an end of 15000. A bonus of zero reports 0, so the old start
        // time of a finished bonus does not show.
        const int32_t end = map && values[k] != 0 ? map->itemStartTime[slots[k]] + kItemBonusMs : 0;
        w.field("endTime", static_cast<int>(end));
        w.endObject();
    }
    w.endObject();
}
