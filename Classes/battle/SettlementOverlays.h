#ifndef ZOMBIE_SETTLEMENTOVERLAYS_H
#define ZOMBIE_SETTLEMENTOVERLAYS_H

// The battle's overlays as far as they are built: the settlement after a victory and after the
// special mode's last death. Pause, revive and failure layers are the base's until they exist.

#include "battle/BattleSystems.h"

class SettlementOverlays : public BattleOverlays {
public:
    zge::Node* makeSettlementLayer(GameScene* scene) override;
};

#endif
