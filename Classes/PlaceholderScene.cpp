/*
 * Builds an otherwise empty scene named after the class, with one child whose name tells class and
 * screen, as in "placeholder GameScene: battle".
 */
#include "PlaceholderScene.h"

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
    scene->addChild(marker, 0, 111);
    return scene;
}
