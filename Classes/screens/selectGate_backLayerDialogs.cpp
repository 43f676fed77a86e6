// The dialogs a level tap opens on the map: the level's task, the lack of energy or stars, and the daily
// login gift after the unlock animation.

#include "screens/selectGate_backLayer.h"
#include "data/ELuna.h"

#include "data/MetaGameData.h"
#include "data/ReadString.h"
#include "data/TollGateData.h"
#include "platform/NativeTools.h"
#include "platform/UmengInterface.h"
#include "present/MusicInterface.h"
#include "saves/DayLoginGift.h"
#include "saves/GameData.h"
#include "saves/PhysicalForce.h"
#include "screens/SelectGateScene.h"
#include "state/BattleState.h"
#include "ui/BeginnerGuid.h"
#include "ui/SceneRegistry.h"
#include "ZombileTools/GameIds.h"
#include "ZombileTools/TextTools.h"

#include "zge/Director.h"
#include "zge/Log.h"
#include "zge/MessageBox.h"

namespace {

// The price in blue diamonds of a full energy refill. phycicalSkillButton reports the same 20 to
// the buy event as a literal, so the two change together.
constexpr int kRefillDiamonds = 20;
// The close button and the two recommended items of the task dialog share one handler,
// taskCancelButton, which tells them apart by these tags.
constexpr int kCloseTag = 10;
constexpr int kItem1Tag = 11;
constexpr int kItem2Tag = 12;
const zge::Color3B kPressedGrey(128, 128, 128);
const zge::Color3B kWhite(255, 255, 255);

// Gives null for a null root, an unknown name or a widget of another type, so callers test the
// result and a changed layout file costs only the part it lacks.
template <class T>
T* seek(zge::UIWidget* root, const std::string& name)
{
    return root ? dynamic_cast<T*>(root->seekWidgetByName(name)) : nullptr;
}

std::string text(const std::string& key) { return ReadString::getInstance()->parse(key); }

MusicInterface* music() { return MusicInterface::MusicInterfaceGetInstance(); }

// Does nothing when the layout has no such label. The font and size are set again on every call,
// so the values here win over those of the layout file.
void setLabel(zge::UIWidget* root, const char* name, const std::string& value, float size,
              const char* font = "reisereise.ttf")
{
    if (auto* label = seek<zge::UILabel>(root, name)) {
        label->setFontName(font);
        label->setFontSize(size);
        label->setText(value);
    }
}

// Note the sense of the flag: true hides. It works on widgets of any type, while seek needs the
// exact kind.
void setHidden(zge::UIWidget* root, const char* name, bool hidden)
{
    if (zge::UIWidget* w = root ? root->seekWidgetByName(name) : nullptr)
        w->setVisible(!hidden);
}

void setButtonTitle(zge::UIButton* button, const std::string& title, float size)
{
    if (!button)
        return;
    button->setTitleFontName("reisereise.ttf");
    button->setTitleFontSize(size);
    button->setTitleText(title);
}

// A pressed button shows grey, and white again when released.
void pressLook(zge::Ref* sender, bool pressed)
{
    if (auto* button = dynamic_cast<zge::UIButton*>(sender)) {
        button->setColor(pressed ? kPressedGrey : kWhite);
        button->setTitleColor(pressed ? kPressedGrey : kWhite);
    }
}

// The press shows grey with its sound, the release white again; true on the release, when a handler acts.
bool releasedAfterPress(zge::Ref* sender, zge::UITouchEventType type, void (MusicInterface::*sound)())
{
    // Each caller names its own sound by a member pointer; opening buttons and closing ones pass
    // different effects.
    if (type == zge::UI_TOUCH_PRESSED) {
        pressLook(sender, true);
        (music()->*sound)();
        return false;
    }
    if (type != zge::UI_TOUCH_RELEASED)
        return false;
    pressLook(sender, false);
    return true;
}

// Gives -1 for a sender that is no node, which matches none of the dialog tags 10 to 12.
int senderTag(zge::Ref* sender)
{
    auto* node = dynamic_cast<zge::Node*>(sender);
    return node ? node->getTag() : -1;
}

// The picture named by a text, from the dialog pictures' folder; names that would leave it are refused.
void loadNamedPicture(zge::UIImageView* image, const std::string& name)
{
    if (!image)
        return;
    if (!QD_isSafePictureName(name)) {
        zge::logError("daily gift: picture name \"%s\" refused", name.c_str());
        return;
    }
    image->loadTexture("UIStudio/image/" + name);
}

} // namespace

