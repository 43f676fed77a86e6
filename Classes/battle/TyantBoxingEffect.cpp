/*
 * Plays one skeleton animation at a map point and then has itself removed through
 * removeHeroProjectile. create returns the node autoreleased, and a scheduled check watches the
 * figure's frame index.
 */
#include "battle/TyantBoxingEffect.h"

#include "battle/GameMap.h"
#include "battle/GameScene.h"
#include "battle/SwordLight.h"
#include "present/BoneSprite.h"

#include "zge/Log.h"

namespace {
const char* const kEndTimer = "TyantBoxingEffect_end";
}

TyantBoxingEffect* TyantBoxingEffect::create(const zge::Vec2& point, const std::string& actionName, float facing)
{
    auto* e = new TyantBoxingEffect();
    if (e->initEffect(point, actionName, facing)) {
        e->autorelease();
        return e;
    }
    e->release();
    return nullptr;
}

bool TyantBoxingEffect::initEffect(const zge::Vec2& point, const std::string& actionName, float facing)
{
    if (!zge::Node::init())
        return false;
    m_sprite = playerTyantAttackEffectSkeleton
                   ? BoneSprite::createSpriteSpineFromSkeletonData(playerTyantAttackEffectSkeleton, 0, 0)
                   : BoneSprite::CreateSpriteSpine("spineAnimate/tyant_eff.json", "spineAnimate/tyant_eff.atlas", 0, 0);
    if (!m_sprite) {
        zge::logError("boxing wave: no figure");
        return false;
    }
    m_sprite->SetAction(actionName.c_str(), false, false);
    m_sprite->SetDelay(1000);
    // Facing doubles as the x scale, so only 1 and -1 are accepted; with another value the figure
    // keeps its default scale and position. Subtracting the map offset turns map x into screen x:
    // 900 with an offset of 600 gives 300.
    if (facing == 1.f || facing == -1.f) {
        const float offset = gameScene && gameScene->gameMap ? gameScene->gameMap->getMapOffsetX() : 0.f;
        m_sprite->setScaleX(facing);
        m_sprite->setPosition(point.x - offset, point.y);
    }
    addChild(m_sprite, 0);
    schedule([this](float dt) { endCheck(dt); }, kEndTimer);
    return true;
}

void TyantBoxingEffect::endCheck(float)
{
    // Frames count from 0, so a 20-frame action ends at index 19.
    if (m_sprite->GetSequenceIndex() < m_sprite->getzongzhen() - 1)
        return;
    unschedule(kEndTimer);
    removeHeroProjectile(this);
}
