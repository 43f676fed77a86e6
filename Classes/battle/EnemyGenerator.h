#ifndef ZOMBIE_ENEMYGENERATOR_H
#define ZOMBIE_ENEMYGENERATOR_H

// EnemyGenerator: brings a level's zombies. Two schedules read from the level's tables, the wave rule
// ("lua/TollGate.lua") and the time rule ("lua/TollGateTime.lua"), each a counter of waves, bundles
// and groups (one enemy a group) whose waits are checked every frame against the clock, and the
// call-up queue through which lady and armor zombies summon others.

#include "battle/BattleSystems.h"
#include "data/EnemyData.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

class Enemy;
namespace zge {
class DumpWriter;
}

enum __GENERATOR_TYPE : int { GENERATOR_WAVE = 0, GENERATOR_TIME = 1 };

/// Copies the record's values that the constructor does not take (intervals, knock-back, offsets,
/// physics) onto the enemy.
void applyEnemyRecord(Enemy* enemy, const _ENEMY_ATTR& attr);

class EnemyGenerator : public BattleGenerator {
public:
    EnemyGenerator() = default;
    explicit EnemyGenerator(GameMap* map) { levelStart(map); }

    /// The map's level start: reads the level's rules and resets every counter.
    void levelStart(GameMap* map) override;

    // BattleGenerator
    bool isOneWaveOut() const override { return m_oneWaveOut; }
    void setOneWaveOut(bool on) override { m_oneWaveOut = on; }
    bool isWaveRuleOpen() const override { return m_waveOpen; }
    void excute() override;
    bool isTimeRuleOpen() const override { return m_timeOpen; }
    void excuteForTime() override;
    void callUpZombieGoOut() override;
    void excuteCallbackZombie(int kind) override;
    int getWaveEnemyCount() const override { return m_waveEnemyCount; }
    void setWaveEnemyCount() override { --m_waveEnemyCount; }
    void clearCallUpArrays() override { initAllCallUpZombieArray(); }

    bool isTimeGenerating();
    bool isTimeRuleGenerating();
    /// Null when the record's kind is no zombie kind (logged once per kind) or no figure could be made.
    Enemy* createEnemy(const _ENEMY_ATTR& attr, bool waveEnemy, bool boxEnemy);
    Enemy* GoOutOneCallUpZombie(int kind, const _ENEMY_ATTR& attr);
    /// x an enemy asked for at `a` is given, never within 200 px of the hero at `h`.
    static float keepOutOfHero(float a, float h);

    bool getIsOneWaveEnemyOut() const { return m_oneWaveOut; }
    void setIsOneWaveEnemyOut(bool on) { m_oneWaveOut = on; }
    bool getIsWaveRuleOpen() const { return m_waveOpen; }
    bool getIsTimeRuleOpen() const { return m_timeOpen; }
    bool getIsComeWaveEnemyLastOne() const { return m_lastWave; }
    void setIsComeWaveEnemyLastOne(bool on) { m_lastWave = on; }
    bool getNextWaveComeOut() const { return m_nextWaveRequest; }
    void setNextWaveComeOut(bool on) { m_nextWaveRequest = on; }
    void setIsExcuteOneTime(bool on) { m_firstCall = on; }
    int getWaveIndex() const { return m_wave; }
    int getWaveBundleIndex() const { return m_bundle; }
    int getWaveGroupIndex() const { return m_group; }
    int getTimeWaveIndex() const { return m_tWave; }
    int getTimeBundleIndex() const { return m_tBundle; }
    int getTimeGroupIndex() const { return m_tGroup; }
    int getCurWave() const { return m_curWave; }
    int getTotalWaves() const { return m_waveMax; }
    bool isReplaying() const { return m_replay; }
    bool isTimeReplaying() const { return m_tReplay; }
    const std::vector<int>& recycleWaves() const { return m_recycleVector; }
    const std::vector<int>& recycleTimeWaves() const { return m_recycleVectorTime; }
    int replayWave() const { return m_replayWave; }
    int timeReplayWave() const { return m_tReplayWave; }

    // ---- table readers (type: GENERATOR_WAVE or GENERATOR_TIME) -------------------------------
    int getTotalWave(const std::string& ruleName, const std::string& timeName, int type);
    int getNextWaveInterVal(int w);
    int getNextBundleRecycle(int w, int type);
    int getNextBundleMax(int w, int type);
    int getNextBundleInterVal(int w, int b, int type);
    int getNextGroupInterVal(int w, int b, int type);
    int getNextGroupMax(int w, int b, int type);
    void readEnemyLuaData(_ENEMY_ATTR* attr, const std::string& name, int w, int b, int type);
    void updateEnemyLuaData(_ENEMY_ATTR* attr, int w, int b, int type);
    void updateGeneratorData(int w, int b, int type);
    void initAllRecycleData(const std::string& ruleName, const std::string& timeName, int type);
    void initAllGateData(const std::string& ruleName, const std::string& timeName);

    /// The harness's view of the counters.
    void writeState(zge::DumpWriter& w) const;

private:
    const std::string& ruleName(int type) const { return type == GENERATOR_TIME ? m_timeName : m_waveName; }
    static const char* ruleFile(int type);
    zge::Node* parent() const;
    float heroMapX() const;
    void addToMap(Enemy* enemy, int z);

    std::string m_waveName, m_timeName;
    GameMap* m_map = nullptr;
    bool m_waveOpen = false, m_timeOpen = false;

    // wave rule
    int m_wave = 1, m_bundle = 1, m_group = 1;
    int m_waveMax = 0, m_bundleMax = 0, m_groupMax = 0, m_bundleInterval = 0, m_groupInterval = 0;
    bool m_generateNow = true, m_firstCall = true, m_bundleWait = false, m_replay = false, m_replayChosen = false;
    bool m_oneWaveOut = false, m_lastWave = false, m_nextWaveRequest = false;
    int m_replayWave = 0;
    int32_t m_clock = 0;

    // time rule
    int m_tWave = 1, m_tBundle = 1, m_tGroup = 1;
    int m_tWaveMax = 0, m_tBundleMax = 0, m_tGroupMax = 0, m_tBundleInterval = 0, m_tGroupInterval = 0;
    int m_tWaveInterval = 0;
    bool m_tGenerateNow = true, m_tFirstCall = true, m_tBundleWait = true, m_tWaveWait = false;
    bool m_tReplay = false, m_tReplayChosen = false;
    int m_tReplayWave = 0;
    int32_t m_tClock = 0;

    std::vector<int> m_recycleVector, m_recycleVectorTime;
    int m_curWave = 0;
    int m_waveEnemyCount = 0;
    _ENEMY_ATTR m_dogZombieAttr{}, m_prisonerZombieAttr{}, m_normalZombieUpAttr{};
    std::set<int> m_reportedKinds;
};

#endif