// Loads the level's table into the shared gateGeneralData, then opens the task dialog from it, and
// on the very first visit lays the beginner's guide over that. The refusals all come before
// initStudioTaskDlg, so a refused level leaves an open task dialog as it was.
void selectGate_backLayer::enterGameGate(int index)
{
    if (index < 0 || index >= GATE_COUNT)
        return;
    // A damaged or modded gate file may lack the level's table: the level stays shut, the game runs on.
    const std::string table = tollGateTableName(index);
    try {
        initTollGateGeneralData(table.c_str());
    } catch (const ELuna::AssertFail&) {
        zge::logError("level %d cannot be played: its table %s in lua/gate.lua is missing or broken", index,
                      table.c_str());
        return;
    }
    // Read only after the load above, since gateGeneralData holds whichever level was loaded last.
    // Three task kinds are refused, with a message to whoever edits the table, unless mapIndex is
    // 1.
    const int task = gateGeneralData.taskType;
    if ((task == 7 || task == 10 || task == 11) && mapIndex != 1) {
        zge::MessageBox("警告", "场景模式请配置无限循环场景模式。");
        return;
    }
    // Text keys count levels from 0 while the dialog shows them from 1: index 4 reads
    // level_title4, level_name4 and level_desc4 and is shown as level 5.
    const std::string n = std::to_string(index);
    initStudioTaskDlg(index, text("level_title" + n), text("level_name" + n), text("level_desc" + n),
                      gateGeneralData.commendWeaponId, gateGeneralData.recommandWeapon, gateGeneralData.rewardGoldMeney,
                      gateGeneralData.rewardBlueDiamond);
    music()->play_weapon_attack_effect("AndroidSound/btn_panel.OGG");
    // The guide is for a player who has not passed the first level and has not seen it before;
    // either condition failing ends the method here.
    if (gameHistoryData.gateData[0].passed != 0 || beginnerGuideData.firstGateEnterButtonBeginnerGuide != 0)
        return;
    // Marked and saved before the overlay is built, so the guide does not come again if the game
    // is closed while it is showing.
    beginnerGuideData.firstGateEnterButtonBeginnerGuide = 1;
    saveBeginnerGuideData();
    const zge::Size w = zge::Director::getInstance()->getWinSize();
    // Follows the window's width from a 960-point design: 700 at 960, and about 803 at 1136.
    const float x = (w.width / 960.f - 1.f) * 560.f + 700.f;
    // Taller windows push the hole down from 495: at 768 the height ratio is 1.2, which gives 495
    // + 0.2 * 245 = 544. Windows of 640 or less keep 495.
    const float y = w.height > 640.f ? 495.f + (w.height / 640.f - 1.f) * 245.f : 495.f;
    if (selectScene)
        if (BeginnerGuid* guide =
                BeginnerGuid::create("common_hole_s.png", zge::Rect(x, y, 100, 100), 0, 2, x, 0.65f, 0.45f))
            selectScene->addChild(guide, kBeginnerGuideZ, kTutorialOverlayTag);
    UmengInterface::getInstance()->onEvent("first_stage1_start");
}

