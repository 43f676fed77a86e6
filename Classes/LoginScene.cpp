#include "LoginScene.h"

#include "PlaceholderScene.h"

zge::Scene* LoginScene::scene() { return createPlaceholderScene("LoginScene", "cover and main menu"); }

// Registered with the scene; nothing calls them.
void LoginScene::LoginScene_dialog_callback(uint8_t) {}
void LoginScene::LoginScene_progress_callback(uint8_t) {}
