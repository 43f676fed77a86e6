/*
 * Puts zombies on the map from two independent timed rules read from Lua tables, and from a queue
 * of call-ups. levelStart must run first: it resets the state, stores the map and rule names and
 * loads the first bundle. After that excute (wave rule) and excuteForTime (time rule) step through
 * groups, bundles and waves, creating at most one enemy per call and turning to replays when the
 * waves run out; an index of -1 marks the end of a level of counting. Call-ups are queued by
 * excuteCallbackZombie and drained by callUpZombieGoOut. Both paths finish in applyEnemyRecord and
 * addToMap.
 */
#include "battle/EnemyGenerator.h"

#include "battle/Enemy.h"
#include "battle/GameMap.h"
#include "battle/PLAYER.h"
#include "battle/ScoreSettle.h"
#include "data/ELuna.h"
#include "data/GameDataTables.h"
#include "data/LuaDataMgr.h"
#include "data/TollGateData.h"
#include "state/BattleState.h"
#include "ZombileTools/GameIds.h"
#include "ZombileTools/RandomTools.h"
#include "ZombileTools/TextTools.h"
#include "ZombileTools/TimeTools.h"

#include "zge/Director.h"
#include "zge/DumpWriter.h"
#include "zge/Log.h"

#include <lua.hpp>

#include <cstdint>
#include <cstring>

using ELuna::LuaTable;

namespace {

// Comes to 195; both creation paths place their enemies at this height.
constexpr float kGroundY = 320.f - 125.f;
constexpr int kEnemyTag = 25;

float windowWidth() { return zge::Director::getInstance()->getWinSize().width; }

// On this map enemies are placed in window coordinates; on the others they use the map's own
// width.
bool endlessMap() { return mapIndex == 1; }

} // namespace

// Fills in what Enemy::create does not take: intervals, knock-back, skill offsets and physics
// values. It has to follow each create, or these stay at zero.
void applyEnemyRecord(Enemy* e, const _ENEMY_ATTR& a)
{
    if (!e)
        return;
    e->setdeadIntervalValue(a.enemyDeadInterval);
    e->sethitIntervalValue(a.enemyHitInterval);
    e->settreasureBoxRateValue(a.enemyBaoXiang);
    e->sethitBackTime0Value(a.enemyBackOffTime0);
    e->sethitBackTime1Value(a.enemyBackOffTime1);
    e->sethitBackTime2Value(a.enemyBackOffTime2);
    e->sethitBackTime3Value(a.enemyBackOffTime3);
    e->sethitBackOffsetX0Value(a.enemyBackOffsetX0);
    e->sethitBackOffsetX1Value(a.enemyBackOffsetX1);
    e->sethitBackOffsetX2Value(a.enemyBackOffsetX2);
    e->sethitBackOffsetX3Value(a.enemyBackOffsetX3);
    e->sethitSpecialSkillBleedingPosXValue(a.enemySpecialSkillBleedingOffsetX);
    e->sethitSpecialSkillBleedingPosYValue(a.enemySpecialSkillBleedingOffsetY);
    e->sethitSpecialSkillBeatingPosXValue(a.enemySpecialSkillBeatingOffsetX);
    e->sethitSpecialSkillBeatingPosYValue(a.enemySpecialSkillBeatingOffsetY);
    e->sethitBox2dDensityValue(a.enemyBox2dDensity);
    e->sethitBox2dFrictionValue(a.enemyBox2dFriction);
    e->sethitBox2dRestitutionValue(a.enemyBox2dRestitution);
    e->sethitBox2dAmplusValue(a.enemyBox2dImpulse);
}

const char* EnemyGenerator::ruleFile(int type)
{
    return type == GENERATOR_TIME ? "lua/TollGateTime.lua" : "lua/TollGate.lua";
}

// ---- table readers ----------------------------------------------------------------------------------

int EnemyGenerator::getTotalWave(const std::string& ruleName, const std::string& timeName, int type)
{
    // The two rules live in different files and under different table names, so the type picks
    // both.
    const std::string& name = type == GENERATOR_TIME ? timeName : ruleName;
    int total = 0;
    ELuna::guardedRead("wave rule", "the level has no waves from it", [&] {
        LuaTable rule(LuaDataMgr::getInstance()->getL(ruleFile(type)), name.c_str());
        total = rule.get<int>("waveMax");
    });
    return total;
}