// Fills the task layout widget by widget; whatever the layout lacks is skipped. The index must
// already be within the levels, as enterGameGate checks, because it is used on gateData without a
// further test.
void selectGate_backLayer::initStudioTaskDlg(int index, const std::string& title, const std::string& taskText,
                                             const std::string& story, int item1, int item2, int gold, int diamonds)
{
    // At most one task dialog exists. An old one goes at once, without its closing animation, and
    // its root is forgotten before create hands back the new one through the same field.
    if (m_taskDialog)
        m_taskDialog->removeFromParent();
    m_taskDialog.reset();
    m_taskRoot = nullptr;
    CommonDialogue* dialog = CommonDialogue::create(&m_taskRoot, "UIStudio/targetScene.json", "targetScene.json",
                                                    "target_appear", "target_disappear", 0, 0);
    if (!dialog) {
        zge::logError("task dialog: UIStudio/targetScene.json could not be shown");
        return;
    }
    dialog->setName("task_dialog");
    addChild(dialog, 15);
    placeDialog(dialog);
    // This field also marks the dialog as open: openDialog and removeOpenDialogNow go by it, so it
    // is set only once the dialog is really shown.
    m_taskDialog.reset(dialog);
    zge::UIWidget* root = m_taskRoot;
    if (auto* close = seek<zge::UIButton>(root, "target_close")) {
        close->setTag(kCloseTag);
        close->addTouchEventListener([this](zge::Ref* s, zge::UITouchEventType t) { taskCancelButton(s, t); });
    }
    if (auto* go = seek<zge::UIButton>(root, "button_go")) {
        go->addTouchEventListener([this](zge::Ref* s, zge::UITouchEventType t) { taskConirmButton(s, t); });
        setButtonTitle(go, text("UI2_btn0"), 30);
    }
    const struct {
        const char* button;
        const char* picture;
        int item;
        int tag;
    } items[2] = {{"button_add01", "target_pic1", item1, kItem1Tag}, {"button_add02", "target_pic2", item2, kItem2Tag}};
    for (const auto& it : items) {
        auto* button = seek<zge::UIButton>(root, it.button);
        auto* picture = seek<zge::UIImageView>(root, it.picture);
        // An id of -1 means nothing is recommended in this place: both the button and its picture
        // are hidden, and no listener is attached.
        if (it.item == -1) {
            if (button)
                button->setVisible(false);
            if (picture)
                picture->setVisible(false);
            continue;
        }
        if (button) {
            button->setTag(it.tag);
            // The same handler as the close button: a tap on a recommended item closes the dialog
            // too, and its tag then sends the player to the shop.
            button->addTouchEventListener([this](zge::Ref* s, zge::UITouchEventType t) { taskCancelButton(s, t); });
        }
        if (picture) {
            // An id the table does not know shows no picture rather than a neighbour's memory.
            if (const char* frame = recommendItemFrame(it.item))
                picture->loadTexture(frame, zge::UITextureType::Plist);
            else
                picture->setVisible(false);
        }
    }
    setLabel(root, "lv_number", std::to_string(index + 1), 30);
    setLabel(root, "label_name", title, 26);
    setLabel(root, "label_target", taskText, 20);
    if (auto* target = seek<zge::UILabel>(root, "label_target"))
        target->setTextHorizontalAlignment(zge::UIHAlign::Left);
    if (auto* label = seek<zge::UILabel>(root, "label_story")) {
        // The automatic size is switched off before the fixed 260 by 300 box is set. The story is
        // the one text here with a box of its own, in Arial instead of the game's display font.
        label->ignoreContentAdaptWithSize(false);
        label->setContentSize(zge::Size(260, 300));
        label->setFontName("Arial.ttf");
        label->setFontSize(16);
        label->setText(story);
        label->setPosition(-20, -120);
    }
    // A level not yet passed shows its diamonds and gold; a passed one hides those four widgets
    // and shows target_havePullDown in their stead.
    const bool passed = gameHistoryData.gateData[index].passed != 0;
    setLabel(root, "label_diamond", QD_formatText("x %d", {diamonds}), 20);
    setLabel(root, "label_money", QD_formatText("x %d", {gold}), 20);
    for (const char* name : {"label_diamond", "label_money", "target_diamond", "target_money"})
        setHidden(root, name, passed);
    setHidden(root, "target_havePullDown", !passed);
    // The position in this array is the number of the text: name_target gets UI2_label0 and
    // label_fall gets UI2_label3. Reordering the names swaps the captions.
    const char* const nameLabels[4] = {"name_target", "name_story", "name_award", "label_fall"};
    for (int i = 0; i < 4; ++i)
        if (auto* label = seek<zge::UILabel>(root, nameLabels[i]))
            label->setText(text("UI2_label" + std::to_string(i)));
}

