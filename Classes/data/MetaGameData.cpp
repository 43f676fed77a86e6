/*
 * Copies shop goods, achievements, daily gifts and tutorial texts out of the Lua tables, and
 * decides which achievements are reached. Goods, achievements and gifts land in global arrays that
 * later reads overwrite, while a tutorial text is returned directly. For achievements,
 * isHaveAchivement reads each record again, and isArchieveReached compares it with the player's
 * progress, obtained through the callbacks of gameProgressView.
 */
#include "data/MetaGameData.h"

#include "data/GameProgressView.h"
#include "data/LuaDataMgr.h"
#include "data/ReadString.h"
#include "ZombileTools/TextTools.h"

#include <cstring>

using ELuna::LuaTable;

_shopDaoJuItem m_DaoJuDatas[DAOJU_GOODS_COUNT];
_ARCHIEVE_S archieveData[ARCHIEVE_COUNT];
DayLoginGift dayLoginGift[DAY_LOGIN_GIFT_COUNT];

namespace {
std::string tr(const std::string& key) { return ReadString::getInstance()->parse(key); }

// Calls a progress callback, or gives the zero value of its return type when none is set: 0 for a
// counter, false for a yes-or-no question.
template <typename F, typename... A>
auto ask(const F& f, A... args) -> decltype(f(args...))
{
    return f ? f(args...) : decltype(f(args...))();
}
} // namespace

void initShopDaoJuNormalData(int i)
{
    if (i < 0 || i >= DAOJU_GOODS_COUNT)
        return;
    std::string name = "DaoJuShow_" + std::to_string(i);
    ELuna::guardedRead("shop goods", "the goods keep what was read", [&] {
        LuaTable t(LuaDataMgr::getInstance()->getL("lua/shopGameDaoJu.lua"), name.c_str());
        // The record is not cleared first, so fields that a broken read does not get to keep their
        // earlier contents.
        _shopDaoJuItem& d = m_DaoJuDatas[i];
        d.itemId = t.get<int>("itemId");
        QD_copyText(d.itemName, tr(t.get<std::string>("itemName")));
        d.materialId = t.get<int>("materialId");
        d.materialNum = t.get<int>("materialNum");
        d.currencyType = t.get<int>("currencyType");
        d.itemPrice = t.get<float>("itemPrice");
        QD_copyText(d.itemDesc, tr(t.get<std::string>("itemDesc")));
        t.releaseRef();
    });
}

void parseArchieveLuaData(int i)
{
    if (i < 0 || i >= ARCHIEVE_COUNT)
        return;
    _ARCHIEVE_S& a = archieveData[i];
    // This also clears the reached flag, which is not in the table. After a call from elsewhere
    // the flag stays 0 until isHaveAchivement sets it again.
    std::memset(&a, 0, sizeof a);
    std::string name = "chengJiu" + std::to_string(i);
    ELuna::guardedRead("achievement", "the achievement reads as 0", [&] {
        LuaTable t(LuaDataMgr::getInstance()->getL("lua/archieveMentAttr.lua"), name.c_str());
        t.lenient();
        a.archieveID = t.get<int>("archieveID");
        QD_copyText(a.name, tr(t.get<std::string>("archieveName")));
        a.archieveType = t.get<int>("archieveType");
        a.parameter0 = t.get<int>("parameter0");
        a.parameter1 = t.get<int>("parameter1");
        a.rewardItemType = t.get<int>("rewardItemType");
        a.rewardItemAmount = t.get<int>("rewardItemAmount");
        t.releaseRef();
    });
}

// For most types parameter0 is the goal. Type 0 uses it as the selector and takes the goal from
// parameter1: with parameters 2 and 50, the counter is specialEnemyKills(2) and the goal 50. Both
// outputs are written even when the result is false.
bool archieveCounterAndGoal(const _ARCHIEVE_S& a, int& counter, int& goal)
{
    const GameProgressView& p = gameProgressView();
    counter = 0;
    goal = a.parameter0;
    switch (a.archieveType) {
    case 0:
        if (a.parameter0 < 0 || a.parameter0 > 2)
            return false;  // other selectors never count
        counter = ask(p.specialEnemyKills, a.parameter0);
        goal = a.parameter1;
        return true;
    case 1: counter = ask(p.weaponsOwned); return true;
    case 2: counter = ask(p.revivesUsed); return true;
    case 3: counter = ask(p.goldEarned); return true;
    case 4: counter = ask(p.bestCombo); return true;
    case 6: counter = ask(p.enemiesKilled); return true;
    default: return false;
    }
}

bool isArchieveGoalMet(int counter, int goal)
{
    // With counter 0 and goal 0 this gives true, whereas 0 / 0 in floating point is not a number
    // and would compare as false.
    if (goal <= 0)
        return counter >= goal;  // no division by a zero or negative goal
    // The casts keep the fraction: 49 of 50 gives 0.98 and is not met, 50 of 50 gives 1 and is.
    return static_cast<float>(counter) / static_cast<float>(goal) >= 1.0f;
}

bool isArchieveReached(const _ARCHIEVE_S& a)
{
    // Type 5 is a yes-or-no question about one gate, without a counter, so it is settled before
    // the counted types.
    if (a.archieveType == 5)
        return ask(gameProgressView().gatePassed, a.parameter0);
    int counter = 0;
    int goal = 0;
    return archieveCounterAndGoal(a, counter, goal) && isArchieveGoalMet(counter, goal);
}

bool isHaveAchivement()
{
    bool waiting = false;
    // The loop does not stop at the first uncollected achievement, because the flags of the later
    // ones must be refreshed too.
    for (int i = 0; i < ARCHIEVE_COUNT; ++i) {
        parseArchieveLuaData(i);
        _ARCHIEVE_S& a = archieveData[i];
        // Must follow the parse, which supplies the type and parameters and resets this flag.
        a.reached = isArchieveReached(a) ? 1 : 0;
        if (a.reached && !ask(gameProgressView().archieveCollected, i))
            waiting = true;
    }
    return waiting;
}

void initDayLoginGiftStruct()
{
    ELuna::guardedRead("daily gift", "the gifts keep what was read", [&] {
        LuaTable t(LuaDataMgr::getInstance()->getL("lua/everyDayLoginReward.lua"), "dayReward");
        t.lenient();
        for (int i = 0; i < DAY_LOGIN_GIFT_COUNT; ++i) {
            // Lua rows count from 1: gift 0 comes from row 1 and gift 6 from row 7.
            LuaTable row = t.get<LuaTable>(i + 1);
            dayLoginGift[i].dayId = row.get<int>("dayId");
            dayLoginGift[i].rewardType = row.get<int>("rewardType");
            dayLoginGift[i].rewardItemId = row.get<int>("rewardItemId");
            dayLoginGift[i].rewardNum = row.get<int>("rewardNum");
            row.releaseRef();
        }
        t.releaseRef();
    });
}

std::string getBeginnerGuideDesc(unsigned char index)
{
    std::string desc;
    ELuna::guardedRead("tutorial text", "no text", [&] {
        LuaTable t(LuaDataMgr::getInstance()->getL("lua/beginnerGuide.lua"), "guide");
        // The index is used as the row key unchanged, without the shift by one that the daily
        // gifts need.
        LuaTable row = t.get<LuaTable>(static_cast<int>(index));
        desc = row.get<std::string>("desc");
    });
    return desc;
}
