/*
 * Plays the game's music and effects, with soundSwitch as the common gate. Music requests are
 * compared with lastMusicFile to decide whether to start, change or leave a track. Effects go
 * through effect(), which drops null paths; the id-based calls rely on that, since their lookups
 * return null for an id without a sound. soundFiles is a separate list and has to be kept in step
 * with the paths used here.
 */
#include "present/MusicInterface.h"

#include "ZombileTools/GameIds.h"

#include <cstring>

bool soundSwitch = true;
// Holds 127 bytes and the terminator. Longer paths would be stored cut, would not match in the
// comparison below, and so would restart their track on each request.
char lastMusicFile[128] = "";

MusicInterface* MusicInterface::MusicInterfaceGetInstance()
{
    // Created on the first call and never deleted, so the pointer stays valid until the process
    // ends.
    static MusicInterface* instance = new MusicInterface();
    return instance;
}

void MusicInterface::play_general_music(const char* path)
{
    if (!path)
        return;
    // With sound off, a request stops the music and leaves lastMusicFile as it was, so it still
    // names the last track accepted while sound was on.
    if (!soundSwitch) {
        stopBackgroundMusic(true);
        return;
    }
    // Silence starts the track even if it is the last one used; a running track is replaced when
    // the path differs.
    if (!isBackgroundMusicPlaying()) {
        playBackgroundMusic(path, true);
    } else if (std::strcmp(path, lastMusicFile) != 0) {
        stopBackgroundMusic(true);
        playBackgroundMusic(path, true);
    }
    // Screens that share a track leave it running.
    // Callers pass lastMusicFile itself to restart the track; do not clear what we copy from.
    if (path != lastMusicFile) {
        // strncpy adds no terminator when the source fills the space, so the buffer is zeroed
        // first and its last byte left out of the copy.
        std::memset(lastMusicFile, 0, sizeof lastMusicFile);
        std::strncpy(lastMusicFile, path, sizeof lastMusicFile - 1);
    }
}

// lastMusicFile is kept, and the next request for the same path still starts it because nothing is
// playing.
void MusicInterface::MusicInterface_stop_background_music(bool releaseData) { stopBackgroundMusic(releaseData); }

void MusicInterface::effect(const char* path)
{
    if (soundSwitch && path)
        playEffect(path);
}

void MusicInterface::play_weapon_attack_effect(const char* path) { effect(path); }

// The enemy's id is ignored: all kinds share one hurt sound.
void MusicInterface::play_zombie_hurt_effect(__ZOMBILE_ID) { effect("AndroidSound/enemy_hurt.OGG"); }
void MusicInterface::play_player_hurt_effect() { effect("AndroidSound/player_hurt.OGG"); }
void MusicInterface::play_victory_effect() { effect("AndroidSound/win.OGG"); }
void MusicInterface::play_loser_effect() { effect("AndroidSound/lose.OGG"); }
void MusicInterface::play_supply_bullect_effect() { effect("AndroidSound/bullet.OGG"); }
void MusicInterface::play_combo_effect() { effect("AndroidSound/combo.OGG"); }
void MusicInterface::play_general_btn_pressDownEffect() { effect("AndroidSound/btn_press.OGG"); }
void MusicInterface::play_general_btn_closeEffect() { effect("AndroidSound/btn_close.OGG"); }
void MusicInterface::play_general_panel_showEffect() { effect("AndroidSound/btn_panel.OGG"); }
void MusicInterface::play_item_get_effect() { effect("AndroidSound/item.OGG"); }
void MusicInterface::play_itemBox_destroy_effect() { effect("AndroidSound/box.OGG"); }
void MusicInterface::play_weapon_buy_effect() { effect("AndroidSound/btn_buy.OGG"); }
void MusicInterface::play_weapon_equiped_effect() { effect("AndroidSound/btn_equip.OGG"); }
void MusicInterface::play_weapon_unload_effect() { effect("AndroidSound/btn_unequip.OGG"); }

const char* MusicInterface::weaponEffectFile(int weapon)
{
    static const char* const files[] = {
        "AndroidSound/weapon_pistol.OGG",   "AndroidSound/weapon_machinegun.OGG", "AndroidSound/weapon_japanese.OGG",
        "AndroidSound/weapon_grenade.OGG",  "AndroidSound/weapon_stick.OGG",      "AndroidSound/weapon_laser.OGG",
        "AndroidSound/weapon_rpg.OGG",      "AndroidSound/weapon_tyrant.OGG",
    };
    // The 8 is the length of the table above and must change with it. Weapon 2 gives the
    // weapon_japanese file; -1 and 8 give null.
    return weapon >= 0 && weapon < 8 ? files[weapon] : nullptr;
}

// Several kinds share each death sound. Ids 900 to 903 use the same file as
// play_itemBox_destroy_effect, and an id outside the listed ones, such as 11, gives null and stays
// silent.
const char* MusicInterface::zombieDeadEffectFile(int kind)
{
    switch (kind) {
    case 0: case 5: case 7: return "AndroidSound/enemy1_death.OGG";
    case 1: case 6: case 8: case 9: case 10: return "AndroidSound/enemy2_death.OGG";
    case 2: case 4: return "AndroidSound/enemy3_death.OGG";
    case 3: return "AndroidSound/enemy4_death.OGG";
    default: return kind >= 900 && kind <= 903 ? "AndroidSound/box.OGG" : nullptr;
    }
}

// The six heroes share two death sounds, four on one and two on the other; another id gives null.
const char* MusicInterface::playerDeadEffectFile(int hero)
{
    switch (hero) {
    case USER_MODE_LION: case USER_MODE_RAMBO: case USER_MODE_ALTUVE: case USER_MODE_TYANT:
        return "AndroidSound/player1_death.OGG";
    case USER_MODE_BABY_DOLL: case USER_MODE_CAMMY: return "AndroidSound/player_death.OGG";
    default: return nullptr;
    }
}

void MusicInterface::play_weapon_effect(_USER_ID weapon) { effect(weaponEffectFile(weapon)); }
void MusicInterface::play_zombie_dead_effect(__ZOMBILE_ID kind) { effect(zombieDeadEffectFile(kind)); }
void MusicInterface::play_player_dead_effect(_USER_MODE hero) { effect(playerDeadEffectFile(hero)); }

const std::vector<std::string>& MusicInterface::soundFiles()
{
    // Built on the first call and kept, so the returned reference stays valid for later callers.
    static const std::vector<std::string> files = [] {
        std::vector<std::string> out;
        // Bare names, completed below: "win" becomes AndroidSound/win.OGG. A sound added to the
        // functions above must be added here by hand.
        for (const char* name :
             {"bg_main", "bg_stage1", "win", "lose", "enemy_hurt", "enemy1_death", "enemy2_death", "enemy3_death",
              "enemy4_death", "box", "player_hurt", "player1_death", "player_death", "player_skill", "revive_1", "combo",
              "item", "bullet", "reload", "change", "weapon_none", "weapon_pistol", "weapon_machinegun",
              "weapon_japanese", "weapon_japanese_unhit", "weapon_stick", "weapon_stick_unhit", "weapon_tyrant",
              "weapon_grenade", "weapon_laser", "weapon_rpg", "btn_press", "btn_close", "btn_panel", "btn_buy",
              "btn_equip", "btn_unequip", "upgrade"})
            out.push_back(std::string("AndroidSound/") + name + ".OGG");
        return out;
    }();
    return files;
}
