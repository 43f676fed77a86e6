#ifndef ZOMBIE_LAYERTAGS_H
#define ZOMBIE_LAYERTAGS_H

// Node tags that more than one screen or part looks for; each has one name, used everywhere.

/// A screen's ParentScene layer in its engine scene.
constexpr int kSceneLayerTag = 111;

// On the battle's pop-up layer.
constexpr int kPauseLayerTag = 80000;
constexpr int kSettlementLayerTag = 80001;
constexpr int kFailureLayerTag = 80002;

/// The beginner-guide overlay (BeginnerGuid), on the screen at z 2000. While it is up the battle is
/// not paused by the background, and Back keys leave it alone.
constexpr int kTutorialOverlayTag = 80003;
/// The about panel over the main menu.
constexpr int kAboutPanelTag = 80004;
/// The shop over the level-select map.
constexpr int kShopLayerTag = 80005;

// The level-select map's counters.
constexpr int kDiamondCounterTag = 994;
constexpr int kGoldCounterTag = 995;

#endif
