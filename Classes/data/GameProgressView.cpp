/*
 * Gives the configuration readers one shared progress view and one current player record, which is
 * either a registered record or a built-in one.
 */
#include "data/GameProgressView.h"

#include "data/PlayerRecord.h"

GameProgressView& gameProgressView()
{
    static GameProgressView view;
    return view;
}

int progressWeaponUpdateLevel(int weapon)
{
    auto& f = gameProgressView().weaponUpdateLevel;
    return f ? f(weapon) : 0;
}

int progressHeroSkillLevel(int hero)
{
    auto& f = gameProgressView().heroSkillLevel;
    return f ? f(hero) : 0;
}

namespace {
PlayerRecord g_standAlonePlayer;
PlayerRecord* g_playerTarget = nullptr;
} // namespace

PlayerRecord& currentPlayerRecord() { return g_playerTarget ? *g_playerTarget : g_standAlonePlayer; }

// The pointer is only borrowed, so the record must outlive its registration; null switches back to
// the built-in record.
void setPlayerRecordTarget(PlayerRecord* record) { g_playerTarget = record; }
