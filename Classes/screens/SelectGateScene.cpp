#include "screens/SelectGateScene.h"

#include "screens/PlaceholderScene.h"

zge::Scene* SelectGateScene::scene() { return createPlaceholderScene("SelectGateScene", "level-select map"); }

// Registered with the scene; nothing calls them.
void SelectGateScene::selectScene_dialog_callback(uint8_t) {}
void SelectGateScene::selectScene_progress_callback(uint8_t) {}
