/*
 * Supplies the settlement overlay as a new SettleMentLayer; the scene is unused.
 */
#include "battle/SettlementOverlays.h"

#include "battle/SettleMentLayer.h"

zge::Node* SettlementOverlays::makeSettlementLayer(GameScene*) { return SettleMentLayer::create(); }
