/*
 * Puts a wave in front of the hero, drives it along its facing and takes it off the battle when
 * its animation ends. Creation places the figure and schedules step, which moves it and watches
 * the animation's frame. The figure moves inside the node, so the getters read the sprite's
 * position and not the node's own.
 */
#include "battle/SwordLight.h"

#include "battle/GameMap.h"
#include "battle/GameScene.h"
#include "present/BoneSprite.h"

#include "zge/Director.h"
#include "zge/Log.h"

namespace {
const char* const kStepTimer = "SwordLight_step";
}

void removeHeroProjectile(zge::Node* projectile)
{
    // The lists may hold the last reference.
    zge::RefPtr<zge::Node> keep(projectile);
    if (gameScene && gameScene->gameMap) {
        gameScene->gameMap->bulletArray.eraseObject(projectile);
        gameScene->gameMap->bulletEndArray.eraseObject(projectile);
    }
    projectile->unscheduleAllCallbacks();
    projectile->removeFromParentAndCleanup(true);
}

SwordLight* SwordLight::create(const zge::Vec2& point, const std::string&, int facing)
{
    auto* s = new SwordLight();
    if (s->initLight(point, facing)) {
        s->autorelease();
        return s;
    }
    // A failed init drops the node here, so the caller gets null and owns nothing.
    s->release();
    return nullptr;
}

bool SwordLight::initLight(const zge::Vec2& point, int facing)
{
    if (!zge::Node::init())
        return false;
    m_sprite = BoneSprite::CreateSpriteExt("sword_skill.ExportJson", "sword_skill");
    if (!m_sprite) {
        zge::logError("sword light: no figure");
        return false;
    }
    m_point = point;
    m_facing = facing;
    m_sprite->SetAction("sword_skill", false, false);
    m_sprite->SetDelay(1000);
    m_sprite->setScaleX(static_cast<float>(facing));
    if (facing == 1 || facing == -1) {
        // Turns map x into screen x: a hero at 500 facing -1 with a map offset of 200 puts the
        // wave at 500 - 120 - 200 = 180.
        const float offset = gameScene && gameScene->gameMap ? gameScene->gameMap->getMapOffsetX() : 0.f;
        const float h = zge::Director::getInstance()->getWinSize().height;
        m_sprite->setPosition(point.x + 120.f * static_cast<float>(facing) - offset, h - point.y);
    }
    addChild(m_sprite, 0);
    schedule([this](float dt) { step(dt); }, kStepTimer);
    return true;
}

void SwordLight::step(float)
{
    setCurrentSwordLightPosX(30.f * static_cast<float>(m_facing));
    // Frames count from 0, so a figure of 12 frames ends at index 11.
    if (m_sprite->GetSequenceIndex() < m_sprite->getzongzhen() - 1)
        return;
    unschedule(kStepTimer);
    // This may free the wave as the call returns, so no member can be touched after it.
    removeHeroProjectile(this);
}

void SwordLight::setCurrentSwordLightPosX(float dx) { m_sprite->setPosition(m_sprite->getPositionX() + dx, m_point.y); }

int SwordLight::getSwordLightX() const { return static_cast<int>(m_sprite->getPositionX()); }
int SwordLight::getSwordLightY() const { return static_cast<int>(m_sprite->getPositionY()); }
int SwordLight::getSwordLightWidth() const { return static_cast<int>(m_sprite->bone_getContentSize().width); }
int SwordLight::getSwordLightHeight() const { return static_cast<int>(m_sprite->bone_getContentSize().height); }
