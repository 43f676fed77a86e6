#ifndef ZOMBIE_ABOUTLAYER_H
#define ZOMBIE_ABOUTLAYER_H

// The about panel over the main menu: a dimmed window, the panel of "UIStudio/about.json" with the
// text, and a close button that takes the panel away.

#include "zge/Layer.h"
#include "zge/UIWidgets.h"

#include <string>

class AboutLayer : public zge::Layer {
public:
    static AboutLayer* create(const std::string& text);
    const char* kindName() const override { return "AboutLayer"; }

    void aboutCloseButtonCallback(zge::Ref* sender, zge::UITouchEventType type);
    zge::UIWidget* getRootWidget() const { return m_root; }

private:
    bool initAbout(const std::string& text);

    zge::LayerColor* m_background = nullptr; // children of this layer
    zge::UITouchGroup* m_group = nullptr;
    zge::UIWidget* m_root = nullptr;
};

#endif