namespace {
// A wave or bundle the rule lacks reads as 0: no recycle, no bundles, no group, no wait.
template <typename T>
T waveValue(lua_State* L, const std::string& name, int w, const char* key)
{
    // Assigned only after the whole chain of lookups has succeeded, so a failed read leaves the
    // zero value.
    T value = T();
    ELuna::guardedRead("wave rule", "read as 0", [&] {
        LuaTable rule(L, name.c_str());
        LuaTable wave = rule.get<LuaTable>(w);
        value = wave.get<T>(key);
    });
    return value;
}

// The same one level deeper. Waves and bundles count from 1, as in Lua arrays: the first bundle of
// a level is w = 1, b = 1.
template <typename T>
T bundleValue(lua_State* L, const std::string& name, int w, int b, const char* key)
{
    T value = T();
    ELuna::guardedRead("wave rule", "read as 0", [&] {
        LuaTable rule(L, name.c_str());
        LuaTable wave = rule.get<LuaTable>(w);
        LuaTable bundle = wave.get<LuaTable>(b);
        value = bundle.get<T>(key);
    });
    return value;
}

// Marks a record whose table could not be read: createEnemy skips it (the read has logged why).
constexpr int32_t kUnreadEnemy = INT32_MIN;
} // namespace

int EnemyGenerator::getNextWaveInterVal(int w)
{
    // Only the time rule has a wait between waves, so the file and the name are fixed here.
    return waveValue<int>(LuaDataMgr::getInstance()->getL(ruleFile(GENERATOR_TIME)), m_timeName, w, "waveInterVal");
}

int EnemyGenerator::getNextBundleRecycle(int w, int type)
{
    return waveValue<int>(LuaDataMgr::getInstance()->getL(ruleFile(type)), ruleName(type), w, "recycle");
}

int EnemyGenerator::getNextBundleMax(int w, int type)
{
    return waveValue<int>(LuaDataMgr::getInstance()->getL(ruleFile(type)), ruleName(type), w, "bundleMax");
}

int EnemyGenerator::getNextBundleInterVal(int w, int b, int type)
{
    return bundleValue<int>(LuaDataMgr::getInstance()->getL(ruleFile(type)), ruleName(type), w, b, "bundleInterVal");
}

int EnemyGenerator::getNextGroupInterVal(int w, int b, int type)
{
    return bundleValue<int>(LuaDataMgr::getInstance()->getL(ruleFile(type)), ruleName(type), w, b, "timeInterVal");
}

int EnemyGenerator::getNextGroupMax(int w, int b, int type)
{
    return bundleValue<int>(LuaDataMgr::getInstance()->getL(ruleFile(type)), ruleName(type), w, b, "groupMax");
}

// The hero's x in the coordinates enemies are placed in. Outside the endless map the scroll offset
// is taken off: a hero at 400 with an offset of -300 stands at 700 on the map.
float EnemyGenerator::heroMapX() const
{
    const float x = mqd_player ? mqd_player->getPositionX() : 0.f;
    return endlessMap() || !m_map ? x : x - m_map->getMapOffsetX();
}

void EnemyGenerator::readEnemyLuaData(_ENEMY_ATTR* attr, const std::string& name, int w, int b, int type)
{
    // The record is cleared byte by byte, so it must stay plain data; a member such as std::string
    // would be destroyed by this.
    std::memset(attr, 0, sizeof *attr);
    const bool read = ELuna::guardedRead("wave rule", "the bundle's enemies are skipped", [&] {
        LuaTable rule(LuaDataMgr::getInstance()->getL(ruleFile(type)), name.c_str());
        LuaTable wave = rule.get<LuaTable>(w);
        LuaTable bundle = wave.get<LuaTable>(b);
        {
            LuaTable zombies = bundle.get<LuaTable>("zombieTable");
            LuaTable record = zombies.get<LuaTable>("enemyID");
            record.lenient();
            readEnemyAttrFields(attr, record);
        }
        QD_copyText(attr->action, bundle.get<std::string>("action"));
        attr->posY = bundle.get<float>("posY");
        attr->posX = bundle.get<float>("posX");
    });
    if (!read) {
        // A read may fail halfway, so what it had filled in is wiped. Zero alone would not do as a
        // mark, because 0 passes the range check in createEnemy as a zombie kind.
        std::memset(attr, 0, sizeof *attr);
        attr->enemyId = kUnreadEnemy;
        return;
    }
    // posX is a fraction of the width; a value above 1 asks for a random place. It is drawn once
    // per load, so the enemies made from this record share the spot until the next load.
    if (attr->posX > 1)
        attr->posX = RandomFloat(0, 1);
    const float L = endlessMap() ? windowWidth() : MAP_WIDTH;
    // The facing too is settled at load time, from where the hero stands then, and is not updated
    // as the bundle's later enemies appear.
    attr->facing = heroMapX() > attr->posX * L ? -1.f : 1.f;
}

