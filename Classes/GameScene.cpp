#include "GameScene.h"

#include "PlaceholderScene.h"

zge::Scene* GameScene::scene() { return createPlaceholderScene("GameScene", "battle"); }

// Registered with the scene; nothing calls them.
void GameScene::GameScene_dialog_callback(uint8_t) {}
void GameScene::GameScene_progress_callback(uint8_t) {}
