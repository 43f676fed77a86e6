/*
 * Runs the level's goal: its label on the HUD, the test for victory, the kill and combo counts and
 * the task clock. The goal's type and parameters sit in gateGeneralData, while the clock's times
 * sit in the map, so display, the victory tests and the pause code work on the same values.
 * display draws once and then refreshes. Victory is tested along three paths, by levelWon for the
 * map's state, enemyCheck for an enemy and pickupWins for an item, and each latches m_won. A combo
 * number has its own cycle of draw, timer, fade and removal, which levelOver cuts short.
 */
#include "battle/TaskSystem.h"

#include "ZombileTools/GameIds.h"
#include "ZombileTools/TimeTools.h"
#include "battle/Enemy.h"
#include "battle/EnemyGenerator.h"
#include "battle/GameMap.h"
#include "battle/GameScene.h"
#include "battle/PLAYER.h"
#include "battle/ScoreSettle.h"
#include "data/TollGateData.h"
#include "present/BoneSprite.h"
#include "present/MusicInterface.h"
#include "saves/GameData.h"

#include "zge/DumpWriter.h"

#include <cstdlib>

namespace {

// taskLabelText of the scene: K0, K1, K2, K6, K7, then S5, S3, S4 (each with its leading blank).
enum { kK0 = 0, kK6 = 3, kK7 = 4, kS5 = 5, kS3 = 6, kS4 = 7 };

// Names the timer on the scene; playerComboRun schedules it, and playerComboTimer and levelOver
// stop it by the same key.
const char* const kComboTimerKey = "TaskSystem::playerComboTimer";
constexpr int kComboLayer = 3; // the base scene's layer at z 103
constexpr int32_t kComboShowMs = 500;

// Goals with a countdown in taskParameter0. TASK_SURVIVE_LONGEST is left out because its clock
// counts up and has no limit.
bool timedTask(int type) { return type == TASK_SURVIVE_TIME || type == TASK_PROTECT_NPC; }
bool distanceTask(int type) { return type == TASK_RUN_DISTANCE || type == TASK_ESCORT_NPC; }

std::string num(long long v) { return std::to_string(v); }

// Goes through the parent's space so that nodes under different parents can be compared; a null
// node gives 0.
float worldX(zge::Node* n)
{
    if (!n)
        return 0;
    return n->getParent() ? n->getParent()->convertToWorldSpace(n->getPosition()).x : n->getPositionX();
}

} // namespace

// ---- display ---------------------------------------------------------------------------------------------

int TaskSystem::walkedDistance(float distanceCounter, int target)
{
    // The counter runs in tenths of the shown unit and keeps its sign. With target 5000, a counter
    // of 1234.5 shows 123.
    const int c = static_cast<int>(distanceCounter);
    if (target > 0)
        return c / 10;
    if (target < 0) {
        // For a goal to the left, progress is a negative counter: -1234 shows 123, while 50 in the
        // wrong direction shows -5.
        const int v = std::abs(c) / 10;
        return c > 0 ? -v : v;
    }
    return 0;
}

