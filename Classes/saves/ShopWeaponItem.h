#ifndef ZOMBIE_SHOPWEAPONITEM_H
#define ZOMBIE_SHOPWEAPONITEM_H

#include <cstddef>
#include <cstdint>

/// One weapon of the shop. The eight entries are also written to the shop file exactly as they sit
/// in memory, so this layout is a file format: 1220 bytes, little-endian, no padding, never reorder.
struct _shopWeaponItem {
    char name[128];                          // translated "weaponName"
    int32_t weaponImageId;
    int32_t weaponBlueDimondCost;
    int32_t weaponGoldMoneyCost;
    int32_t weaponBulletCapacity;
    float weaponShotPowerPertage;
    float weaponShotSpeedPertage;
    float weaponBulletCapacityPertage;
    char description[1024];                  // translated "weaponDescr"
    int32_t weaponLevel;
    int32_t weaponPurchaseParameter;         // level number counted from 1; 0 = never owned by progress
    float weaponShotPowerUpdatePertage;
    float weaponShotSpeedUpdatePertage;
    float weaponBulletCapacityUpdatePertage;
    int32_t weaponAttackUpdateAdd;
    int32_t weaponBulletUpdateCapacityAdd;
    int32_t weaponPurchaseType;              // below 2 means owned
    uint8_t reserved[8];                     // never written; zero
};

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the shop file is a little-endian byte image");
static_assert(sizeof(float) == 4 && sizeof(int32_t) == 4, "the shop file stores 4-byte numbers");
static_assert(sizeof(_shopWeaponItem) == 1220, "shop weapon entry must stay 1220 bytes");
static_assert(offsetof(_shopWeaponItem, name) == 0, "layout");
static_assert(offsetof(_shopWeaponItem, weaponImageId) == 128, "layout");
static_assert(offsetof(_shopWeaponItem, weaponBlueDimondCost) == 132, "layout");
static_assert(offsetof(_shopWeaponItem, weaponGoldMoneyCost) == 136, "layout");
static_assert(offsetof(_shopWeaponItem, weaponBulletCapacity) == 140, "layout");
static_assert(offsetof(_shopWeaponItem, weaponShotPowerPertage) == 144, "layout");
static_assert(offsetof(_shopWeaponItem, weaponShotSpeedPertage) == 148, "layout");
static_assert(offsetof(_shopWeaponItem, weaponBulletCapacityPertage) == 152, "layout");
static_assert(offsetof(_shopWeaponItem, description) == 156, "layout");
static_assert(offsetof(_shopWeaponItem, weaponLevel) == 1180, "layout");
static_assert(offsetof(_shopWeaponItem, weaponPurchaseParameter) == 1184, "layout");
static_assert(offsetof(_shopWeaponItem, weaponShotPowerUpdatePertage) == 1188, "layout");
static_assert(offsetof(_shopWeaponItem, weaponShotSpeedUpdatePertage) == 1192, "layout");
static_assert(offsetof(_shopWeaponItem, weaponBulletCapacityUpdatePertage) == 1196, "layout");
static_assert(offsetof(_shopWeaponItem, weaponAttackUpdateAdd) == 1200, "layout");
static_assert(offsetof(_shopWeaponItem, weaponBulletUpdateCapacityAdd) == 1204, "layout");
static_assert(offsetof(_shopWeaponItem, weaponPurchaseType) == 1208, "layout");
static_assert(offsetof(_shopWeaponItem, reserved) == 1212, "layout");

/// Entries in the shop, indexed by weapon.
constexpr int SHOP_WEAPON_COUNT = 8;

/// The shop's weapon entries: loaded from the shop file, or built from the weapon tables and saved.
extern _shopWeaponItem m_datas[SHOP_WEAPON_COUNT];

#endif
