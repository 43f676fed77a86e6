#include "screens/LoginScene.h"

#include "present/BoneSprite.h"
#include "saves/CoverEntryData.h"
#include "screens/PlaceholderScene.h"
#include "ui/SceneRegistry.h"

#include "zge/Layer.h"
#include "zge/Scene.h"

namespace {

// Until the cover is built, a tap anywhere on it opens the level-select map.
class CoverTapToMap : public zge::Layer {
public:
    static CoverTapToMap* create()
    {
        auto* layer = new CoverTapToMap();
        if (!layer->init()) {
            layer->release();
            return nullptr;
        }
        layer->autorelease();
        layer->setName("cover_tap_to_map");
        layer->setTouchMode(zge::Layer::TouchMode::OneByOne);
        layer->setTouchEnabled(true);
        return layer;
    }
    const char* kindName() const override { return "CoverTapToMap"; }
    bool onTouchBegan(zge::Touch*, zge::TouchEvent*) override { return true; }
    void onTouchEnded(zge::Touch*, zge::TouchEvent*) override { ui_change(MQD_UI_SELECT_GATE); }
};

} // namespace

zge::Scene* LoginScene::scene()
{
    // Zombies and heroes are built from shared skeleton data later on; read it once per process.
    fillSkeletonCachesOnce();
    zge::Scene* scene = createPlaceholderScene("LoginScene", "cover and main menu");
    if (scene) {
        scene->addChild(createCoverEntryDataNode()); // the cover's data steps on entering the stage
        if (CoverTapToMap* tap = CoverTapToMap::create())
            scene->addChild(tap);
    }
    return scene;
}

// Registered with the scene; nothing calls them.
void LoginScene::LoginScene_dialog_callback(uint8_t) {}
void LoginScene::LoginScene_progress_callback(uint8_t) {}
