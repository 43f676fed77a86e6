#ifndef ZOMBIE_METAGAMEDATA_H
#define ZOMBIE_METAGAMEDATA_H

// Material goods, achievements, daily login rewards and tutorial texts.

#include <cstdint>
#include <string>

constexpr int DAOJU_GOODS_COUNT = 15;
constexpr int ARCHIEVE_COUNT = 21;
constexpr int DAY_LOGIN_GIFT_COUNT = 7;

struct _shopDaoJuItem {
    int32_t itemId;
    char itemName[64];
    int32_t materialId;  // saved material count it adds to: 6-8 metals, 9-20 blueprints
    int32_t materialNum;
    int32_t currencyType;  // 0 gold, 1 blue diamonds
    float itemPrice;       // paid as its integer part
    char itemDesc[256];
};

struct _ARCHIEVE_S {
    int32_t archieveID;
    uint8_t reached;
    char name[67];
    int32_t archieveType;
    int32_t parameter0;
    int32_t parameter1;
    int32_t rewardItemType;  // 0 gold, 1 blue diamonds
    int32_t rewardItemAmount;
};

struct DayLoginGift {
    int32_t dayId;
    int32_t rewardType;    // 0 currency, 1 material
    int32_t rewardItemId;  // currency: 0 gold, 1 diamonds; material: 0 copper, 1 silver, 2 gold
    int32_t rewardNum;
};

extern _shopDaoJuItem m_DaoJuDatas[DAOJU_GOODS_COUNT];
extern _ARCHIEVE_S archieveData[ARCHIEVE_COUNT];
extern DayLoginGift dayLoginGift[DAY_LOGIN_GIFT_COUNT];

void initShopDaoJuNormalData(int i);
void parseArchieveLuaData(int i);
/// True when an achievement is reached and not yet collected. Re-reads all 21 and sets their
/// reached flags, so hero unlocks that wait for an achievement can see them.
bool isHaveAchivement();
/// The reached rule of one achievement against the saved counters.
bool isArchieveReached(const _ARCHIEVE_S& a);
/// The saved counter and the goal of a counted achievement (types 0-4 and 6); false for type 5, a
/// type-0 selector that never counts and unknown types.
bool archieveCounterAndGoal(const _ARCHIEVE_S& a, int& counter, int& goal);
/// counter / goal >= 1 in single precision; a goal of 0 or less is met when the counter reaches it.
bool isArchieveGoalMet(int counter, int goal);
void initDayLoginGiftStruct();
/// "desc" of row `index` of the table "guide".
std::string getBeginnerGuideDesc(unsigned char index);

#endif
