#include "screens/HelpScene.h"

#include "screens/PlaceholderScene.h"

zge::Scene* HelpScene::scene() { return createPlaceholderScene("HelpScene", "help pages"); }

// Registered with the scene; nothing calls them.
void HelpScene::helpScene_dialog_callback(uint8_t) {}
void HelpScene::helpScene_progress_callback(uint8_t) {}
