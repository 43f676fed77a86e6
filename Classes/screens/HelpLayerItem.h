#ifndef ZOMBIE_HELPLAYERITEM_H
#define ZOMBIE_HELPLAYERITEM_H

// One help page: its board, the guide's figure, a pointer and the page's text.

#include "zge/Label.h"
#include "zge/Layer.h"
#include "zge/Sprite.h"

#include <string>

class HelpLayerItem : public zge::Layer {
public:
    static HelpLayerItem* create(int index, int count, const std::string& text);
    const char* kindName() const override { return "HelpLayerItem"; }
    zge::Label* getTextLabel() const { return m_text; }

private:
    bool initItem(int index, int count, const std::string& text);

    zge::Size m_win;
    zge::Label* m_text = nullptr; // children of this page
    zge::Sprite* m_pictures[3] = {};
};

#endif