// Starts the level on the release of the go button. The change of screen stays last, after the
// steps that still use this layer and its dialog.
void selectGate_backLayer::taskConirmButton(zge::Ref* sender, zge::UITouchEventType type)
{
    if (!releasedAfterPress(sender, type, &MusicInterface::play_general_btn_pressDownEffect))
        return;
    closeTaskDialog();
    // Each start costs one energy. At 0 nothing is taken, so the count cannot go negative here.
    if (physicalForce > 0)
        changePhysicalForce(-1);
    UmengInterface::getInstance()->startLevel(tollGateIdIndex);
    music()->play_weapon_attack_effect("AndroidSound/btn_press.OGG");
    ui_change(MQD_UI_GAME);
}

// Serves three buttons of the task dialog. Only the close button gets the pressed look and the
// sound; all three close the dialog on release, and the two item buttons then open the shop.
void selectGate_backLayer::taskCancelButton(zge::Ref* sender, zge::UITouchEventType type)
{
    const int tag = senderTag(sender);
    if (type == zge::UI_TOUCH_PRESSED) {
        if (tag == kCloseTag) {
            pressLook(sender, true);
            music()->play_general_btn_closeEffect();
        }
        return;
    }
    if (type != zge::UI_TOUCH_RELEASED)
        return;
    if (tag == kCloseTag)
        pressLook(sender, false);
    closeTaskDialog();
    if ((tag == kItem1Tag || tag == kItem2Tag) && selectScene)
        selectScene->openShop(1);
}

// One layout serves two refusals: lackDialogKind 1 is a lack of stars, any other value a lack of
// energy. The kind, and for stars lackStarDemand, must be set before the call, since the name,
// texts and visible widgets all follow from them.
void selectGate_backLayer::initStudioDlg()
{
    if (m_lackDialog)
        m_lackDialog->removeFromParent();
    m_lackDialog.reset();
    m_lackRoot = nullptr;
    CommonDialogue* dialog = CommonDialogue::create(&m_lackRoot, "UIStudio/dialogScene02.json", "dialogScene02.json",
                                                    "dialog02_appear", "dialog02_disappear", 0, 0);
    if (!dialog) {
        zge::logError("lack dialog: UIStudio/dialogScene02.json could not be shown");
        return;
    }
    dialog->setName(lackDialogKind == 1 ? "lack_stars_dialog" : "lack_energy_dialog");
    addChild(dialog, 15);
    placeDialog(dialog);
    m_lackDialog.reset(dialog);
    zge::UIWidget* root = m_lackRoot;
    const bool stars = lackDialogKind == 1;
    // The three buttons lead to three handlers: button_start waives the stars or buys energy,
    // button_no02 just closes, and button_no offers a video for energy.
    if (auto* start = seek<zge::UIButton>(root, "button_start")) {
        start->addTouchEventListener([this](zge::Ref* s, zge::UITouchEventType t) { phycicalSkillButton(s, t); });
        setButtonTitle(start, "  " + text(stars ? "UI2_btn1" : "UI2_btn2"), 18);
    }
    if (auto* no = seek<zge::UIButton>(root, "button_no02")) {
        no->addTouchEventListener([this](zge::Ref* s, zge::UITouchEventType t) { physicalSkillCancelButton(s, t); });
        setButtonTitle(no, "  " + text("UI8_btn1"), 18);
    }
    if (auto* video = seek<zge::UIButton>(root, "button_no")) {
        video->addTouchEventListener([this](zge::Ref* s, zge::UITouchEventType t) { watchVideoEnergy(s, t); });
        video->setPositionY(-220);
    }
    if (stars) {
        // The first line names the stars demanded, the second how many are missing: with a demand
        // of 30 and 24 earned it reads "x 6".
        setLabel(root, "dialog02_label01", QD_formatText(text("UI2_warning0"), {lackStarDemand}), 22);
        setLabel(root, "dialog02_label02", QD_formatText("x %d", {lackStarDemand - gameHistoryData.totalStars}), 22);
    } else {
        setLabel(root, "dialog02_label01", text("warning4"), 22);
    }
    setHidden(root, "dialog02_label02", !stars);
    setHidden(root, "dialog02_star", !stars);
    setLabel(root, "dialog_label01", text("warning5"), 22);
    // The layout carries these widgets as well, but neither kind of refusal uses them.
    for (const char* name :
         {"dialog_bar01", "dialog_light", "dialog_diamond", "dialog_head", "dialog_label02", "dialog_bar02"})
        setHidden(root, name, true);
    music()->play_weapon_attack_effect("AndroidSound/btn_panel.OGG");
}