// Gathers the label's numbers without building any text, so updateDiffrentRuleUI can compare them
// cheaply and call labelText just when they change.
TaskSystem::LabelFigures TaskSystem::labelFigures(GameScene* scene, int type) const
{
    const GameMap* map = scene->gameMap;
    const GateGeneralData& g = gateGeneralData;
    LabelFigures f;
    f.type = type;
    switch (type) {
    case TASK_KILL_KIND:
        f.a = specialEnemyStruct.enemyKind;
        // specialEnemyStruct.enemyNum counts down, so the difference from the starting total is
        // the number killed: 20 at the start and 13 left shows 7/20.
        f.b = m_startTotal - specialEnemyStruct.enemyNum;
        f.c = m_startTotal;
        break;
    case TASK_CLEAR_WAVES: {
        int wave = 0;
        if (auto* gen = dynamic_cast<const EnemyGenerator*>(map ? map->getEnemyGenerator() : nullptr))
            wave = gen->getCurWave();
        f.a = wave;
        f.b = g.taskParameter0;
        break;
    }
    case TASK_SURVIVE_TIME:
    case TASK_PROTECT_NPC: {
        if (!map) {
            // Without a map there is no clock to read, so the full limit is shown.
            f.a = g.taskParameter0 / 1000;
            break;
        }
        // Deadline minus now: a start at 1000, a limit of 60000 and a present time of 13500 leave
        // 47500 ms, shown as 47.
        long long left = static_cast<long long>(elapsedMs(map->taskStartTime + g.taskParameter0, map->taskNowTime));
        // While the clock is frozen real time goes on, so the value saved by pauseClock replaces
        // the computed one.
        if (map->taskClockFrozen)
            left = map->frozenRemaining;
        f.a = left > 0 ? left / 1000 : 0;
        break;
    }
    case TASK_KILL_COUNT:
        // taskParameter0 is the number still to kill here, and m_startTotal holds what it was when
        // the label was drawn.
        f.a = m_startTotal - g.taskParameter0;
        f.b = m_startTotal;
        break;
    case TASK_SURVIVE_LONGEST: {
        if (!map)
            break; // b 0: no map, shown as "0 "
        // A paused run is already added into frozenRemaining, so it counts as 0 here; otherwise
        // the same stretch would be shown twice.
        const long long run = m_clockPaused ? 0 : elapsedMs(map->taskNowTime, map->taskStartTime);
        f.a = (run + map->frozenRemaining) / 1000;
        // Marks that a time was read, which labelText uses to tell a real figure from the case
        // without a map.
        f.b = 1;
        break;
    }
    case TASK_ESCORT_NPC:
    case TASK_RUN_DISTANCE:
        f.a = walkedDistance(map ? map->distanceCounter : 0.f, g.taskParameter0);
        f.b = std::abs(g.taskParameter0) / 10;
        break;
    case TASK_DEMOLITION:
        f.a = g.taskParameter0 - g.taskParameter1;
        f.b = g.taskParameter0;
        break;
    case TASK_RESCUE_HOSTAGES:
        f.a = g.taskParameter0 - hostagesRescued;
        f.b = g.taskParameter0;
        break;
    default: break;
    }
    return f;
}

std::string TaskSystem::labelText(GameScene* scene, const LabelFigures& f) const
{
    const std::string* t = scene->taskLabelText;
    switch (f.type) {
    case TASK_KILL_KIND: {
        // Kinds 0 to 2 index the first three texts directly; any other kind gets no prefix, which
        // keeps the index inside the array.
        const std::string prefix = f.a >= 0 && f.a <= 2 ? t[kK0 + f.a] : std::string();
        return prefix + num(f.b) + "/" + num(f.c);
    }
    case TASK_CLEAR_WAVES: return num(f.a) + " / " + num(f.b) + t[kS3];
    case TASK_SURVIVE_TIME:
    case TASK_PROTECT_NPC: return num(f.a) + t[kS4];
    case TASK_KILL_COUNT: return num(f.a) + "/" + num(f.b);
    case TASK_SURVIVE_LONGEST: return f.b ? num(f.a) + t[kS4] : "0 " + t[kS4];
    case TASK_ESCORT_NPC:
    case TASK_RUN_DISTANCE: return num(f.a) + "/" + num(f.b) + t[kS5];
    case TASK_DEMOLITION: return t[kK6] + " " + num(f.a) + "/" + num(f.b);
    case TASK_RESCUE_HOSTAGES: return t[kK7] + " " + num(f.a) + "/" + num(f.b);
    default: return std::string();
    }
}

