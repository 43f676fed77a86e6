#ifndef ZOMBIE_TASKSYSTEM_H
#define ZOMBIE_TASKSYSTEM_H

// TaskSystem: the level's task as a battle plays it. The task display (icon and label on the HUD),
// the victory checks of every task type, the task clock across pauses, the bookkeeping of each kill,
// and the hero's kill combo with its display.

#include "battle/BattleSystems.h"

#include "zge/Label.h"
#include "zge/Sprite.h"

#include <cstdint>
#include <string>

class TaskSystem : public BattleTasks {
public:
    // BattleTasks
    void display(GameScene* scene) override;
    bool levelWon(GameMap* map) override;
    bool enemyCheck(GameScene* scene, Person* enemy) override;
    bool pickupWins(GameScene* scene, int itemType) override;
    void enemyKilled(GameScene* scene, Person* enemy, bool combo) override;
    void pauseClock(GameMap* map) override;
    void resumeClock(GameMap* map) override;
    void levelOver(GameScene* scene) override;
    void writeState(zge::DumpWriter& w) const override;

    // ---- the display ----------------------------------------------------------------------------
    void drawDiffrentRuleUI(GameScene* scene, int type);
    void updateDiffrentRuleUI(GameScene* scene, int type);
    /// The label as shown for `type` with the level's current counters.
    std::string taskLabel(GameScene* scene, int type) const { return labelText(scene, labelFigures(scene, type)); }
    /// The distance label's first number: the run (or walk) toward a target of `target`.
    static int walkedDistance(float distanceCounter, int target);

    // ---- victory checks, in the order the scene runs them --------------------------------------
    bool handleConfigureTaskLimitTime(GameMap* map, int type);
    bool handleConfigureTaskWaveRule(GameMap* map, int type);
    bool handleDistanceTaskType(GameMap* map, int type);
    bool handleExplosionTaskType(GameMap* map, int type);
    bool handleRecueHostageTaskType(GameMap* map, int type);
    bool handleConfigureTaskType(int type, Person* enemy);
    bool handleConfigureTaskPropDaoju(int type, int itemType);

    // ---- statistics and combo -------------------------------------------------------------------
    /// A kill that gives combo: the combo itself, the level's largest and its display. The combat
    /// code has counted it into the hero's combo already when it reports the kill.
    void addCombo(GameScene* scene, bool counted = false);
    void cleanCombo();
    static void analogyAnyTypeDeadEnemyNum();
    static void statisticSpecialTypeEnemyNum(int kind);
    void playerComboRun(GameScene* scene, int n);
    void playerComboTimer(GameScene* scene);
    void playerComboRemove();
    bool comboShown() const { return m_comboShown; }

    /// Hostage levels: how many of the hostages have been rescued, and whether the last one has
    /// (the hostage reports both as it is reached).
    int hostagesRescued = 0;
    bool allHostagesRescued = false;

private:
    // The numbers a label shows: the text is built again only when one of them changes.
    struct LabelFigures {
        int type = -1;
        long long a = 0, b = 0, c = 0;
        bool operator==(const LabelFigures& o) const { return type == o.type && a == o.a && b == o.b && c == o.c; }
        bool operator!=(const LabelFigures& o) const { return !(*this == o); }
    };
    LabelFigures labelFigures(GameScene* scene, int type) const;
    std::string labelText(GameScene* scene, const LabelFigures& f) const;

    bool m_drawn = false;
    int m_type = -1;
    int m_startTotal = 0; // kill tasks: the count at the start
    zge::Sprite* m_icon = nullptr;
    zge::Label* m_label = nullptr;
    BoneSprite* m_arrow = nullptr;
    std::string m_labelText;
    LabelFigures m_labelFigures; // type -1: not built from figures yet
    bool m_clockPaused = false; // the survival clock's running time is counted once per pause
    bool m_won = false;
    // combo display
    bool m_comboShown = false;
    int32_t m_comboShownAt = 0, m_comboTick = 0;
    zge::Node* m_comboLayer = nullptr;
    zge::Sprite* m_comboDigits[10] = {};
    zge::Sprite* m_comboWord = nullptr;
};

#endif