void EnemyGenerator::updateEnemyLuaData(_ENEMY_ATTR* attr, int w, int b, int type)
{
    readEnemyLuaData(attr, ruleName(type), w, b, type);
}

void EnemyGenerator::updateGeneratorData(int w, int b, int type)
{
    // The time rule loads its own counters where it needs them; only the wave rule's are set here,
    // so that a time-rule replay does not restart the wave rule's bundle under it.
    if (type == GENERATOR_WAVE) {
        m_groupMax = getNextGroupMax(w, b, type);
        m_groupInterval = getNextGroupInterVal(w, b, type);
        m_group = 1;
    }
    // Each rule keeps its own record, so loading a bundle for one does not change what the other
    // creates next.
    updateEnemyLuaData(type == GENERATOR_TIME ? &enemyAttr2 : &enemyAttr, w, b, type);
}

// Collects the waves that may be replayed after the last one, those with a nonzero recycle value.
// With recycle values 0, 1, 1 the list is 2, 3.
void EnemyGenerator::initAllRecycleData(const std::string& ruleName, const std::string& timeName, int type)
{
    std::vector<int>& list = type == GENERATOR_TIME ? m_recycleVectorTime : m_recycleVector;
    list.clear();
    const int total = getTotalWave(ruleName, timeName, type);
    for (int w = 1; w <= total; ++w)
        if (getNextBundleRecycle(w, type) != 0)
            list.push_back(w);
}

void EnemyGenerator::initAllGateData(const std::string& ruleName, const std::string& timeName)
{
    // A rule the level names but the tables lack stays shut: the level runs without its enemies.
    auto readable = [this](const std::string& name, int type) {
        lua_State* L = LuaDataMgr::getInstance()->getL(ruleFile(type));
        if (!L)
            return false;
        lua_getglobal(L, name.c_str());
        const bool table = lua_istable(L, -1);
        // Popped whether or not it is a table, so the Lua stack is left as it was found.
        lua_pop(L, 1);
        if (!table)
            zge::logError("content: the level names the wave rule %s, which %s lacks; no enemies come from it",
                          name.c_str(), ruleFile(type));
        return table;
    };
    m_waveOpen = !ruleName.empty() && readable(ruleName, GENERATOR_WAVE);
    m_timeOpen = !timeName.empty() && readable(timeName, GENERATOR_TIME);
    // Everything is loaded for wave 1, bundle 1, so the first call of excute can create an enemy
    // without reading the tables again.
    if (m_waveOpen) {
        m_waveMax = getTotalWave(ruleName, timeName, GENERATOR_WAVE);
        m_bundleMax = getNextBundleMax(1, GENERATOR_WAVE);
        m_groupMax = getNextGroupMax(1, 1, GENERATOR_WAVE);
        m_bundleInterval = getNextBundleInterVal(1, 1, GENERATOR_WAVE);
        m_groupInterval = getNextGroupInterVal(1, 1, GENERATOR_WAVE);
        initAllRecycleData(ruleName, timeName, GENERATOR_WAVE);
        updateEnemyLuaData(&enemyAttr, 1, 1, GENERATOR_WAVE);
        // The clear-waves task takes its target from the rule itself, so the two cannot disagree.
        if (gateGeneralData.taskType == TASK_CLEAR_WAVES)
            gateGeneralData.taskParameter0 = m_waveMax;
    }
    if (m_timeOpen) {
        m_tWaveMax = getTotalWave(ruleName, timeName, GENERATOR_TIME);
        m_tBundleMax = getNextBundleMax(1, GENERATOR_TIME);
        m_tGroupMax = getNextGroupMax(1, 1, GENERATOR_TIME);
        m_tBundleInterval = getNextBundleInterVal(1, 1, GENERATOR_TIME);
        m_tGroupInterval = getNextGroupInterVal(1, 1, GENERATOR_TIME);
        m_tWaveInterval = getNextWaveInterVal(1);
        initAllRecycleData(ruleName, timeName, GENERATOR_TIME);
        updateEnemyLuaData(&enemyAttr2, 1, 1, GENERATOR_TIME);
    }
}

