/*
 * Checks which files MusicInterface asks the audio engine for by reading the requests that the
 * silent backend records. Music remembers its file in the global lastMusicFile, and both music and
 * effects obey the global soundSwitch. Those globals and the backend outlive a test, so the
 * fixture resets them before and after each one. The last test opens the shipped sound files
 * themselves.
 */
#include "present/MusicInterface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include <string>
#include <vector>

namespace {

using Kind = zge::AudioRequest::Kind;

class MusicTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // With no backend set, the engine must offer its silent one, and the tests count on its
        // request list starting empty.
        zge::AudioEngine::setBackend(nullptr);
        silent = zge::AudioEngine::silentBackend();
        ASSERT_NE(silent, nullptr);
        soundSwitch = true;
        // A path left from an earlier test could make the first play look like a repeat of the
        // same track.
        lastMusicFile[0] = '\0';
    }
    void TearDown() override
    {
        soundSwitch = true;
        lastMusicFile[0] = '\0';
        zge::AudioEngine::setBackend(nullptr);
    }
    std::vector<std::string> musicStarts() const
    {
        std::vector<std::string> out;
        for (const auto& r : silent->requests())
            if (r.kind == Kind::PlayMusic) {
                // On a PlayMusic request the flag means looping; on StopMusic it means that the
                // track's data is released.
                EXPECT_TRUE(r.flag) << "music always loops";
                out.push_back(r.path);
            }
        return out;
    }
    MusicInterface* music = MusicInterface::MusicInterfaceGetInstance();
    zge::SilentAudioBackend* silent = nullptr;
};

} // namespace

TEST_F(MusicTest, SameTrackIsNotRestartedAndAnotherReplacesIt)
{
    char mainTrack[] = "AndroidSound/bg_main.OGG";
    music->play_general_music(mainTrack);
    music->play_general_music(mainTrack);
    EXPECT_EQ(musicStarts(), std::vector<std::string>{"AndroidSound/bg_main.OGG"});
    music->play_general_music("AndroidSound/bg_stage1.OGG");
    EXPECT_EQ(musicStarts(), (std::vector<std::string>{"AndroidSound/bg_main.OGG", "AndroidSound/bg_stage1.OGG"}));
    EXPECT_STREQ(lastMusicFile, "AndroidSound/bg_stage1.OGG");
    // The replaced track was stopped with its data released.
    bool releasedStop = false;
    for (const auto& r : silent->requests())
        releasedStop |= r.kind == Kind::StopMusic && r.flag;
    EXPECT_TRUE(releasedStop);
}

TEST_F(MusicTest, SoundOffStopsMusicKeepsTheLastFileAndOnAgainRestartsIt)
{
    music->play_general_music("AndroidSound/bg_main.OGG");
    soundSwitch = false;
    // With the switch off, this call stops the music and does not store the new path, so
    // lastMusicFile still names the track to go back to.
    music->play_general_music("AndroidSound/bg_stage1.OGG");
    EXPECT_FALSE(music->isBackgroundMusicPlaying());
    EXPECT_STREQ(lastMusicFile, "AndroidSound/bg_main.OGG");
    music->play_victory_effect();
    music->play_weapon_effect(USER_ID_PISTOL);
    music->play_weapon_attack_effect("AndroidSound/reload.OGG");
    EXPECT_TRUE(silent->effectsPlayed().empty());

    soundSwitch = true;
    // Clears the first start from the record, so that musicStarts sees the restart alone.
    silent->clearRequests();
    // The argument is the very buffer in which the interface keeps the last file, so source and
    // destination are the same memory.
    music->play_general_music(lastMusicFile); // nothing plays, so it starts
    EXPECT_EQ(musicStarts(), std::vector<std::string>{"AndroidSound/bg_main.OGG"});
    EXPECT_TRUE(music->isBackgroundMusicPlaying());
}

TEST_F(MusicTest, LongPathIsCutTo127Bytes)
{
    // The path has 13 + 200 + 4 = 217 characters. The 127 that remain are the folder and 114 of
    // the x's, without the extension.
    std::string path = "AndroidSound/" + std::string(200, 'x') + ".OGG";
    music->play_general_music(path.c_str());
    EXPECT_EQ(std::string(lastMusicFile), path.substr(0, 127));
}