// What the button does depends on lackDialogKind: for stars it lifts the level's demand, for
// energy it trades diamonds for a full refill. Both ways go on to the task dialog of the level in
// tollGateIdIndex.
void selectGate_backLayer::phycicalSkillButton(zge::Ref* sender, zge::UITouchEventType type)
{
    if (!releasedAfterPress(sender, type, &MusicInterface::play_general_btn_pressDownEffect))
        return;
    closeLackDialog();
    const int index = tollGateIdIndex;
    // Checked here although enterGameGate checks too, because the star branch writes to gateData
    // before that call.
    if (index < 0 || index >= GATE_COUNT)
        return;
    if (lackDialogKind == 1) {
        // The waiver is stored with the level and saved before the level opens, so it outlasts
        // this run of the game. No diamonds are taken on this path.
        gameHistoryData.gateData[index].starDemandWaived = 1;
        saveGameData();
        enterGameGate(index);
        return;
    }
    // With too few diamonds the dialog is already closed and nothing else happens. Exactly 20 is
    // enough and leaves 0.
    if (gameHistoryData.blueDiamond < kRefillDiamonds)
        return;
    gameHistoryData.blueDiamond -= kRefillDiamonds;
    enterGameGate(index);
    // Must follow the deduction, or the labels would still show the old sum.
    if (selectScene)
        selectScene->refreshMoneyLabels();
    saveGameData();
    // The energy is set to the maximum, not added to, so what was left makes no difference. It has
    // a save of its own, savePhysicalData, apart from the diamonds in saveGameData.
    physicalForce = PHYSICAL_FORCE_MAX;
    savePhysicalData();
    if (selectScene)
        selectScene->refreshPhysicalForce();
    UmengInterface::getInstance()->buy("22", 5, 20.0);
}

void selectGate_backLayer::physicalSkillCancelButton(zge::Ref* sender, zge::UITouchEventType type)
{
    if (!releasedAfterPress(sender, type, &MusicInterface::play_general_btn_closeEffect))
        return;
    closeLackDialog();
}

void selectGate_backLayer::watchVideoEnergy(zge::Ref* sender, zge::UITouchEventType type)
{
    if (!releasedAfterPress(sender, type, &MusicInterface::play_general_btn_pressDownEffect))
        return;
    closeLackDialog();
    // The listener is registered before the ad is shown, so a result that comes back quickly still
    // finds it.
    NativeTools::getInstance()->addBuyListen(this, &selectGate_backLayer::handleSelectGateBackLayerVideoPower);
    NativeTools::getInstance()->showAD(2);
}

