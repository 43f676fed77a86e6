#ifndef MUSICINTERFACE_H
#define MUSICINTERFACE_H

#include "ZombileTools/GameIds.h"

#include "zge/AudioEngine.h"

#include <string>
#include <vector>

/// Sound on or off for the whole game; not saved, so every start begins with sound on.
extern bool soundSwitch;
/// The background music most recently asked for; empty at start.
extern char lastMusicFile[128];

/// The one entry point for sound: one function per game event, each with its own file, all
/// silenced by soundSwitch.
class MusicInterface : public zge::AudioEngine {
public:
    static MusicInterface* MusicInterfaceGetInstance();

    /// Loops `path` as the background music; the same track already playing is left running.
    void play_general_music(const char* path);
    void MusicInterface_stop_background_music(bool releaseData);
    /// Any effect by path, for callers that pick their own file.
    void play_weapon_attack_effect(const char* path);

    void play_zombie_hurt_effect(__ZOMBILE_ID kind);
    void play_player_hurt_effect();
    void play_victory_effect();
    void play_loser_effect();
    void play_supply_bullect_effect();
    void play_combo_effect();
    void play_general_btn_pressDownEffect();
    void play_general_btn_closeEffect();
    void play_general_panel_showEffect();
    void play_item_get_effect();
    void play_itemBox_destroy_effect();
    void play_weapon_buy_effect();
    void play_weapon_equiped_effect();
    void play_weapon_unload_effect();

    void play_weapon_effect(_USER_ID weapon);
    void play_zombie_dead_effect(__ZOMBILE_ID kind);
    void play_player_dead_effect(_USER_MODE hero);

    /// The file of each selected effect, or null when that id has none.
    static const char* weaponEffectFile(int weapon);
    static const char* zombieDeadEffectFile(int kind);
    static const char* playerDeadEffectFile(int hero);
    /// Every sound file the game plays, music included.
    static const std::vector<std::string>& soundFiles();

private:
    MusicInterface() = default;
    void effect(const char* path);
};

#endif
