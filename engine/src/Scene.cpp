/*
 * Makes scenes sized to the window at init.
 */
#include "zge/Scene.h"

#include "zge/Director.h"

namespace zge {

Scene* Scene::create() { return createNode<Scene>(); }

bool Scene::init()
{
    // Position sets the corner, while the centre anchor remains the pivot.
    ignoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

} // namespace zge