// Adds one energy after a video. The listener goes first, so a later result of some other ad does
// not reach this handler.
void selectGate_backLayer::handleSelectGateBackLayerVideoPower(std::string)
{
    NativeTools::getInstance()->removeListenFor(this);
    // At the maximum or above nothing is added, so the step below ends at PHYSICAL_FORCE_MAX at
    // most.
    if (physicalForce > PHYSICAL_FORCE_MAX - 1)
        return;
    physicalForce += 1;
    savePhysicalData();
    if (selectScene)
        selectScene->refreshPhysicalForce();
}

// Shows the seven-day gift board when a gift is due. A day outside 1 to 7 means no dialog;
// otherwise today's place is kept in todayGiftIndex for the confirm button.
void selectGate_backLayer::everyDayLoginGiftDialogInit()
{
    try {
        initDayLoginGiftStruct();
    } catch (const std::exception& e) {
        // Without the reward table there is nothing to give: no dialog, and the gift stays due.
        zge::logError("daily gift: reward table unreadable (%s)", e.what());
        return;
    }
    const int day = decideTodayLoginGiftDay();
    if (day < 1 || day > 7)
        return;
    // Days count from 1, the arrays from 0: day 3 gives index 2. After the loop below exactly one
    // mark is set.
    todayGiftIndex = day - 1;
    for (bool& mark : todayGiftMark)
        mark = false;
    todayGiftMark[todayGiftIndex] = true;
    if (m_dailyGiftDialog)
        m_dailyGiftDialog->removeFromParent();
    m_dailyGiftDialog.reset();
    m_dailyGiftRoot = nullptr;
    GiftDialogue* dialog =
        GiftDialogue::create(&m_dailyGiftRoot, "UIStudio/day.json", "day.json", "day_appear", "day_disapear");
    if (!dialog) {
        zge::logError("daily gift: UIStudio/day.json could not be shown");
        return;
    }
    dialog->setName("gift_dialog");
    // The board belongs to the scene when there is one, above its other parts. It is then no child
    // of this layer and does not leave the tree with it, although its button handlers capture this
    // layer.
    zge::Node* host = selectScene ? static_cast<zge::Node*>(selectScene) : this;
    host->addChild(dialog, 50);
    m_dailyGiftDialog.reset(dialog);
    zge::UIWidget* root = m_dailyGiftRoot;
    if (auto* claim = seek<zge::UIButton>(root, "button")) {
        claim->addTouchEventListener(
            [this](zge::Ref* s, zge::UITouchEventType t) { everyDayLoginGiftConfirmButton(s, t); });
        setButtonTitle(claim, text("UI3_btn0"), 28);
    }
    if (auto* close = seek<zge::UIButton>(root, "close"))
        close->addTouchEventListener(
            [this](zge::Ref* s, zge::UITouchEventType t) { everyDayLoginGiftCancelButton(s, t); });
    for (int d = 1; d <= 7; ++d) {
        const std::string n = std::to_string(d);
        const bool today = todayGiftMark[d - 1];
        // The other six days are greyed, both the day widget and its blue one, so that today's
        // stands out.
        if (!today)
            for (const std::string& name : {"day" + n, "blue" + n})
                if (zge::UIWidget* w = root ? root->seekWidgetByName(name) : nullptr)
                    w->setColor(kPressedGrey);
        // Today is tested before the claimed mark. On day 3 with days 1 and 2 claimed, those two
        // show award_pic0, day 3 award_pic1 and days 4 to 7 award_pic2.
        const char* key = today ? "award_pic1" : dayLoginGiftKeep.claimed[d - 1] == 1 ? "award_pic0" : "award_pic2";
        loadNamedPicture(seek<zge::UIImageView>(root, "day_yilingqu_" + n), text(key));
        if (auto* label = seek<zge::UILabel>(root, "label" + n))
            label->setText(text("award_text" + std::to_string(d - 1)));
    }
    loadNamedPicture(seek<zge::UIImageView>(root, "title"), text("pic_award_title0"));
}

