#ifndef ZOMBIE_SELECTGATE_BACKLAYER_H
#define ZOMBIE_SELECTGATE_BACKLAYER_H

// The map layer of the level-select screen: one page's background and level buttons, the newest
// level's unlock animation, the guide finger, and the dialogs a level tap opens (task, lack of energy
// or stars, the daily gift).

#include "present/BoneSprite.h"
#include "ui/CommonDialogue.h"
#include "ui/GiftDialogue.h"

#include "zge/Layer.h"
#include "zge/Menu.h"
#include "zge/Sprite.h"
#include "zge/UIWidgets.h"

#include <string>
#include <vector>

class animateAppear;

/// Half-open level ranges of the four pages.
struct GatePageRange {
    int first, end;
};
extern const GatePageRange gatePageRange[4];
/// Level anchor points in design points, y from the top.
struct GateMenuPos {
    int32_t x, y;
};
extern const GateMenuPos MENUPOS[30];
/// `key` of entry `levelNumber` (index + 1) of gateInitTable; 0, logged, when it cannot be read.
int readGateInitValue(int levelNumber, const char* key);
/// Best stars of level `index` as drawn: within 0..3.
int drawnGateStars(int index);
/// The page that holds level `index`.
int pageOfGate(int index);
/// The first level 0..28 not passed, or 29.
int computeNewestGateIndex();
/// Static icon and Spine base name of a task kind. `place`: 0 an open level on its page, 1 inside
/// animateAppear, 2 the newest level's unlock.
struct GateIcon {
    const char* icon;
    const char* spine;
};
GateIcon gateIconForKind(int kind, int place);
/// The recommended item's picture, or null for an id that has none (-1 or outside 6..24).
const char* recommendItemFrame(int itemId);

/// Which dialog of the map is open, for the harness.
enum class MapDialog { None, Task, LackEnergy, LackStars, Gift };

class selectGate_backLayer : public zge::Layer {
public:
    static selectGate_backLayer* create();
    ~selectGate_backLayer() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;
    const char* kindName() const override { return "selectGate_backLayer"; }

    void loadScene(int page);
    /// The "task" of level number `levelNumber` (index + 1) in gateInitTable; 0 when unreadable.
    static int readGateType(int levelNumber);
    void animateAppearCallback();
    void gateAnimateAct(float dt);
    void CreateAnimateSpine(zge::Node* node, BoneSprite** out, const char* json, const char* atlas, const char* action,
                            float x, float y, int z, float width, float height);
    void selectGate_backLayer_callback(zge::Ref* sender);
    void drawGuideFinger(int index);
    /// The shown button of level `index` on this page, or null (locked, or still appearing).
    zge::Node* levelButton(int index) const;
    void setAnimatePlayEnd(bool playing) { m_animatePlaying = playing; }
    bool getAnimatePlayEnd() const { return m_animatePlaying; }
    bool isUnlocking() const { return static_cast<bool>(m_unlockAnimation); }
    int getLoadedPage() const { return m_page; }
    static int getNewestGateIndex();

    // ---- dialogs ----------------------------------------------------------------------------------
    void enterGameGate(int index);
    void initStudioTaskDlg(int index, const std::string& title, const std::string& taskText, const std::string& story,
                           int item1, int item2, int gold, int diamonds);
    void taskConirmButton(zge::Ref* sender, zge::UITouchEventType type);
    void taskCancelButton(zge::Ref* sender, zge::UITouchEventType type);
    void initStudioDlg();
    void phycicalSkillButton(zge::Ref* sender, zge::UITouchEventType type);
    void physicalSkillCancelButton(zge::Ref* sender, zge::UITouchEventType type);
    void watchVideoEnergy(zge::Ref* sender, zge::UITouchEventType type);
    void handleSelectGateBackLayerVideoPower(std::string result);
    void everyDayLoginGiftDialogInit();
    void everyDayLoginGiftConfirmButton(zge::Ref* sender, zge::UITouchEventType type);
    void everyDayLoginGiftCancelButton(zge::Ref* sender, zge::UITouchEventType type);

    CommonDialogue* getPhysicalLackDlg() const { return m_lackDialog.get(); }
    CommonDialogue* getTaskDialogueDlg() const { return m_taskDialog.get(); }
    GiftDialogue* getEveryDayLoginGiftDialogueDlg() const { return m_dailyGiftDialog.get(); }
    /// The Back key: removes the first open dialog (lack, task, gift) at once. False when none was open.
    bool removeOpenDialogNow();
    MapDialog openDialog() const;

    /// Set by the shop and heroes screens: point the finger at the newest level once they close.
    bool guideFingerPending = false;
    int lackDialogKind = -1;
    int lackStarDemand = 0;

private:
    void drawOpenGate(int index, const char* icon, bool withEarnedStars);
    void drawLockedGate(int index, float markDy, float numberDy);
    void tutorialChain();
    void placeDialog(zge::Node* dialog);
    /// Play the dialog's closing and forget it.
    void closeTaskDialog();
    void closeLackDialog();
    void closeGiftDialog();
    void removeAppearHelpers();

    zge::Sprite* m_backgroundSprite = nullptr; // child
    zge::Node* m_gateNode = nullptr;           // child, z 2
    zge::RefPtr<BoneSprite> m_unlockAnimation;
    zge::RefPtr<BoneSprite> m_guideFinger;
    std::vector<zge::RefPtr<animateAppear>> m_appearHelpers;
    bool m_animatePlaying = false;
    int m_page = -1;

    zge::RefPtr<CommonDialogue> m_taskDialog;
    zge::UIWidget* m_taskRoot = nullptr;
    zge::RefPtr<CommonDialogue> m_lackDialog;
    zge::UIWidget* m_lackRoot = nullptr;
    zge::RefPtr<GiftDialogue> m_dailyGiftDialog;
    zge::UIWidget* m_dailyGiftRoot = nullptr;
    bool todayGiftMark[7] = {};
    int todayGiftIndex = 0;
};

#endif