TEST_F(MusicTest, EveryEffectPlaysItsFileOnce)
{
    MusicInterface* m = music;
    m->play_zombie_hurt_effect(ZOMBILE_ID_DOG);
    m->play_player_hurt_effect();
    m->play_victory_effect();
    m->play_loser_effect();
    m->play_supply_bullect_effect();
    m->play_combo_effect();
    m->play_general_btn_pressDownEffect();
    m->play_general_btn_closeEffect();
    m->play_general_panel_showEffect();
    m->play_item_get_effect();
    m->play_itemBox_destroy_effect();
    m->play_weapon_buy_effect();
    m->play_weapon_equiped_effect();
    m->play_weapon_unload_effect();
    // Ten values give eight sounds: -1 and 8 lie outside the weapons and play nothing.
    for (int w = -1; w <= 8; ++w)
        m->play_weapon_effect(static_cast<_USER_ID>(w));
    // 18 kinds give 14 sounds. Kinds 11, 12, 899 and 904 are silent, so the numbers next to the
    // valid ranges are tried too.
    for (int k : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 899, 900, 902, 903, 904})
        m->play_zombie_dead_effect(static_cast<__ZOMBILE_ID>(k));
    // Seven modes give six sounds, so one of them is silent.
    for (int h = 0; h <= 6; ++h)
        m->play_player_dead_effect(static_cast<_USER_MODE>(h));
    // The order is that of the calls above, and a value that plays nothing leaves no gap.
    // Comparing the whole list also catches a sound played twice.
    std::vector<std::string> want = {
        "enemy_hurt", "player_hurt", "win", "lose", "bullet", "combo", "btn_press", "btn_close", "btn_panel",
        "item", "box", "btn_buy", "btn_equip", "btn_unequip",
        "weapon_pistol", "weapon_machinegun", "weapon_japanese", "weapon_grenade", "weapon_stick", "weapon_laser",
        "weapon_rpg", "weapon_tyrant",
        "enemy1_death", "enemy2_death", "enemy3_death", "enemy4_death", "enemy3_death", "enemy1_death",
        "enemy2_death", "enemy1_death", "enemy2_death", "enemy2_death", "enemy2_death", // kinds 0-10
        "box", "box", "box",                                                            // 900, 902, 903
        "player1_death", "player_death", "player1_death", "player1_death", "player_death", "player1_death"};
    for (auto& w : want)
        w = "AndroidSound/" + w + ".OGG";
    EXPECT_EQ(silent->effectsPlayed(), want);
    for (const auto& r : silent->requests())
        EXPECT_NE(r.kind, Kind::PlayMusic);
}

TEST(SoundAssets, EverySoundTheGameNamesIsShipped)
{
    std::vector<std::string> files = MusicInterface::soundFiles();
    EXPECT_EQ(files.size(), 38u);
    // The selected effects are among them.
    for (int i = 0; i < 8; ++i)
        EXPECT_NE(std::find(files.begin(), files.end(), MusicInterface::weaponEffectFile(i)), files.end());
    for (int k : {0, 1, 2, 3, 900})
        EXPECT_NE(std::find(files.begin(), files.end(), MusicInterface::zombieDeadEffectFile(k)), files.end());
    for (const auto& f : files) {
        std::string path = std::string(ZOMBIE_SOURCE_DIR) + "/Resources/" + f;
        FILE* fp = std::fopen(path.c_str(), "rb");
        EXPECT_TRUE(fp) << path;
        // A missing file is reported without ending the loop, so the rest are still checked and
        // the null handle must be skipped.
        if (fp) {
            char magic[4] = {};
            // An Ogg file begins with the four bytes OggS, so an empty file or one in another
            // format fails here although it exists.
            EXPECT_EQ(std::fread(magic, 1, 4, fp), 4u);
            EXPECT_EQ(std::string(magic, 4), "OggS") << path;
            std::fclose(fp);
        }
    }
}
