#ifndef ZOMBIE_NPCSYSTEM_H
#define ZOMBIE_NPCSYSTEM_H

// The characters a level puts beside the hero: the protected girl, the escort and the demolition
// soldier (NPC), and the hostage of a rescue level.

#include "battle/BattleSystems.h"

class Hostage;
class NPC;

class NpcSystem : public BattleNpcs {
public:
    void levelStart(GameMap* map) override;
    BoneSprite* figure(GameMap* map) override;
    void listAnimatedSprites(std::vector<BoneSprite*>& out) override;
    void hostageCheck(GameScene* scene) override;
    void writeState(zge::DumpWriter& w) const override;

    static NPC* npcOf(GameMap* map);
    static Hostage* hostageOf(GameMap* map);
    /// The hero's touch frees the hostage; otherwise she keeps her place on the scrolling map.
    static void handleWithHostageCollison(GameScene* scene, float dt);

private:
    void initNpcData(GameMap* map);
    void initHostageData(GameMap* map);
    GameMap* m_map = nullptr;
};

#endif
