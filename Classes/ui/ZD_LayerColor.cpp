/*
 * Builds a colour layer of the window's size and sets up its touch claim each time it enters the
 * stage.
 */
#include "ui/ZD_LayerColor.h"

#include "zge/Director.h"

ZD_LayerColor* ZD_LayerColor::create(const zge::Color4B& color)
{
    auto* layer = new ZD_LayerColor();
    const zge::Size win = zge::Director::getInstance()->getWinSize();
    if (layer->initWithColor(color, win.width, win.height)) {
        layer->autorelease();
        return layer;
    }
    // Drops the reference from new, so a failed init leaves the caller nothing to free.
    layer->release();
    return nullptr;
}

void ZD_LayerColor::onEnter()
{
    setTouchMode(TouchMode::OneByOne);
    setTouchEnabled(true);
    zge::LayerColor::onEnter();
}

void ZD_LayerColor::registerWithTouchDispatcher()
{
    zge::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, -128, true);
}

bool ZD_LayerColor::onTouchBegan(zge::Touch*, zge::TouchEvent*) { return true; }
