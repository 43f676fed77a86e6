/*
 * Sets everything going in init(): the flash, the sound and the layer's own removal. A caller
 * therefore only adds the layer and places the flash, and keeps no pointer past kShowSeconds.
 */
#include "screens/LevelUpAnimate.h"

#include "present/BoneSprite.h"
#include "present/MusicInterface.h"

#include "zge/Log.h"

LevelUpAnimate* LevelUpAnimate::create()
{
    auto* layer = new LevelUpAnimate();
    if (!layer->init()) {
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool LevelUpAnimate::init()
{
    if (!zge::Layer::init())
        return false;
    setName("level_up_flash");
    m_flash = BoneSprite::CreateSpriteSpine("uiSpine/lvup.json", "uiSpine/lvup.atlas", 0, 0);
    if (m_flash) {
        m_flash->SetAction("lvup", true, false);
        m_flash->SetDelay(1000);
        addChild(m_flash, 51);
    } else {
        zge::logError("level-up flash: uiSpine/lvup could not be read, the flash is skipped");
    }
    MusicInterface::MusicInterfaceGetInstance()->play_weapon_attack_effect("AndroidSound/upgrade.OGG");
    // Scheduled even when the skeleton failed to load, so a layer with nothing to draw still plays
    // its sound and then goes.
    scheduleOnce(ZGE_SELECTOR(LevelUpAnimate::removeFlash), kShowSeconds);
    return true;
}

void LevelUpAnimate::setFlashPosition(float x, float y)
{
    if (m_flash)
        m_flash->setPosition(x, y);
}

void LevelUpAnimate::removeFlash(float) { removeFromParent(); }
