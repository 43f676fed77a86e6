#include "screens/zombieChoose.h"

#include "present/BoneSprite.h"

namespace {
// The appear action is over enough for the stand-by loop from this frame on.
constexpr int kStandbyFrame = 13;
} // namespace

zombieChoose* zombieChoose::create(zge::Node* parent, const char* skeletonFile, const char* atlasFile,
                                   const char* action, float x, float y, int tag, int z)
{
    auto* choose = new zombieChoose();
    if (!choose->init() || !choose->initChoose(parent, skeletonFile, atlasFile, action, x, y, tag, z)) {
        choose->release();
        return nullptr;
    }
    choose->autorelease();
    return choose;
}

bool zombieChoose::initChoose(zge::Node* parent, const char* skeletonFile, const char* atlasFile, const char* action,
                              float x, float y, int tag, int z)
{
    if (!parent)
        return false;
    m_parent = parent;
    setContentSize(zge::Size());
    parent->addChild(this, z);
    m_figure = BoneSprite::CreateSpriteSpine(skeletonFile, atlasFile, 0, 0);
    if (!m_figure)
        return true; // the choice's button still works without its figure
    m_figure->setPosition(x, y);
    m_figure->SetAction(action, false, false);
    m_figure->SetDelay(1000);
    parent->addChild(m_figure, z, tag);
    schedule(ZGE_SELECTOR(zombieChoose::moveTionAct));
    return true;
}

void zombieChoose::moveTionAct(float)
{
    if (!m_figure || m_figure->GetSequenceIndex() <= kStandbyFrame)
        return;
    unschedule(ZGE_SELECTOR_KEY(zombieChoose::moveTionAct));
    m_figure->SetAction("standby", false, false);
}

void zombieChoose::setZombieChooseAction(const char* name)
{
    // A choice taken during the appear action must not be turned into the stand-by a moment later:
    // its "break" is what the screen waits for before it moves on.
    unschedule(ZGE_SELECTOR_KEY(zombieChoose::moveTionAct));
    if (m_figure)
        m_figure->SetAction(name, false, false);
}

void zombieChoose::removeAllElement()
{
    if (m_figure && m_figure->getParent())
        m_figure->removeFromParent();
    m_figure = nullptr;
}