void EnemyGenerator::levelStart(GameMap* map)
{
    *this = EnemyGenerator();
    // Has to follow the reset, which would clear it, and precede initAllGateData, whose record
    // loading asks for the hero's place on the map.
    m_map = map;
    // The names must be stored before initAllGateData: getNextWaveInterVal reads m_timeName and
    // not the name passed along.
    m_waveName = gateGeneralData.waveRuleName;
    m_timeName = gateGeneralData.waveTimeRuleName;
    if (gateGeneralData.taskType == TASK_CLEAR_WAVES) {
        m_curWave = 1;
        m_nextWaveRequest = true;
    }
    initAllGateData(m_waveName, m_timeName);
    m_waveEnemyCount = 0;
    m_lastWave = false;
    // The call-up records are read once per level; GoOutOneCallUpZombie later takes its values
    // from them.
    readBatterierOrSchemeZombieData(&m_dogZombieAttr, "dogZombieAttr");
    readBatterierOrSchemeZombieData(&m_prisonerZombieAttr, "PrisonerZombieAttr");
    readBatterierOrSchemeZombieData(&m_normalZombieUpAttr, "normalZombieUpAttr");
}

// ---- wait checks ------------------------------------------------------------------------------------

bool EnemyGenerator::isTimeGenerating()
{
    const int32_t e = elapsedMs(m_clock, createStartTime);
    // After the last group of a bundle the longer-lived bundle wait applies, otherwise the wait
    // between groups.
    const int I = m_bundleWait ? m_bundleInterval : m_groupInterval;
    // A window of 49 ms either side of the interval: at 1000 ms it is open from 951 to 1049. A
    // call that falls past it does not create; excute then restarts the clock.
    if (e < I - 49 || e > I + 49)
        return false;
    m_bundleWait = false;
    m_generateNow = true;
    return true;
}

bool EnemyGenerator::isTimeRuleGenerating()
{
    const int32_t e = elapsedMs(m_tClock, createStartTimeForTimeRule);
    // The wave wait outranks the bundle wait, which outranks the wait between groups.
    const int I = m_tWaveWait ? m_tWaveInterval : m_tBundleWait ? m_tBundleInterval : m_tGroupInterval;
    if (e < I - 49 || e > I + 49)
        return false;
    // A finished wave wait also covers the bundle wait, so the first enemy of the new wave is not
    // held up twice.
    if (m_tWaveWait) {
        m_tWaveWait = false;
        m_tBundleWait = false;
    } else {
        m_tBundleWait = false;
    }
    m_tGenerateNow = true;
    return true;
}

// ---- the wave rule ----------------------------------------------------------------------------------