void selectGate_backLayer::everyDayLoginGiftConfirmButton(zge::Ref* sender, zge::UITouchEventType type)
{
    if (!releasedAfterPress(sender, type, &MusicInterface::play_general_btn_closeEffect))
        return;
    // Closing first is fine: the day comes from todayGiftIndex, a field of this layer, not from
    // the dialog.
    closeGiftDialog();
    const DayLoginGift& gift = dayLoginGift[todayGiftIndex];
    // The claim takes the day counted from 1, hence the + 1 on the index.
    if (!claimDayLoginGift(todayGiftIndex + 1))
        zge::logError("daily gift: the claim of day %d failed", todayGiftIndex + 1);
    // Only rewards of type 0 with item 0 or 1 are reported, each under its own source number;
    // other rewards send no bonus event.
    if (gift.rewardType == 0 && gift.rewardItemId == 0)
        UmengInterface::getInstance()->bonus(gift.rewardNum, 4);
    else if (gift.rewardType == 0 && gift.rewardItemId == 1)
        UmengInterface::getInstance()->bonus(gift.rewardNum, 8);
    // Comes after the claim, which may have changed the sums shown.
    if (selectScene)
        selectScene->refreshMoneyLabels();
}

void selectGate_backLayer::everyDayLoginGiftCancelButton(zge::Ref* sender, zge::UITouchEventType type)
{
    if (!releasedAfterPress(sender, type, &MusicInterface::play_general_btn_closeEffect))
        return;
    closeGiftDialog();
}

// The reference is dropped while the closing animation may still be playing, so openDialog stops
// reporting the dialog at once and a new one can be opened meanwhile. With no dialog open the call
// changes nothing. The other two close methods work the same way.
void selectGate_backLayer::closeTaskDialog()
{
    if (m_taskDialog)
        m_taskDialog->hideCommonDlg();
    m_taskDialog.reset();
    m_taskRoot = nullptr;
}

void selectGate_backLayer::closeLackDialog()
{
    if (m_lackDialog)
        m_lackDialog->hideCommonDlg();
    m_lackDialog.reset();
    m_lackRoot = nullptr;
}

void selectGate_backLayer::closeGiftDialog()
{
    if (m_dailyGiftDialog)
        m_dailyGiftDialog->hideGiftDlg();
    m_dailyGiftDialog.reset();
    m_dailyGiftRoot = nullptr;
}

bool selectGate_backLayer::removeOpenDialogNow()
{
    // The order is the one openDialog uses, so the dialog reported there is the one removed here.
    // One call removes one dialog; a second waits for the next press.
    for (zge::RefPtr<CommonDialogue>* dialog : {&m_lackDialog, &m_taskDialog}) {
        if (!*dialog)
            continue;
        (*dialog)->removeFromParent();
        dialog->reset();
        // The reset just above emptied the field itself through the pointer, so these two lines
        // clear the root of the removed dialog only and keep the other's.
        m_lackRoot = m_lackDialog ? m_lackRoot : nullptr;
        m_taskRoot = m_taskDialog ? m_taskRoot : nullptr;
        return true;
    }
    // Handled apart from the loop because the gift board is of another type.
    if (m_dailyGiftDialog) {
        m_dailyGiftDialog->removeFromParent();
        m_dailyGiftDialog.reset();
        m_dailyGiftRoot = nullptr;
        return true;
    }
    return false;
}

MapDialog selectGate_backLayer::openDialog() const
{
    // The kind is read now, not remembered from the opening: changing lackDialogKind while the
    // dialog is up changes what is reported.
    if (m_lackDialog)
        return lackDialogKind == 1 ? MapDialog::LackStars : MapDialog::LackEnergy;
    if (m_taskDialog)
        return MapDialog::Task;
    if (m_dailyGiftDialog)
        return MapDialog::Gift;
    return MapDialog::None;
}