// Builds the icon, label and arrow for the goal, and starts the clock for TASK_SURVIVE_LONGEST.
void TaskSystem::drawDiffrentRuleUI(GameScene* scene, int type)
{
    // Set before the early return below, so a goal without a label is not drawn again on each
    // call; updateDiffrentRuleUI then stops at its null label.
    m_drawn = true;
    m_type = type;
    GameMap* map = scene->gameMap;
    // The totals must be taken before kills lower the counters, since the label's kill figures are
    // measured against them.
    if (type == TASK_KILL_KIND)
        m_startTotal = specialEnemyStruct.enemyNum;
    else if (type == TASK_KILL_COUNT)
        m_startTotal = gateGeneralData.taskParameter0;
    const char* icon = nullptr;
    switch (type) {
    case TASK_KILL_KIND:
    case TASK_KILL_COUNT: icon = "gamescene_aim_enemy.png"; break;
    case TASK_CLEAR_WAVES: icon = "gamescene_aim_wave.png"; break;
    case TASK_SURVIVE_TIME:
    case TASK_SURVIVE_LONGEST:
    case TASK_PROTECT_NPC: icon = "gamescene_aim_time.png"; break;
    default: break;
    }
    const bool labelled = type == TASK_KILL_KIND || type == TASK_CLEAR_WAVES || timedTask(type) ||
                          type == TASK_KILL_COUNT || type == TASK_SURVIVE_LONGEST || distanceTask(type) ||
                          type == TASK_DEMOLITION || type == TASK_RESCUE_HOSTAGES;
    if (!labelled)
        return; // collecting and the boss show nothing; unknown types neither
    zge::Layer* hud = scene->getHudLayer();
    const float W = scene->winSize.width, H = scene->winSize.height;
    if (icon) {
        scene->draw_sprite_center(hud, &m_icon, icon, W - 240, type == TASK_KILL_KIND ? 118.f : 126.f, 10);
        if (m_icon)
            m_icon->setName("taskIcon");
    }
    std::string text;
    if (type == TASK_SURVIVE_LONGEST) {
        // The run begins when the label appears. Both times are set alike so that the first
        // elapsed value is 0.
        if (map) {
            map->taskStartTime = millisecondNow();
            map->taskNowTime = map->taskStartTime;
        }
        text = "0 " + scene->taskLabelText[kS4];
    } else if (timedTask(type)) {
        text = num(gateGeneralData.taskParameter0 / 1000) + scene->taskLabelText[kS4];
    } else {
        text = taskLabel(scene, type);
    }
    scene->met_font_draw_on_layer(hud, &m_label, text.c_str(), W - 205, 118, false, false, 26, 10, 0, "reisereise.ttf");
    if (m_label)
        m_label->setName("taskLabel");
    // Remembered so that the first update, whose figures differ from the default ones, does not
    // set an identical string again.
    m_labelText = text;
    if (distanceTask(type) || type == TASK_RESCUE_HOSTAGES) {
        m_arrow =
            BoneSprite::CreateSpriteSpine("spineAnimate/escape_arrow.json", "spineAnimate/escape_arrow.atlas", 0, 0);
        if (m_arrow) {
            m_arrow->SetAction("animation", false, false);
            m_arrow->SetDelay(1000);
            m_arrow->setPosition(W - 150, H - 250);
            // A target below 1 leaves the arrow unmirrored and a positive one mirrors it. For
            // hostages this is a starting value, which the updates replace once hero and hostage
            // exist.
            m_arrow->setScaleX(gateGeneralData.taskParameter0 < 1 ? 1.f : -1.f);
            m_arrow->setName("escapeArrow");
            hud->addChild(m_arrow, 10);
        }
    }
}

void TaskSystem::updateDiffrentRuleUI(GameScene* scene, int type)
{
    GameMap* map = scene->gameMap;
    if (!map || !m_label)
        return;
    const int32_t now = millisecondNow();
    if (type == TASK_SURVIVE_LONGEST || timedTask(type))
        map->taskNowTime = now;
    // The generator raises a flag when a wave comes out. Clearing it here gives one banner per
    // wave, and waves past the goal's number get none.
    if (type == TASK_CLEAR_WAVES)
        if (auto* gen = dynamic_cast<EnemyGenerator*>(map->getEnemyGenerator()); gen && gen->getNextWaveComeOut()) {
            gen->setNextWaveComeOut(false);
            if (gen->getCurWave() <= gateGeneralData.taskParameter0 && !map->allWavesShown)
                scene->systems().overlays->nextWaveBanner(scene);
        }
    // The hostage may be on either side of the hero, so the arrow is turned again on each update;
    // at equal x it stays unmirrored.
    if (type == TASK_RESCUE_HOSTAGES && m_arrow && map->hostage && mqd_player)
        m_arrow->setScaleX(worldX(mqd_player) >= worldX(map->hostage) ? 1.f : -1.f);
    const LabelFigures figures = labelFigures(scene, type);
    // Times are compared in whole seconds, so most refreshes of a clock label end here.
    if (figures == m_labelFigures)
        return;
    m_labelFigures = figures;
    const std::string text = labelText(scene, figures);
    if (text != m_labelText) {
        m_label->setString(text);
        m_labelText = text;
    }
}

void TaskSystem::display(GameScene* scene)
{
    if (!scene)
        return;
    const int type = gateGeneralData.taskType;
    if (!m_drawn)
        drawDiffrentRuleUI(scene, type);
    else
        updateDiffrentRuleUI(scene, type);
}

// ---- victory ------------------------------------------------------------------------------------------

bool TaskSystem::handleConfigureTaskLimitTime(GameMap* map, int type)
{
    if (!timedTask(type))
        return false;
    // Refreshes the present time itself, so the test does not depend on the label having been
    // updated first. After a pause, both the start and taskParameter0 have been rewritten by
    // resumeClock.
    map->taskNowTime = millisecondNow();
    return elapsedMs(map->taskNowTime, map->taskStartTime) >= gateGeneralData.taskParameter0;
}

