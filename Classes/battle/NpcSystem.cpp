/*
 * Puts the level's companion on the map when a level starts and hands it to callers that need its
 * figure, its collision or its state. levelStart keeps the map and, by task type, builds an NPC or
 * a hostage. The object then sits in the map's npc or hostage slot, where the other methods find
 * it again through npcOf and hostageOf. Those give null for an empty slot or another type, so the
 * callers do nothing on levels without a companion.
 */
#include "battle/NpcSystem.h"

#include "battle/GameMap.h"
#include "battle/GameScene.h"
#include "battle/Hostage.h"
#include "battle/NPC.h"
#include "battle/PLAYER.h"
#include "battle/TaskSystem.h"
#include "data/EnemyData.h"
#include "data/TollGateData.h"
#include "ZombileTools/GameIds.h"

#include "zge/DumpWriter.h"

namespace {
constexpr float kNpcGroundY = 320.f - 125.f;
}

NPC* NpcSystem::npcOf(GameMap* map) { return map ? dynamic_cast<NPC*>(map->npc) : nullptr; }
Hostage* NpcSystem::hostageOf(GameMap* map) { return map ? dynamic_cast<Hostage*>(map->hostage) : nullptr; }

void NpcSystem::levelStart(GameMap* map)
{
    // Stored for every task type, because listAnimatedSprites and writeState get no map argument
    // and read this one.
    m_map = map;
    const int task = gateGeneralData.taskType;
    if (task == TASK_PROTECT_NPC || task == TASK_ESCORT_NPC || task == TASK_DEMOLITION)
        initNpcData(map);
    if (task == TASK_RESCUE_HOSTAGES)
        initHostageData(map);
}

void NpcSystem::initNpcData(GameMap* map)
{
    if (map->npc && map->npc->getParent())
        map->npc->removeFromParent();
    // Cleared before the new one is made, so a failed create leaves an empty slot and not a
    // pointer to the removed character.
    map->npc = nullptr;
    const float S = mqd_player ? mqd_player->startPosX : 0.f;
    const int task = gateGeneralData.taskType;
    float x = S + 10.f;
    float facing = 1.f;
    const char* action = "move";
    if (task == TASK_ESCORT_NPC) {
        // The sign of taskParameter0 picks the side: with startPosX 200, a negative value gives x
        // 190 facing -1, zero gives x 0, and a positive one keeps x 210 facing 1.
        if (gateGeneralData.taskParameter0 < 0) {
            x = S - 10.f;
            facing = -1.f;
        } else if (gateGeneralData.taskParameter0 == 0) {
            x = 0;
            facing = 0;
        }
    } else if (task == TASK_PROTECT_NPC) {
        action = "standby";
    }
    const float life = mqd_player ? static_cast<float>(mqd_player->playerMaxLife) : 1.f;
    NPC* npc = NPC::create(map, gateGeneralData.npcID, task, gateGeneralData.taskParameter0, action, x, kNpcGroundY, 60,
                           200, facing == 0 ? 1.f : facing, life);
    if (!npc)
        return;
    map->addChild(npc, 100);
    map->npc = npc;
}

void NpcSystem::initHostageData(GameMap* map)
{
    if (map->hostage && map->hostage->getParent())
        map->hostage->removeFromParent();
    map->hostage = nullptr;
    // Must run before Hostage::create, which takes the enemyBatterierAttr filled here.
    readBatterierOrSchemeZombieData(&enemyBatterierAttr, "obstacleAttr");
    Hostage* h = Hostage::create(map, enemyBatterierAttr, gateGeneralData.taskParameter0, 80, 120,
                                 static_cast<float>(gateGeneralData.taskParameter1),
                                 static_cast<float>(gateGeneralData.taskParameter2), kNpcGroundY);
    if (!h)
        return;
    // The task system is looked up at each report, so it may be absent or replaced in between. The
    // map is held as a raw pointer and has to outlive the reports.
    h->setReporter([map](int rescued, bool all) {
        auto* task = map->systems().tasks ? dynamic_cast<TaskSystem*>(map->systems().tasks.get()) : nullptr;
        if (!task)
            return;
        task->hostagesRescued = rescued;
        task->allHostagesRescued = all;
    });
    map->addChild(h, 10);
    map->hostage = h;
}

BoneSprite* NpcSystem::figure(GameMap* map)
{
    NPC* npc = npcOf(map);
    return npc ? npc->getNpcSprite() : nullptr;
}

void NpcSystem::listAnimatedSprites(std::vector<BoneSprite*>& out)
{
    if (NPC* npc = npcOf(m_map))
        out.push_back(npc->getNpcSprite());
    if (Hostage* h = hostageOf(m_map))
        out.push_back(h->getHostageSprite());
}

// The fixed 1/60 cancels the factor 60 in the step: playerSpeed 3 and speedBonus 1 move the
// hostage 4 per call.
void NpcSystem::hostageCheck(GameScene* scene) { handleWithHostageCollison(scene, 1.f / 60.f); }

void NpcSystem::handleWithHostageCollison(GameScene* s, float dt)
{
    if (gateGeneralData.taskType != TASK_RESCUE_HOSTAGES || !s || !mqd_player)
        return;
    Hostage* h = hostageOf(s->gameMap);
    // hostageOf gives null for a null gameMap, so passing this test also covers the gameMap reads
    // below.
    if (!h || h->getrecueAllHostageSucessValue())
        return;
    const float step = mqd_player->playerSpeed * 60.f * dt + s->gameMap->speedBonus;
    // Tested before moveLock, so a rescue still works while scrolling is locked. The step is cut
    // to a whole number here, 4.7 becoming 4.
    if (!h->getrecueHostageSucessValue() && mqd_player->isCollisonWithHostage(h->getHostageSprite())) {
        h->setHostageRecueSuccessfulAction(mqd_player->getDirect(), static_cast<int>(step));
        return;
    }
    if (s->moveLock)
        return;
    // The hostage shifts against the key, as the ground does under the hero; with both keys down,
    // left wins.
    if (s->leftKeyDown)
        h->setHostageSpritePosX(h->getPositionX() + step);
    else if (s->rightKeyDown)
        h->setHostageSpritePosX(h->getPositionX() - step);
}

void NpcSystem::writeState(zge::DumpWriter& w) const
{
    if (NPC* npc = npcOf(m_map)) {
        w.key("npc");
        w.beginObject();
        w.field("kind", npc->getKind());
        w.field("x", static_cast<double>(npc->npc_getPositionX()));
        w.field("life", mqd_player ? mqd_player->playerMaxLife : 0);
        w.field("maxLife", static_cast<double>(npc->getMaxLife()));
        w.field("barPercent", static_cast<double>(npc->lifePercent()));
        w.field("waiting", npc->isWaiting());
        w.field("settingBomb", npc->getNpcIsSettingBombState());
        w.field("pointIndex", npc->getPointIndex());
        w.field("charges", m_map->explosionCounter);
        w.endObject();
    }
    if (Hostage* h = hostageOf(m_map)) {
        w.key("hostage");
        w.beginObject();
        w.field("x", h->getHostageSpritePosX());
        // getHostageRecueNum counts those still to be freed: a total of 5 with 2 left writes 3.
        w.field("rescued", h->getTotal() - h->getHostageRecueNum());
        w.field("total", h->getTotal());
        w.field("allRescued", h->getrecueAllHostageSucessValue());
        w.endObject();
    }
}