void EnemyGenerator::excute()
{
    m_clock = millisecondNow();
    // The first call skips the wait. Setting m_firstCall again further down is how a pass asks for
    // the next call to go ahead without one.
    if (m_firstCall) {
        m_firstCall = false;
    } else if (!isTimeGenerating()) {
        // The window was missed, so the wait begins anew. With a group interval of 1000, calls at
        // 940 and 1060 ms both fall outside 951 to 1049; the second is past 1050 and restarts the
        // clock.
        if (elapsedMs(m_clock, createStartTime) > m_groupInterval + 50)
            createStartTime = m_clock;
        return;
    }
    // Taken once before the loop, so it tells whether enemies from earlier calls are still on the
    // map.
    const bool enemiesLeft = m_map && !m_map->enemyArray.empty();
    while (m_generateNow) {
        if (m_replay) {
            if (!m_replayChosen) {
                // With no wave marked for replay the rule creates nothing more: later passes end
                // here as well.
                if (m_recycleVector.empty()) {
                    m_generateNow = false;
                    return;
                }
                const int r = Rand(0, static_cast<int>(m_recycleVector.size()));
                m_replayWave = r <= 0 ? 1 : r;
                m_bundleMax = getNextBundleMax(m_replayWave, GENERATOR_WAVE);
                m_bundle = 1;
                m_groupMax = getNextGroupMax(m_replayWave, 1, GENERATOR_WAVE);
                m_bundleInterval = getNextBundleInterVal(m_replayWave, 1, GENERATOR_WAVE);
                m_groupInterval = getNextGroupInterVal(m_replayWave, 1, GENERATOR_WAVE);
                // Also sets m_group back to 1, so the end-of-bundle branch below is not taken for
                // the wave just chosen.
                updateGeneratorData(m_replayWave, 1, GENERATOR_WAVE);
                m_replayChosen = true;
            }
            if (m_group == -1) {
                m_bundle = readRecursive(m_bundle, m_bundleMax);
                if (m_bundle == -1) {
                    m_replayChosen = false;
                    // The replayed wave is out but enemies of it or earlier ones remain. The pass
                    // stops and reports this through m_oneWaveOut; m_generateNow stays set, so the
                    // next call can choose a new wave at once.
                    if (enemiesLeft) {
                        m_oneWaveOut = true;
                        m_firstCall = true;
                        if (m_map)
                            ++m_map->waveStatistic;
                        return;
                    }
                    // The map is empty, so another wave is chosen within this same call.
                    continue;
                }
                updateGeneratorData(m_replayWave, m_bundle, GENERATOR_WAVE);
                m_bundleInterval = getNextBundleInterVal(m_replayWave, m_bundle, GENERATOR_WAVE);
                m_bundleWait = true;
            }
        } else if (m_group == -1) {
            m_bundle = readRecursive(m_bundle, m_bundleMax);
            // Bundles are used up, so the position moves on to the next wave; m_wave becomes -1
            // after the last.
            if (m_bundle == -1) {
                m_wave = readRecursive(m_wave, m_waveMax);
                if (gateGeneralData.taskType == TASK_CLEAR_WAVES) {
                    // Counted before the end check below, so the last wave is included. With 3
                    // waves the count goes 1, 2, 3; at the end of the third it would be 4, is held
                    // at 3, and allWavesShown is set.
                    if (++m_curWave > m_waveMax) {
                        m_curWave = m_waveMax;
                        if (m_map)
                            m_map->allWavesShown = true;
                    }
                    m_nextWaveRequest = true;
                }
                // The turn to replays. m_group is still -1 here, but choosing a replay wave resets
                // it.
                if (m_wave == -1) {
                    m_replay = true;
                    m_lastWave = true;
                    m_firstCall = true;
                    return;
                }
                m_bundleMax = getNextBundleMax(m_wave, GENERATOR_WAVE);
                m_bundle = 1;
                // Loads the new wave's first bundle before leaving, so m_group is 1 and the next
                // call creates its first enemy without a bundle wait. On an empty map the code
                // falls through and the bundle wait applies.
                if (enemiesLeft) {
                    m_oneWaveOut = true;
                    m_firstCall = true;
                    if (m_map)
                        ++m_map->waveStatistic;
                    updateGeneratorData(m_wave, 1, GENERATOR_WAVE);
                    return;
                }
            }
            updateGeneratorData(m_wave, m_bundle, GENERATOR_WAVE);
            m_bundleInterval = getNextBundleInterVal(m_wave, m_bundle, GENERATOR_WAVE);
            // Loading a bundle creates nothing in this pass: the enemy comes after the bundle
            // interval, when isTimeGenerating has cleared the flag.
            m_bundleWait = true;
        }
        if (!m_bundleWait) {
            createEnemy(enemyAttr, true, false);
            // Moves on after each enemy; -1 here sends the next pass into the end-of-bundle
            // branch.
            m_group = readRecursive(m_group, m_groupMax);
        }
        // The next wait counts from this pass, whether it created an enemy or only loaded a
        // bundle.
        createStartTime = m_clock;
        m_generateNow = false;
    }
}

// ---- the time rule ----------------------------------------------------------------------------------