bool TaskSystem::handleConfigureTaskWaveRule(GameMap* map, int type)
{
    if (type != TASK_CLEAR_WAVES)
        return false;
    auto* gen = dynamic_cast<const EnemyGenerator*>(map->getEnemyGenerator());
    // An empty count is not enough, because it can also occur before the last enemy has come; both
    // conditions must hold.
    return gen && gen->getIsComeWaveEnemyLastOne() && map->getWaveEnemyCount() < 1;
}

bool TaskSystem::handleDistanceTaskType(GameMap* map, int type)
{
    if (!distanceTask(type))
        return false;
    // Compares raw counter units, ten times the label's. A target of 5000 is won at 5000 and one
    // of -5000 at -5000 or below; a target of 0 is never won.
    const int target = gateGeneralData.taskParameter0;
    if (target > 0)
        return map->distanceCounter >= static_cast<float>(target);
    if (target < 0)
        return map->distanceCounter <= static_cast<float>(target);
    return false;
}

bool TaskSystem::handleExplosionTaskType(GameMap* map, int type)
{
    return type == TASK_DEMOLITION && map->explosionDone;
}

bool TaskSystem::handleRecueHostageTaskType(GameMap* map, int type)
{
    if (type != TASK_RESCUE_HOSTAGES || !map->hostage || !allHostagesRescued)
        return false;
    // Winning has a side effect: the hostage leaves the scene and the pointer is cleared, so this
    // test gives true once and the node is not removed twice.
    map->hostage->removeFromParent();
    map->hostage = nullptr;
    return true;
}

bool TaskSystem::levelWon(GameMap* map)
{
    if (!map)
        return false;
    const int type = gateGeneralData.taskType;
    // Each test returns false for goals that are not its own, so at most one does real work and
    // their order does not matter.
    const bool won = handleConfigureTaskLimitTime(map, type) || handleConfigureTaskWaveRule(map, type) ||
                     handleDistanceTaskType(map, type) || handleExplosionTaskType(map, type) ||
                     handleRecueHostageTaskType(map, type);
    // The latch outlasts the call, while the return value tells about this call alone; a rescue,
    // for example, is reported once but stays in m_won.
    m_won = m_won || won;
    return won;
}

bool TaskSystem::handleConfigureTaskType(int type, Person* enemy)
{
    // Anything that is not an enemy cannot win the level.
    Enemy* e = enemy ? enemy->asEnemy() : nullptr;
    if (!e)
        return false;
    switch (type) {
    // The remaining count is read, not lowered, here, so the kill has to be subtracted before this
    // test runs.
    case TASK_KILL_COUNT: return gateGeneralData.taskParameter0 <= 0;
    case TASK_KILL_BOSS: return e->getEnemyZombieID() == ZOMBILE_ID_ARMOR_01 && e->getEnemyLifeMax() <= 0;
    case TASK_KILL_KIND:
        // The saved target-kill counter grows with the kill itself (enemyKilled), not per frame here.
        return e->getEnemyZombieID() == specialEnemyStruct.enemyKind && specialEnemyStruct.enemyNum <= 0;
    default: return false;
    }
}

bool TaskSystem::enemyCheck(GameScene*, Person* enemy)
{
    const bool won = handleConfigureTaskType(gateGeneralData.taskType, enemy);
    m_won = m_won || won;
    return won;
}

bool TaskSystem::handleConfigureTaskPropDaoju(int type, int itemType)
{
    if (type != TASK_COLLECT_ITEMS || itemType != propItemStruct.itemType)
        return false;
    // Tests the count from before the pickup: with 2 to collect, the first takes 2 to 1 and gives
    // false, the second takes 1 to 0 and gives true. Items of another type leave the count alone.
    const int before = propItemStruct.itemNum;
    propItemStruct.itemNum = before - 1;
    return before <= 1;
}

bool TaskSystem::pickupWins(GameScene*, int itemType)
{
    const bool won = handleConfigureTaskPropDaoju(gateGeneralData.taskType, itemType);
    m_won = m_won || won;
    return won;
}

// ---- kills and combo ---------------------------------------------------------------------------------

void TaskSystem::analogyAnyTypeDeadEnemyNum() { ++gameHistoryData.killCount; }

