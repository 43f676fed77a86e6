#include "screens/ArchieveMent.h"

#include "screens/PlaceholderScene.h"

zge::Scene* ArchieveMent::scene() { return createPlaceholderScene("ArchieveMent", "achievements"); }

// Registered with the scene; nothing calls them.
void ArchieveMent::ArchieveScene_dialog_callback(uint8_t) {}
void ArchieveMent::ArchieveScene_progress_callback(uint8_t) {}
