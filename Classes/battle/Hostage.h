#ifndef ZOMBIE_HOSTAGE_H
#define ZOMBIE_HOSTAGE_H

// Hostage: the captive of a rescue level, placed some way off behind a road barrier. The hero frees
// her by walking into her; she comes back further on until the level's count has been rescued. The
// node stands where she stands; figure and shadow are its children.

#include "data/EnemyData.h"
#include "present/BoneSprite.h"

#include "zge/Node.h"
#include "zge/Sprite.h"

#include <functional>

class GameMap;

/// Where a hostage placed `f` px off on `side` (1 right, -1 left) stands, and her barrier.
struct HostagePlace {
    float x = 0;
    float barrierX = 0;
    float barrierFacing = 1;
};
HostagePlace hostagePlace(float f, int side);

class Hostage : public zge::Node {
public:
    static Hostage* create(GameMap* map, const _ENEMY_ATTR& record, int count, float width, float height,
                           float minDistance, float maxDistance, float y);
    const char* kindName() const override { return "Hostage"; }
    void dumpFields(zge::DumpWriter& w) const override;

    BoneSprite* getHostageSprite() const { return m_sprite; }
    int getHostageSpritePosX() const { return static_cast<int>(getPositionX()); }
    float getHostageSpritePosY() const { return getPositionY(); }
    float getHostageSpriteContentWidth();
    float getHostageSpriteContentHeight();
    void setHostageSpritePosX(float x) { setPositionX(x); }
    int getHostageRecueNum() const { return m_toRescue; }
    int getTotal() const { return m_total; }
    /// The hero has reached her: she calls for help and one fewer remains.
    void setHostageRecueSuccessfulAction(float facing, int step);

    /// Told of each rescue as it is reached (the count so far) and once all are rescued.
    void setReporter(std::function<void(int rescued, bool all)> report) { m_report = std::move(report); }

    virtual bool getrecueHostageSucessValue() const { return m_rescued; }
    virtual void setrecueHostageSucessValue(bool on) { m_rescued = on; }
    virtual bool getrecueAllHostageSucessValue() const { return m_allRescued; }
    virtual void setrecueAllHostageSucessValue(bool on) { m_allRescued = on; }

private:
    bool initHostage(GameMap* map, const _ENEMY_ATTR& record, int count, float width, float height, float minDistance,
                     float maxDistance, float y);
    void place();
    void setRoadBarrier(float x, float facing);
    void hostage_act(float dt);

    GameMap* m_map = nullptr;
    zge::Sprite* m_shadow = nullptr;
    float m_min = 0, m_max = 0;
    _ENEMY_ATTR m_record{};
    int m_toRescue = 0;
    int m_total = 0;
    bool m_rescued = false;
    bool m_allRescued = false;
    BoneSprite* m_sprite = nullptr;
    std::function<void(int, bool)> m_report;
};

#endif