// Adds to the saved counter of one of three kinds; other kinds are ignored.
void TaskSystem::statisticSpecialTypeEnemyNum(int kind)
{
    switch (kind) {
    case ZOMBILE_ID_ZOMBIE: ++gameHistoryData.targetKillsZombie; break;
    case ZOMBILE_ID_FAT: ++gameHistoryData.targetKillsFat; break;
    case ZOMBILE_ID_LADY: ++gameHistoryData.targetKillsLady; break;
    default: break;
    }
}

// Records one kill, so it must be called once per dead enemy; a second call would raise the saved
// totals again. It does not lower the goal's remaining count or test for victory.
void TaskSystem::enemyKilled(GameScene* scene, Person* enemy, bool combo)
{
    auto* e = dynamic_cast<Enemy*>(enemy);
    if (!e)
        return;
    if (combo)
        addCombo(scene, true);
    analogyAnyTypeDeadEnemyNum();
    // Once per kill of the level's kind (the per-enemy check no longer counts living zombies).
    if (gateGeneralData.taskType == TASK_KILL_KIND && e->getEnemyZombieID() == specialEnemyStruct.enemyKind)
        statisticSpecialTypeEnemyNum(e->getEnemyZombieID());
}

// With counted true the hero's comboNum is taken as it stands, and with false this method adds the
// hit first.
void TaskSystem::addCombo(GameScene* scene, bool counted)
{
    PLAYER* p = mqd_player;
    if (!p)
        return;
    if (!counted)
        p->comboNum += 1;
    // A single hit is no combo, so the number appears from 2 upwards.
    if (p->comboNum > 1 && scene)
        playerComboRun(scene, p->comboNum);
    if (p->comboNum > scoreSettleIndex.levelMaxCombo) {
        scoreSettleIndex.levelMaxCombo = p->comboNum;
        gameHistoryData.maxCombo = p->comboNum;
    }
}

void TaskSystem::cleanCombo()
{
    // A number already on screen is left to its timer.
    if (mqd_player)
        mqd_player->comboNum = 0;
}

void TaskSystem::playerComboRun(GameScene* scene, int n)
{
    if (m_comboShown)
        return; // the number on screen stays as it came up
    zge::Node* layer = scene->getSceneLayer(kComboLayer);
    if (!layer)
        return;
    m_comboShown = true;
    // The last number may still be fading, since playerComboTimer clears m_comboShown when the
    // fade begins. Stopping that fade keeps its callback from removing the digits drawn below.
    playerComboRemove();
    m_comboLayer = layer;
    // The callback holds this object, so the timer must be stopped before the object goes.
    scene->schedule([this, scene](float) { playerComboTimer(scene); }, kComboTimerKey);
    scene->draw_num_with_gap_ext(layer, m_comboDigits, n, "uiCommon/combo_number.png", 110, 170, 70, 90, 10, 20);
    // Moves the word right to make room for the digits: 7 puts it at x 180, 42 at 255 and 128 at
    // 305.
    const float o = n <= 9 ? 0.f : n <= 99 ? 75.f : 125.f;
    scene->draw_sprite(layer, &m_comboWord, "combo.png", 180 + o, 204, 20);
    if (m_comboWord)
        m_comboWord->setName("comboWord");
    mqd_scale_fadeIn(layer, 1.3f, 50, 0.2f, false);
    MusicInterface::MusicInterfaceGetInstance()->play_combo_effect();
    // The display time is measured from here, after the drawing.
    m_comboShownAt = millisecondNow();
    m_comboTick = m_comboShownAt;
}

void TaskSystem::playerComboTimer(GameScene* scene)
{
    m_comboTick = millisecondNow();
    // The number stays for 500 ms and begins to fade on the first tick past that.
    if (elapsedMs(m_comboTick, m_comboShownAt) <= kComboShowMs)
        return;
    if (m_comboLayer)
        mqd_scale_fadeOut(
            m_comboLayer, [this] { playerComboRemove(); }, 1.1f, 0.2f, false);
    scene->unschedule(kComboTimerKey);
    // A new combo may now take over, even before the fade has finished.
    m_comboShown = false;
}

void TaskSystem::playerComboRemove()
{
    // Stopped before the sprites go, so a pending fade callback cannot run later on a newer
    // number.
    if (m_comboLayer)
        m_comboLayer->stopAllActions();
    if (m_comboWord)
        m_comboWord->removeFromParent();
    // Pointers are cleared as the sprites leave, which makes a repeated call harmless.
    m_comboWord = nullptr;
    for (zge::Sprite*& d : m_comboDigits) {
        if (d)
            d->removeFromParent();
        d = nullptr;
    }
}

