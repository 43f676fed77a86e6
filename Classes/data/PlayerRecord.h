#ifndef ZOMBIE_PLAYERRECORD_H
#define ZOMBIE_PLAYERRECORD_H

#include <cstdint>

/// Hero attributes of the current hero, copied from "playerAttrRoleA<h>"."playerId".
struct PlayerHeroAttr {
    int32_t playerImageId = 0;
    char playerName[256] = {};
    int32_t playerLevel = 0;
    int32_t playerExp = 0;
    int32_t playerMaxLife = 0;
    int32_t playerDefenceValue = 0;
    int32_t playerAttackValue = 0;
    float playerSpeed = 0;  // points per frame at 60 frames per second
    int32_t playerLifeGrowth = 0;
    int32_t playerDefenceGrowth = 0;
    int32_t playerAttackGrowth = 0;
    int32_t playerDefaultWeaponId = 0;
    float playerPrice = 0;
    int32_t playerSpecialWeaponID = 0;
    int32_t playerSpecialWeaponContinueTime = 0;
    int32_t playerSkillId = 0;
};

/// Attributes of the weapon in hand, copied from its "weaponNormal..." table.
struct PlayerWeaponAttr {
    int32_t weaponImageId = 0;
    char weaponName[256] = {};
    int32_t weaponAttackValue = 0;
    int32_t weaponBulletCapacity = 0;
    int32_t weaponAttackSpeed = 0;
    int32_t weaponAttackSpace = 0;
    int32_t weaponHurtValue = 0;
    int32_t weaponPerBulletPrice = 0;
    int32_t weaponPrice = 0;
    int32_t weaponLevel = 0;
    int32_t weaponUpDatePrice = 0;
    int32_t weaponBulletUpdateCapacityAdd = 0;
    int32_t weaponAttackUpdateAdd = 0;
    int32_t weaponShotSpeedUpdateAdd = 0;
    int32_t weaponSkillOwnLevel = 0;
};

/// Animation frames of the hero-and-weapon pair at which attacks knock enemies off balance
/// ("Disturb") and at which hits are tested ("Collision").
struct PlayerWeaponFrames {
    int32_t weaponDisturbFrame = 0;
    int32_t weaponCollisionFrame = 0;
    int32_t weaponDisturbFrame0 = 0;
    int32_t weaponCollisionFrame0 = 0;
    int32_t weaponDisturbFrame1 = 0;
    int32_t weaponCollisionFrame1 = 0;
    int32_t weaponSkillDisturbFrame = 0;
    int32_t weaponSkillCollisionFrame = 0;
    int32_t weaponSkillDisturbFrame0 = 0;
    int32_t weaponSkillCollisionFrame0 = 0;
    int32_t weaponSkillDisturbFrame1 = 0;
    int32_t weaponSkillCollisionFrame1 = 0;
};

/// The configuration part of the one hero object; the hero class derives from it.
struct PlayerRecord : PlayerHeroAttr, PlayerWeaponAttr, PlayerWeaponFrames {};

/// The record the hero readers fill: the hero object once it registers itself, a stand-alone
/// record before that.
PlayerRecord& currentPlayerRecord();
void setPlayerRecordTarget(PlayerRecord* record);

#endif
