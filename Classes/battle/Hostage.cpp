/*
 * Runs a captive through repeated rescues. Each round place() picks a random distance and side and
 * puts up a barrier; setHostageRecueSuccessfulAction counts the rescue and starts the help
 * animation; hostage_act waits for its last frame and then either places her again or ends the
 * series. m_rescued is true from the rescue until she is placed anew, so it marks the time in
 * which she is not to be rescued again.
 */
#include "battle/Hostage.h"

#include "battle/GameMap.h"
#include "ZombileTools/RandomTools.h"

#include "zge/DumpWriter.h"

namespace {
const char* const kActKey = "Hostage::hostage_act";
}

// The barrier stands 200 px from her towards the origin: for f = 900 she is at 900 with the
// barrier at 700, or on the left at -900 and -700.
HostagePlace hostagePlace(float f, int side)
{
    HostagePlace p;
    if (side < 0) {
        p.x = -f;
        p.barrierX = 200.f - f;
        p.barrierFacing = -1;
    } else {
        p.x = f;
        p.barrierX = f - 200.f;
        p.barrierFacing = 1;
    }
    return p;
}

Hostage* Hostage::create(GameMap* map, const _ENEMY_ATTR& record, int count, float width, float height,
                         float minDistance, float maxDistance, float y)
{
    auto* h = new Hostage();
    if (!h->initHostage(map, record, count, width, height, minDistance, maxDistance, y)) {
        h->release();
        return nullptr;
    }
    h->autorelease();
    return h;
}

bool Hostage::initHostage(GameMap* map, const _ENEMY_ATTR& record, int count, float width, float height,
                          float minDistance, float maxDistance, float y)
{
    if (!zge::Node::init())
        return false;
    m_map = map;
    m_record = record;
    m_toRescue = count;
    m_total = count;
    // Sorted here, so the caller may give the two distances in either order.
    m_min = std::min(minDistance, maxDistance);
    m_max = std::max(minDistance, maxDistance);
    m_sprite = BoneSprite::CreateSpriteSpine("spineAnimate/girl.json", "spineAnimate/girl.atlas", width, height);
    if (!m_sprite)
        return false;
    m_sprite->SetDelay(1000);
    addChild(m_sprite, 10);
    m_shadow = zge::Sprite::createWithSpriteFrameName("shadow01.png");
    if (m_shadow)
        addChild(m_shadow, 10);
    setPositionY(y);
    place();
    return true;
}

// Runs at creation and again after each rescue but the last, and each run asks for a new barrier;
// the earlier ones are not removed here.
void Hostage::place()
{
    const float f = RandomFloat(m_min, m_max);
    const HostagePlace p = hostagePlace(f, RandomInt(0, 2) == 0 ? -1 : 1);
    setPositionX(p.x);
    m_sprite->SetAction("standby", false, false);
    setRoadBarrier(p.barrierX, p.barrierFacing);
}

void Hostage::setRoadBarrier(float x, float facing)
{
    if (!m_map)
        return;
    MapEnemyRequest r;
    r.zombieId = 1000;
    r.speed = m_record.enemySpeed;
    r.attackScope = m_record.enemyAttackScope;
    r.life = m_record.enemyLifeMax;
    r.attack = m_record.enemyAttackValue;
    r.defence = m_record.enemyDefenceValue;
    r.aiType = m_record.enemyAIType;
    r.skill = m_record.enemySpecialSkillID;
    r.action = "1st_stand";
    // Only x follows the placement; the barrier's height is fixed and does not depend on her own
    // y.
    r.position = zge::Vec2(x, 155);
    r.facing = facing;
    r.dropTableId = m_record.enemyDropBaoXiangId;
    r.attackFrame = m_record.enemyAttackCollosionFrame;
    r.barrier = true;
    Person* barrier = m_map->systems().enemies->makeMapEnemy(m_map, r);
    if (!barrier)
        return;
    // The barrier is both a child of the map, to be drawn, and an entry in enemyArray, so it
    // counts among the enemies.
    m_map->addChild(barrier, 10);
    m_map->enemyArray.pushBack(barrier);
}

float Hostage::getHostageSpriteContentWidth() { return m_sprite->bone_getContentSize().width; }
float Hostage::getHostageSpriteContentHeight() { return m_sprite->bone_getContentSize().height; }

void Hostage::setHostageRecueSuccessfulAction(float, int)
{
    m_rescued = true;
    m_sprite->SetAction("help", false, false);
    if (m_toRescue > 0)
        --m_toRescue;
    // With a total of 3 the reports are 1, 2 and 3, all with false; a further 3 with true follows
    // when the last help animation has ended.
    if (m_report)
        m_report(m_total - m_toRescue, false);
    schedule([this](float dt) { hostage_act(dt); }, kActKey);
}

void Hostage::hostage_act(float)
{
    // Frames count from 0, so the last one is the total less one.
    if (m_sprite->GetSequenceIndex() < m_sprite->getzongzhen() - 1)
        return;
    unschedule(kActKey);
    if (m_toRescue <= 0) {
        // She is hidden but stays in the scene, and m_rescued is left true.
        m_allRescued = true;
        setVisible(false);
        if (m_report)
            m_report(m_total - m_toRescue, true);
        return;
    }
    place();
    m_rescued = false;
}

void Hostage::dumpFields(zge::DumpWriter& w) const
{
    zge::Node::dumpFields(w);
    w.field("toRescue", m_toRescue);
    w.field("rescued", m_rescued);
}
