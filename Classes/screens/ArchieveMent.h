#ifndef ZOMBIE_ARCHIEVEMENT_H
#define ZOMBIE_ARCHIEVEMENT_H

// The achievement list: the 21 achievements with their progress, and the collect button that pays a
// reached achievement's reward once for the life of the save.

#include "data/MetaGameData.h"
#include "ui/ParentScene.h"

#include "zge/Label.h"
#include "zge/TableView.h"

#include <cstdint>
#include <string>

namespace zge {
class DumpWriter;
class Scene;
} // namespace zge

constexpr int kArchieveBackTag = 999;
constexpr float kArchieveCellWidth = 576;
constexpr float kArchieveCellHeight = 185;

/// What one achievement's row shows.
struct ArchieveProgress {
    bool counted = false; // a type with a counter: progress, bar and button are drawn
    bool reached = false;
    bool collected = false;
    float ratio = 0; // the bar, 0..1
    int shown = 0;   // left of the "/"
    int goal = 0;    // right of the "/"
    std::string text() const { return std::to_string(shown) + "/" + std::to_string(goal); }
};

/// The levels passed in a row from level 0 (0..30).
int countPassedLevelsInRow();
/// The row of achievement `a` against the saved counters, its collected mark and the levels passed in
/// a row. A goal of 0 or less is reached when the counter meets it, and the bar never leaves [0, 1].
ArchieveProgress archieveProgress(const _ARCHIEVE_S& a, bool collected, int passedLevelCount);

/// The frame the achievement list and the help pages share: the background, the two bands, the title
/// board with `title` and the board under the back button.
void drawArchieveFrame(ParentScene* screen, const std::string& title);

class ArchieveMent;
/// The running achievement screen, or null.
extern ArchieveMent* archieveScene;

class ArchieveMent : public ParentScene, public zge::TableViewDataSource, public zge::TableViewDelegate {
public:
    static zge::Scene* scene();
    static ArchieveMent* create();
    ~ArchieveMent() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;
    const char* kindName() const override { return "ArchieveMent"; }

    bool onTouchBegan(zge::Touch* touch, zge::TouchEvent* event) override;
    void keyBackClicked() override;
    /// Desktop: Up and Down scroll the list by a row.
    void onKeyDown(const std::string& key) override;

    zge::Size cellSizeForTable(zge::TableView* table) override;
    zge::TableViewCell* tableCellAtIndex(zge::TableView* table, unsigned idx) override;
    unsigned numberOfCellsInTableView(zge::TableView* table) override;

    void menuCallback(zge::Ref* sender);
    void pullDownReward(int type, int amount);

    zge::TableView* getTableView() const { return m_table; }
    int getPassedLevelCount() const { return m_passedLevelCount; }
    /// The row of achievement i as the screen draws it now.
    ArchieveProgress progressOf(int i) const;
    void writeHarnessState(zge::DumpWriter& w) const;

    static void ArchieveScene_dialog_callback(uint8_t code);
    static void ArchieveScene_progress_callback(uint8_t code);

private:
    void fillCell(zge::TableViewCell* cell, unsigned idx);
    void recountOwnedWeapons();

    zge::Size m_win;
    zge::Label* m_goldLabel = nullptr; // children of this screen
    zge::Label* m_diamondLabel = nullptr;
    zge::TableView* m_table = nullptr;
    int m_passedLevelCount = 0;
    // False when the achievement table could not be read: the list then stays empty.
    bool m_tableRead = false;
};

/// Harness: `state` gains `achievements` while the screen is up.
void registerAchievementsHarness();

#endif