void EnemyGenerator::excuteForTime()
{
    m_tClock = millisecondNow();
    if (m_tFirstCall) {
        m_tFirstCall = false;
    } else if (!isTimeRuleGenerating()) {
        // The restart is measured against the wave interval, whichever wait is running.
        if (elapsedMs(m_tClock, createStartTimeForTimeRule) > m_tWaveInterval + 50)
            createStartTimeForTimeRule = m_tClock;
        return;
    }
    // Sets the counters that updateGeneratorData leaves alone for the time rule. m_tGroup becomes
    // 1, so the pass after the wait creates an enemy.
    auto loadBundle = [this](int w, int b) {
        m_tGroupMax = getNextGroupMax(w, b, GENERATOR_TIME);
        m_tGroupInterval = getNextGroupInterVal(w, b, GENERATOR_TIME);
        m_tGroup = 1;
        updateEnemyLuaData(&enemyAttr2, w, b, GENERATOR_TIME);
        m_tBundleInterval = getNextBundleInterVal(w, b, GENERATOR_TIME);
    };
    while (m_tGenerateNow) {
        if (m_tReplay) {
            if (!m_tReplayChosen) {
                if (m_recycleVectorTime.empty()) {
                    m_tGenerateNow = false;
                    return;
                }
                const int r = Rand(0, static_cast<int>(m_recycleVectorTime.size()));
                // An index outside the list falls back to its first entry, so the read below stays
                // within the vector.
                const size_t at =
                    r >= 0 && static_cast<size_t>(r) < m_recycleVectorTime.size() ? static_cast<size_t>(r) : 0;
                m_tReplayWave = m_recycleVectorTime[at];
                m_tBundleMax = getNextBundleMax(m_tReplayWave, GENERATOR_TIME);
                m_tBundle = 1;
                m_tGroupMax = getNextGroupMax(m_tReplayWave, 1, GENERATOR_TIME);
                m_tBundleInterval = getNextBundleInterVal(m_tReplayWave, 1, GENERATOR_TIME);
                m_tGroupInterval = getNextGroupInterVal(m_tReplayWave, 1, GENERATOR_TIME);
                // For the time rule this loads only the enemy record; the counters are set by the
                // lines around it.
                updateGeneratorData(m_tReplayWave, 1, GENERATOR_TIME);
                m_tReplayChosen = true;
            }
            if (m_tGroup == -1) {
                if (!m_tWaveWait && !m_tBundleWait)
                    loadBundle(m_tReplayWave, m_tBundle);
                m_tBundleWait = true;
                m_tBundle = readRecursive(m_tBundle, m_tBundleMax);
                // The replayed wave is used up. Clearing m_tReplayChosen makes the next pass draw
                // another one, after a wave wait.
                if (m_tBundle == -1) {
                    m_tReplayChosen = false;
                    m_tWaveWait = true;
                    m_tBundleWait = false;
                    return;
                }
            }
        } else if (m_tGroup == -1) {
            // The order differs from the wave rule: the bundle at m_tBundle is loaded first, and
            // the index then moves on. With m_tBundle at 1, bundle 1 is loaded and the index
            // stands at 2 during the wait.
            if (!m_tWaveWait && !m_tBundleWait)
                loadBundle(m_tWave, m_tBundle);
            m_tBundleWait = true;
            m_tBundle = readRecursive(m_tBundle, m_tBundleMax);
            if (m_tBundle == -1) {
                m_tWave = readRecursive(m_tWave, m_tWaveMax);
                if (m_tWave == -1) {
                    // One enemy of the record just loaded still goes out before the rule turns to
                    // replays.
                    createEnemy(enemyAttr2, false, false);
                    m_tReplay = true;
                    return;
                }
                m_tBundleMax = getNextBundleMax(m_tWave, GENERATOR_TIME);
                // The interval belongs to the wave about to start, not to the one that has ended.
                m_tWaveInterval = getNextWaveInterVal(m_tWave);
                m_tBundle = 1;
                m_tWaveWait = true;
                m_tBundleWait = false;
                // Leaves without stamping the start time, so the wave wait counts from the last
                // pass that reached the end of the loop.
                return;
            }
        }
        // As in the wave rule, a pass that began a bundle wait creates nothing.
        if (!m_tBundleWait) {
            createEnemy(enemyAttr2, false, false);
            m_tGroup = readRecursive(m_tGroup, m_tGroupMax);
        }
        createStartTimeForTimeRule = m_tClock;
        m_tGenerateNow = false;
    }
}

// ---- creating enemies -------------------------------------------------------------------------------

float EnemyGenerator::keepOutOfHero(float a, float h)
{
    // Keeps a new enemy at least 200 from the hero by pushing it further out on its own side. With
    // the hero at 500, 600 becomes 800, 450 becomes 250, and 700 stays. An enemy exactly on the
    // hero goes to the left, to 300.
    if (a > h && a < h + 200)
        return a + 200;
    if (a <= h && a > h - 200)
        return a - 200;
    return a;
}

zge::Node* EnemyGenerator::parent() const
{
    if (!m_map)
        return nullptr;
    // Must match the coordinates used for placing: window coordinates go with the map node, map
    // coordinates with its layer.
    return endlessMap() ? static_cast<zge::Node*>(m_map) : m_map->mapLayer;
}

