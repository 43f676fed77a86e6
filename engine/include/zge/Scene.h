#ifndef ZGE_SCENE_H
#define ZGE_SCENE_H

#include "zge/Node.h"

namespace zge {

/// Root of a screen: window-sized, anchored at its centre but positioned by its origin.
class Scene : public Node {
public:
    static Scene* create();
    bool init() override;
    const char* kindName() const override { return "Scene"; }
};

} // namespace zge

#endif
