#include "screens/PlaceholderScene.h"

#include "ui/LayerTags.h"

#include "zge/Director.h"
#include "zge/Label.h"
#include "zge/Node.h"
#include "zge/Scene.h"

#include <string>

zge::Scene* createPlaceholderScene(const char* className, const char* screen)
{
    zge::Scene* scene = zge::Scene::create();
    if (!scene)
        return nullptr;
    scene->setName(className);
    zge::Node* marker = zge::Node::create();
    marker->setName(std::string("placeholder ") + className + ": " + screen);
    scene->addChild(marker, 0, kSceneLayerTag);  // where the screen layer would be
    // Say it on screen too, so a player who lands here knows this screen is still to come.
    const zge::Size win = zge::Director::getInstance()->getWinSize();
    std::string text = std::string(screen) + "\n(not built yet)\n\nStart a level directly: zombie --start-level N";
    zge::Label* label = zge::Label::create(text, "reisereise.ttf", 28, zge::Size(win.width - 80, 0),
                                           zge::TextHAlignment::Center);
    label->setPosition(zge::Vec2(win.width / 2, win.height / 2));
    marker->addChild(label);
    return scene;
}
