#include "screens/LoginScene.h"

#include "present/BoneSprite.h"
#include "saves/CoverEntryData.h"
#include "screens/PlaceholderScene.h"

#include "zge/Scene.h"

zge::Scene* LoginScene::scene()
{
    // Zombies and heroes are built from shared skeleton data later on; read it once per process.
    fillSkeletonCachesOnce();
    zge::Scene* scene = createPlaceholderScene("LoginScene", "cover and main menu");
    if (scene)
        scene->addChild(createCoverEntryDataNode());  // the cover's data steps on entering the stage
    return scene;
}

// Registered with the scene; nothing calls them.
void LoginScene::LoginScene_dialog_callback(uint8_t) {}
void LoginScene::LoginScene_progress_callback(uint8_t) {}
