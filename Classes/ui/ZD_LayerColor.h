#ifndef ZOMBIE_ZD_LAYERCOLOR_H
#define ZOMBIE_ZD_LAYERCOLOR_H

// ZD_LayerColor: the dim layer under every pop-up. While on stage it claims every touch that begins,
// at priority -128 and swallowing, so nothing below it can be touched; controls of the pop-up above it
// are registered later at the same priority and are asked first.

#include "zge/Layer.h"

class ZD_LayerColor : public zge::LayerColor {
public:
    /// A new autoreleased window-sized layer of that colour (the game dims with (20, 20, 20, 210)).
    static ZD_LayerColor* create(const zge::Color4B& color);

    const char* kindName() const override { return "ZD_LayerColor"; }
    void onEnter() override;
    void registerWithTouchDispatcher() override;
    bool onTouchBegan(zge::Touch* touch, zge::TouchEvent* event) override;
};

/// The colour of every dim layer of the game.
constexpr zge::Color4B kDimLayerColor{20, 20, 20, 210};

#endif
