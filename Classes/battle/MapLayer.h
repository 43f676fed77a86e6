#ifndef ZOMBIE_MAPLAYER_H
#define ZOMBIE_MAPLAYER_H

#include "zge/Layer.h"

#include <string>

/// One horizontal strip of scenery: `count` pictures of one frame, `step` apart from `x0`, centred on
/// the strip's bottom edge (y = 0).
class MapLayer : public zge::Layer {
public:
    static MapLayer* create(const std::string& frameName, int count, float step, float width, float height, float x0);
    const char* kindName() const override { return "MapLayer"; }
    const std::string& frameName() const { return m_frame; }

private:
    bool initStrip(const std::string& frameName, int count, float step, float width, float height, float x0);
    std::string m_frame;
};

#endif