void TaskSystem::levelOver(GameScene* scene)
{
    // Stops the timer first, so it cannot start another fade after the layer has been restored.
    if (scene)
        scene->unschedule(kComboTimerKey);
    m_comboShown = false;
    playerComboRemove();
    if (m_comboLayer) {
        // A fade cut short would leave the layer see-through and scaled for the settlement.
        m_comboLayer->setScale(1.f);
        m_comboLayer->setOpacity(255);
    }
}

// ---- the task clock ---------------------------------------------------------------------------------

void TaskSystem::pauseClock(GameMap* map)
{
    if (!map)
        return;
    const int type = gateGeneralData.taskType;
    // Saves the time left: a start at 10000, a limit of 60000 and a pause at 35000 keep 35000 ms.
    // The frozen flag makes a second pause do nothing, as recomputing would take the paused time
    // off the remainder.
    if (timedTask(type) && !map->taskClockFrozen) {
        map->taskNowTime = millisecondNow();
        map->taskClockFrozen = true;
        map->frozenRemaining = elapsedMs(map->taskStartTime + gateGeneralData.taskParameter0, map->taskNowTime);
    } else if (type == TASK_SURVIVE_LONGEST && !m_clockPaused) {
        // A second pause over the first (the background's, then Back) must not count the run again.
        map->taskNowTime = millisecondNow();
        // Here frozenRemaining is a sum of finished runs, not time left: runs of 20000 and 15000
        // ms add up to 35000.
        map->frozenRemaining += elapsedMs(map->taskNowTime, map->taskStartTime);
        m_clockPaused = true;
    }
}

void TaskSystem::resumeClock(GameMap* map)
{
    if (!map)
        return;
    const int type = gateGeneralData.taskType;
    const int32_t now = millisecondNow();
    if (timedTask(type) && map->taskClockFrozen) {
        // The remainder becomes a fresh countdown from now. With 35000 ms left and a resume at
        // 90000, the deadline is 125000. taskParameter0 is overwritten, so it no longer holds the
        // level's full limit.
        map->taskStartTime = now;
        map->taskNowTime = now;
        map->taskClockFrozen = false;
        gateGeneralData.taskParameter0 = map->frozenRemaining;
    } else if (type == TASK_SURVIVE_LONGEST) {
        // The earlier runs stay in frozenRemaining; moving the start to now leaves the paused
        // stretch out of the total.
        map->taskStartTime = now;
        map->taskNowTime = now;
        m_clockPaused = false;
    }
}

// ---- harness ----------------------------------------------------------------------------------------

void TaskSystem::writeState(zge::DumpWriter& w) const
{
    // The state can be written without a battle, so each map value falls back to 0 or false.
    const GameMap* map = gameScene ? gameScene->gameMap : nullptr;
    w.key("task");
    w.beginObject();
    w.field("type", static_cast<int>(gateGeneralData.taskType));
    // The live value, which kills and resumeClock change during play.
    w.field("parameter0", static_cast<int>(gateGeneralData.taskParameter0));
    w.field("parameter1", static_cast<int>(gateGeneralData.taskParameter1));
    w.field("parameter3", static_cast<int>(gateGeneralData.taskParameter3));
    // Read from the label node, so it reports the text on screen and not the cached copy.
    w.field("label", m_label ? m_label->getString() : std::string());
    w.field("startTime", map ? static_cast<int>(map->taskStartTime) : 0);
    w.field("nowTime", map ? static_cast<int>(map->taskNowTime) : 0);
    w.field("clockFrozen", map && map->taskClockFrozen);
    w.field("frozenRemaining", map ? static_cast<int>(map->frozenRemaining) : 0);
    w.field("distanceCounter", map ? static_cast<double>(map->distanceCounter) : 0.0);
    w.field("won", m_won || (gameScene && gameScene->gameOverLatched()));
    w.endObject();
    // From here on the fields stand beside the task object, not inside it.
    w.field("combo", mqd_player ? mqd_player->comboNum : 0);
    w.field("comboShown", m_comboShown);
    w.field("levelKills", static_cast<int>(scoreSettleIndex.levelKills));
    w.field("levelMaxCombo", static_cast<int>(scoreSettleIndex.levelMaxCombo));
    w.field("levelSpawnCount", static_cast<int>(scoreSettleIndex.levelSpawnCount));
}
