#include "LoginScene.h"

#include "CoverEntryData.h"
#include "PlaceholderScene.h"

#include "zge/Scene.h"

zge::Scene* LoginScene::scene()
{
    zge::Scene* scene = createPlaceholderScene("LoginScene", "cover and main menu");
    if (scene)
        scene->addChild(createCoverEntryDataNode());  // the cover's data steps on entering the stage
    return scene;
}

// Registered with the scene; nothing calls them.
void LoginScene::LoginScene_dialog_callback(uint8_t) {}
void LoginScene::LoginScene_progress_callback(uint8_t) {}