void EnemyGenerator::addToMap(Enemy* enemy, int z)
{
    if (zge::Node* p = parent())
        p->addChild(enemy, z, kEnemyTag);
    // The array is what the wave rule checks to see whether enemies are left, so an enemy missing
    // from it would let the next wave come early.
    if (m_map)
        m_map->enemyArray.pushBack(enemy);
    // Counts call-ups and boxes too, not just the enemies of the rules.
    ++scoreSettleIndex.levelSpawnCount;
}

Enemy* EnemyGenerator::createEnemy(const _ENEMY_ATTR& attr, bool waveEnemy, bool boxEnemy)
{
    // Comes before the range check, which would otherwise report the marker as a missing kind.
    if (attr.enemyId == kUnreadEnemy)
        return nullptr;
    if (attr.enemyId < 0 || attr.enemyId >= ZOMBIE_KIND_COUNT) {
        // A table naming a kind that does not exist: skip it rather than build a figure-less enemy.
        if (m_reportedKinds.insert(attr.enemyId).second)
            zge::logError("wave tables: enemy kind %d does not exist; its enemies are skipped", attr.enemyId);
        return nullptr;
    }
    const float a0 = attr.posX * (endlessMap() ? windowWidth() : MAP_WIDTH);
    // Uses the hero's place at this moment, while the fraction in the record was fixed when the
    // bundle was loaded.
    const float a = keepOutOfHero(a0, heroMapX());
    Enemy* e = Enemy::create(attr.enemyId, attr.enemySpeed, attr.enemyAttackScope, attr.enemyLifeMax,
                             attr.enemyAttackValue, attr.enemyDefenceValue, attr.enemyAIType, attr.enemySpecialSkillID,
                             attr.action, zge::Vec2(a, kGroundY), attr.facing, waveEnemy, boxEnemy,
                             attr.enemyDropBaoXiangId, attr.enemyAttackCollosionFrame);
    if (!e)
        return nullptr;
    applyEnemyRecord(e, attr);
    const std::string action = attr.action;
    int z = 0;
    if (action == "appearance_ground" || action == "appearance_air")
        z = sceneId == 2 ? -4 : -3; // behind the ground strip, which is at -3 in scene 2
    addToMap(e, z);
    // Enemies of the time rule and call-ups pass false and stay out of this count.
    if (waveEnemy)
        ++m_waveEnemyCount;
    return e;
}

// ---- call-ups ---------------------------------------------------------------------------------------

void EnemyGenerator::excuteCallbackZombie(int kind)
{
    if (kind == ZOMBILE_ID_LADY) {
        // Either none or one. With none the queue is still marked active, and callUpZombieGoOut
        // clears it on its next call if nothing else is waiting.
        const int n = static_cast<int>(QD_lrand() & 1);
        callUpZombie.pendingRisen += n;
        if (m_map)
            m_map->ladyCallUpCount += n;
        callUpZombie.active = 1;
    } else if (kind == ZOMBILE_ID_ARMOR) {
        // The remainder is 0 to 2, so one to three dogs are added to those still waiting.
        callUpZombie.pendingDogs += static_cast<int>(QD_lrand() % 3) + 1;
        callUpZombie.active = 1;
    } else if (kind == ZOMBILE_ID_ARMOR_01) {
        // An even draw calls one to five dogs, an odd one calls one or two prisoners.
        if ((QD_lrand() & 1) == 0)
            callUpZombie.pendingDogs += static_cast<int>(QD_lrand() % 5) + 1;
        else
            callUpZombie.pendingPrisoners += static_cast<int>(QD_lrand() & 1) + 1;
        callUpZombie.active = 1;
    }
}

