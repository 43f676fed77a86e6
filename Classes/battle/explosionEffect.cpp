/*
 * Plays a one-shot blast figure with its sound, then removes both the figure and itself. The
 * figure becomes a child of the holder, while create leaves adding this layer to a parent to the
 * caller.
 */
#include "battle/explosionEffect.h"

#include "present/BoneSprite.h"
#include "present/MusicInterface.h"

namespace {
const char* const kEndTimer = "explosionEffect_end";
}

explosionEffect* explosionEffect::create(zge::Node* holder, const char* skeletonFile, const char* atlasFile,
                                         const char* action, float x, float y, int tag, int zOrder)
{
    auto* e = new explosionEffect();
    if (e->initEffect(holder, skeletonFile, atlasFile, action, x, y, tag, zOrder)) {
        e->autorelease();
        return e;
    }
    e->release();
    return nullptr;
}

bool explosionEffect::initEffect(zge::Node* holder, const char* skeletonFile, const char* atlasFile, const char* action,
                                 float x, float y, int tag, int zOrder)
{
    if (!zge::Layer::init() || !holder)
        return false;
    m_sprite = BoneSprite::CreateSpriteSpine(skeletonFile, atlasFile, 0, 0);
    if (!m_sprite)
        return false;
    m_holder = holder;
    m_sprite->setPosition(x, y);
    m_sprite->SetAction(action, false, false);
    m_sprite->SetDelay(1000);
    holder->addChild(m_sprite, zOrder, tag);
    MusicInterface::MusicInterfaceGetInstance()->play_weapon_attack_effect("AndroidSound/weapon_rpg.OGG");
    schedule([this](float dt) { endCheck(dt); }, kEndTimer);
    return true;
}

void explosionEffect::endCheck(float)
{
    if (m_sprite->GetSequenceIndex() < m_sprite->getzongzhen() - 1)
        return;
    unschedule(kEndTimer);
    // Leaving the parent may drop the last reference to this layer while the method still runs, so
    // a local one keeps it alive until the return.
    zge::RefPtr<explosionEffect> keep(this);
    // The figure hangs on the holder, so removing only the layer would leave it behind.
    m_sprite->removeFromParentAndCleanup(true);
    removeFromParentAndCleanup(true);
}
