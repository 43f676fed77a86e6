/*
 * Builds a scenery strip from copies of one sprite frame and fails only when the base layer does,
 * so a strip may hold fewer pictures than asked for.
 */
#include "battle/MapLayer.h"

#include "zge/Sprite.h"

MapLayer* MapLayer::create(const std::string& frameName, int count, float step, float width, float height, float x0)
{
    auto* layer = new MapLayer();
    if (!layer->initStrip(frameName, count, step, width, height, x0)) {
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool MapLayer::initStrip(const std::string& frameName, int count, float step, float width, float height, float x0)
{
    if (!Layer::init())
        return false;
    m_frame = frameName;
    setName(frameName);
    setContentSize(zge::Size(width, height));
    for (int i = 0; i < count; ++i) {
        // A missing frame leaves a gap in the scenery, not a crash (the sprite logs it).
        zge::Sprite* picture = zge::Sprite::createWithSpriteFrameName(frameName);
        if (!picture)
            continue;
        picture->setAnchorPoint(zge::Vec2(0.5f, 0.5f));
        // The loop index sets the place, so a skipped picture does not shift the rest: x0 100 and
        // step 200 give 100, 300, 500.
        picture->setPosition(x0 + static_cast<float>(i) * step, 0);
        addChild(picture, 0);
    }
    return true;
}