// Sends out at most one zombie per call. A kind with nothing waiting still uses up its turn: with
// 1 risen and 2 dogs queued, the calls give a risen, a dog, nothing, nothing, a dog, and the sixth
// call resets the queue.
void EnemyGenerator::callUpZombieGoOut()
{
    CallUpZombie& q = callUpZombie;
    if (!q.active)
        return;
    if (q.pendingRisen == 0 && q.pendingDogs == 0 && q.pendingPrisoners == 0) {
        initAllCallUpZombieArray();
        return;
    }
    // The kinds take turns: risen, dog, prisoner, and round again.
    if (!q.risenServed) {
        q.risenServed = 1;
        // Opening the later turns here is what lets the round repeat.
        q.dogServed = 0;
        q.prisonerServed = 0;
        if (q.pendingRisen > 0) {
            --q.pendingRisen;
            GoOutOneCallUpZombie(ZOMBILE_ID_UP, m_normalZombieUpAttr);
        }
        return;
    }
    if (!q.dogServed) {
        q.dogServed = 1;
        q.prisonerServed = 0;
        if (q.pendingDogs > 0) {
            --q.pendingDogs;
            GoOutOneCallUpZombie(ZOMBILE_ID_DOG, m_dogZombieAttr);
        }
        return;
    }
    if (q.prisonerServed)
        return;
    q.prisonerServed = 1;
    // The last turn of the round reopens the first, so the next call starts again with the risen.
    q.risenServed = 0;
    q.dogServed = 0;
    if (q.pendingPrisoners > 0) {
        --q.pendingPrisoners;
        GoOutOneCallUpZombie(ZOMBILE_ID_PRISONER, m_prisonerZombieAttr);
    }
}

// The kind comes from the argument and only the values from the record. Unlike createEnemy it does
// not keep the place clear of the hero, so a call-up may appear close to him.
Enemy* EnemyGenerator::GoOutOneCallUpZombie(int kind, const _ENEMY_ATTR& attr)
{
    const float W = windowWidth();
    const bool endless = endlessMap();
    float x = 0, facing = 1;
    std::string action = "appearance_air";
    // Dogs start outside the edges and run in, so they begin with the move action; the other kinds
    // appear within the map.
    if (kind == ZOMBILE_ID_DOG) {
        action = "1st_move";
        if (RandomInt(0, 2) == 0) {
            x = RandomFloat(-150, -50);
            facing = 1;
        } else {
            // Beyond the right edge: from the window's width on the endless map, from fixed map
            // coordinates elsewhere.
            x = endless ? RandomFloat(W + 50, W + 150) : RandomFloat(2092, 2192);
            facing = -1;
        }
    } else {
        const float right = kind == ZOMBILE_ID_PRISONER ? 2032.f : 2022.f;
        x = endless ? RandomFloat(10, W - 10) : RandomFloat(20, right);
        facing = RandomInt(0, 2) == 1 ? -1.f : 1.f;
    }
    // Created as neither wave enemy nor box, so a call-up does not add to m_waveEnemyCount.
    Enemy* e = Enemy::create(kind, attr.enemySpeed, attr.enemyAttackScope, attr.enemyLifeMax, attr.enemyAttackValue,
                             attr.enemyDefenceValue, attr.enemyAIType, attr.enemySpecialSkillID, action,
                             zge::Vec2(x, kGroundY), facing, false, false, attr.enemyDropBaoXiangId,
                             attr.enemyAttackCollosionFrame);
    if (!e)
        return nullptr;
    applyEnemyRecord(e, attr);
    // The depth is fixed for call-ups, dogs included, where createEnemy derives it from the action
    // and the scene.
    addToMap(e, -3);
    return e;
}

// Writes the position in both rules and the waiting call-ups without changing them. An index of -1
// in the output means that level of counting has run out.
void EnemyGenerator::writeState(zge::DumpWriter& w) const
{
    w.field("waveIndex", m_wave);
    w.field("bundleIndex", m_bundle);
    w.field("groupIndex", m_group);
    w.field("waveMax", m_waveMax);
    w.field("replay", m_replay);
    w.field("timeWaveIndex", m_tWave);
    w.field("timeBundleIndex", m_tBundle);
    w.field("timeGroupIndex", m_tGroup);
    w.field("timeReplay", m_tReplay);
    w.field("waveEnemyCount", m_waveEnemyCount);
    w.field("oneWaveOut", m_oneWaveOut);
    w.field("lastWave", m_lastWave);
    w.field("curWave", m_curWave);
    w.key("callUp");
    w.beginObject();
    w.field("risen", static_cast<int>(callUpZombie.pendingRisen));
    w.field("dogs", static_cast<int>(callUpZombie.pendingDogs));
    w.field("prisoners", static_cast<int>(callUpZombie.pendingPrisoners));
    w.endObject();
    // This counter is kept by the map, so it reads 0 before a level has set one.
    w.field("ladyCallUpCount", m_map ? m_map->ladyCallUpCount : 0);
}
