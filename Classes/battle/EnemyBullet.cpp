/*
 * Builds a blast whose figure plays one attack animation and then marks itself ended. create hands
 * out an autoreleased node, a timer polls the animation, and the accessors read the figure's
 * position, since the node itself is not moved.
 */
#include "battle/EnemyBullet.h"

#include "present/BoneSprite.h"

#include "zge/Log.h"

namespace {
const char* const kEndTimer = "EnemyBullet_end";
}

EnemyBullet* EnemyBullet::create(int kind, const zge::Vec2& position, float facing, int hurtValue)
{
    auto* b = new EnemyBullet();
    if (b->initBullet(kind, position, facing, hurtValue)) {
        b->autorelease();
        return b;
    }
    // A failed init drops the only reference, which frees the half-built node.
    b->release();
    return nullptr;
}

bool EnemyBullet::initBullet(int kind, const zge::Vec2& position, float facing, int hurtValue)
{
    if (!zge::Node::init())
        return false;
    if (kind != 6) {
        zge::logError("enemy bullet: kind %d does not exist", kind);
        return false;
    }
    m_hurt = hurtValue;
    m_sprite = BoneSprite::CreateSpriteSpine("spineAnimate/dr_zombie_skill.json", "spineAnimate/dr_zombie_skill.atlas",
                                             260, 200);
    if (!m_sprite) {
        zge::logError("enemy bullet: no figure for the doctor's blast");
        return false;
    }
    m_sprite->SetAction("1st_attack", false, false);
    m_sprite->SetDelay(1000);
    m_sprite->setPosition(position.x, position.y + 30);
    // Exact compare: another facing leaves the figure unmirrored and the direction at 1.
    if (facing == -1.f || facing == 1.f) {
        m_sprite->setScaleX(facing);
        m_direct = static_cast<int>(facing);
    }
    addChild(m_sprite);
    schedule([this](float dt) { endCheck(dt); }, kEndTimer);
    return true;
}

void EnemyBullet::endCheck(float)
{
    // The last frame is the count less one: with 30 frames the blast ends at index 29.
    if (m_sprite->GetSequenceIndex() < m_sprite->getzongzhen() - 1)
        return;
    // Stops the poll, so the end is marked once; removal is left to the owner.
    unschedule(kEndTimer);
    m_sprite->setVisible(false);
    m_lifeEnd = true;
}

void EnemyBullet::setEnemyBulletPosX(float dx)
{
    // Shifts by dx rather than setting the position.
    if (m_sprite)
        m_sprite->setPositionX(m_sprite->getPositionX() + dx);
}

float EnemyBullet::getEnemyBulletPosX() const { return m_sprite ? m_sprite->getPositionX() : 0.f; }
float EnemyBullet::getEnemyBulletPosY() const { return m_sprite ? m_sprite->getPositionY() : 0.f; }
float EnemyBullet::getEnemyBulletContentWidth() const { return m_sprite ? m_sprite->bone_getContentSize().width : 0.f; }
float EnemyBullet::getEnemyBulletContentHeight() const
{
    return m_sprite ? m_sprite->bone_getContentSize().height : 0.f;
}
