// Audio engine: the silent backend's bookkeeping, the per-step effect list of the harness state, and
// the SDL2_mixer backend playing a real OGG file on SDL's dummy audio driver.
// tests/fixtures/audio/tone.ogg: `sox -n -r 22050 -c 1 tone.ogg synth 2.0 sine 440 vol 0.5`.
#include "zge/AudioEngine.h"
#include "zge/Director.h"
#include "zge/FileUtils.h"
#include "zge/Harness.h"
#include "zge/Scene.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>

namespace {

using zge::AudioEngine;
using zge::AudioRequest;

// The game's sound singleton derives from the engine class; this mirrors that use.
class GameSound : public AudioEngine {
public:
    // The local static is built on first use and then shared, so the same object serves all the
    // tests here.
    static GameSound* get()
    {
        static GameSound s;
        return &s;
    }
};

// A director step also starts a new list of effects in the audio state.
void step()
{
    zge::Director::getInstance()->mainLoopStep(1.f / 60.f);
}

// Changes the resource root for one scope. The destructor puts the old one back even when an
// ASSERT leaves the test early.
struct ResourceRoot {
    // Members are initialised before the constructor body runs, so this still gets the root from
    // before the change.
    std::string old = zge::FileUtils::instance().resourceRoot();
    explicit ResourceRoot(const std::string& dir) { zge::FileUtils::instance().setResourceRoot(dir); }
    ~ResourceRoot() { zge::FileUtils::instance().setResourceRoot(old); }
};

} // namespace

TEST(AudioEngine, SilentBackendKeepsMusicStateAndRecordsRequests)
{
    // A null backend selects the silent one, which makes no sound but records what it is asked.
    // The count of six below relies on its list being empty at this point.
    AudioEngine::setBackend(nullptr);
    auto* silent = AudioEngine::silentBackend();
    ASSERT_NE(silent, nullptr);
    GameSound* s = GameSound::get();

    EXPECT_FALSE(s->isBackgroundMusicPlaying());
    s->playBackgroundMusic("AndroidSound/bg_main.OGG");
    EXPECT_TRUE(s->isBackgroundMusicPlaying());
    // The base instance and the derived singleton share one device.
    EXPECT_TRUE(AudioEngine::getInstance()->isBackgroundMusicPlaying());

    // A paused track no longer counts as playing but stays loaded, and state() reports the pause
    // separately.
    s->pauseBackgroundMusic();
    EXPECT_FALSE(s->isBackgroundMusicPlaying());
    EXPECT_TRUE(AudioEngine::state().paused);
    s->resumeBackgroundMusic();
    EXPECT_TRUE(s->isBackgroundMusicPlaying());

    s->playBackgroundMusic("AndroidSound/bg_stage1.OGG");
    EXPECT_EQ(AudioEngine::state().music, "AndroidSound/bg_stage1.OGG");
    // true asks for the track's data to be released too, and comes back as the flag of r[4].
    s->stopBackgroundMusic(true);
    EXPECT_FALSE(s->isBackgroundMusicPlaying());
    EXPECT_TRUE(AudioEngine::state().music.empty());
    // Resuming with nothing loaded must not bring a stopped track back.
    s->resumeBackgroundMusic();
    EXPECT_FALSE(s->isBackgroundMusicPlaying());

    const auto& r = silent->requests();
    // Two plays, one pause, one stop and two resumes: even the resume that had no effect is
    // recorded.
    ASSERT_EQ(r.size(), 6u);
    EXPECT_EQ(r[0].kind, AudioRequest::Kind::PlayMusic);
    EXPECT_TRUE(r[0].flag) << "background music loops by default";
    EXPECT_EQ(r[1].kind, AudioRequest::Kind::PauseMusic);
    EXPECT_EQ(r[2].kind, AudioRequest::Kind::ResumeMusic);
    EXPECT_EQ(r[3].path, "AndroidSound/bg_stage1.OGG");
    EXPECT_EQ(r[4].kind, AudioRequest::Kind::StopMusic);
    EXPECT_TRUE(r[4].flag) << "release flag is passed through";
}

TEST(AudioEngine, StateListsTheEffectsOfTheLatestStepOnly)
{
    AudioEngine::setBackend(nullptr);
    GameSound* s = GameSound::get();
    // Starts a new step, so that effects from before cannot show up in the list.
    step();
    s->playEffect("AndroidSound/btn_press.OGG");
    s->playEffect("AndroidSound/btn_press.OGG");   // twice in a step is reported twice
    s->playEffect("");                              // nothing asked, nothing reported
    s->playBackgroundMusic("AndroidSound/bg_main.OGG");
    // The whole text is compared, so the order of the keys and of the effects is checked as well.
    EXPECT_EQ(AudioEngine::stateJson(),
              R"({"music":"AndroidSound/bg_main.OGG","musicPlaying":true,"musicPaused":false,)"
              R"("effects":["AndroidSound/btn_press.OGG","AndroidSound/btn_press.OGG"]})");

    step();
    s->playEffect("AndroidSound/win.OGG");
    auto st = AudioEngine::state();
    ASSERT_EQ(st.effects.size(), 1u);
    EXPECT_EQ(st.effects[0], "AndroidSound/win.OGG");
    step();
    EXPECT_TRUE(AudioEngine::state().effects.empty());
    // The backend keeps the full history, 2 + 1 = 3, while state() shows the current step alone.
    EXPECT_EQ(AudioEngine::silentBackend()->effectsPlayed().size(), 3u);

    s->stopBackgroundMusic();
    EXPECT_EQ(AudioEngine::stateJson(),
              R"({"music":null,"musicPlaying":false,"musicPaused":false,"effects":[]})");
}

TEST(AudioEngine, MixerPlaysOggAndMissingFilesAreSilent)
{
    // SDL reads this variable when it opens the audio device, so it must be set before the backend
    // is created. The dummy driver needs no sound hardware.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ResourceRoot root(std::string(ZOMBIE_SOURCE_DIR) + "/tests/fixtures");
    auto mixer = zge::MixerAudioBackend::create();
    ASSERT_NE(mixer, nullptr) << "the dummy driver always opens";
    // The engine takes ownership on the next line. This pointer is only for looking at the backend
    // and must not be used once the backend is replaced at the end.
    auto* raw = mixer.get();
    AudioEngine::setBackend(std::move(mixer));
    step();
    GameSound* s = GameSound::get();

    s->playBackgroundMusic("audio/tone.ogg");
    EXPECT_TRUE(s->isBackgroundMusicPlaying());
    s->pauseBackgroundMusic();
    EXPECT_FALSE(s->isBackgroundMusicPlaying());
    s->resumeBackgroundMusic();
    EXPECT_TRUE(s->isBackgroundMusicPlaying());
    // false keeps the loaded data, so the next play can start the same track again.
    s->stopBackgroundMusic(false);
    EXPECT_FALSE(s->isBackgroundMusicPlaying());
    s->playBackgroundMusic("audio/tone.ogg");   // restart from the kept data
    EXPECT_TRUE(s->isBackgroundMusicPlaying());

    // The tone is playing here. Asking for a missing file ends it and clears the track name, so
    // the old track does not go on.
    s->playBackgroundMusic("audio/missing.ogg");
    EXPECT_FALSE(s->isBackgroundMusicPlaying());
    EXPECT_TRUE(AudioEngine::state().music.empty());
    // A path that leads out of the resource root ends the same way as a missing file: nothing
    // plays.
    s->playBackgroundMusic("../outside.ogg");
    EXPECT_FALSE(s->isBackgroundMusicPlaying());

    s->playEffect("audio/tone.ogg");
    // The tone lasts 2 s, so it is still active when it is counted.
    EXPECT_EQ(raw->activeEffectCount(), 1);
    s->playEffect("audio/missing.ogg");
    s->playEffect("audio/missing.ogg");
    auto st = AudioEngine::state();
    // All three effects were asked for in one step, so the two missing ones are absent because
    // they failed and not because the list was renewed.
    ASSERT_EQ(st.effects.size(), 1u) << "an effect that did not start is not reported";
    EXPECT_EQ(st.effects[0], "audio/tone.ogg");

    AudioEngine::setBackend(nullptr);   // closes the device
    EXPECT_NE(AudioEngine::silentBackend(), nullptr);
}

TEST(AudioEngine, HarnessStateShowsMusicAndTheLastStepsEffects)
{
    AudioEngine::setBackend(nullptr);
    // Adds an audio entry to the harness's state output. It is removed again at the end so that it
    // does not appear in other tests' output.
    AudioEngine::registerHarnessState();
    auto* d = zge::Director::getInstance();
    d->reset();
    zge::Scene* scene = zge::Scene::create();
    d->runWithScene(scene);
    int frame = 0;
    // The timer counts frames: music starts in frame 1 and the effect in frame 3, the last one
    // before the first state command.
    scene->schedule([&](float) {
        ++frame;
        if (frame == 1)
            GameSound::get()->playBackgroundMusic("AndroidSound/bg_main.OGG");
        if (frame == 3)
            GameSound::get()->playEffect("AndroidSound/combo.OGG");
    }, "sounds");
    // The first state is taken right after frame 3 and the second after frame 4.
    std::istringstream script("frames 3\nstate\nframes 1\nstate\n");
    std::ostringstream out, err;
    EXPECT_EQ(zge::Harness::runScript(script, out, err), 0) << err.str();
    std::string text = out.str();
    size_t first = text.find("\"audio\"");
    ASSERT_NE(first, std::string::npos) << text;
    size_t second = text.find("\"audio\"", first + 1);
    ASSERT_NE(second, std::string::npos) << text;
    // Cuts the output at the two audio keys, so that each state is searched alone and a match in
    // one cannot hide a miss in the other.
    std::string a = text.substr(first, second - first), b = text.substr(second);
    EXPECT_NE(a.find("\"music\":\"AndroidSound/bg_main.OGG\""), std::string::npos) << a;
    EXPECT_NE(a.find("\"effects\":[\"AndroidSound/combo.OGG\"]"), std::string::npos) << a;
    EXPECT_NE(b.find("\"effects\":[]"), std::string::npos) << "one step later the effect is no longer new: " << b;
    EXPECT_NE(b.find("\"musicPlaying\":true"), std::string::npos) << b;
    zge::Harness::removeStateProvider("audio");
    // Drops the scene together with its timer, which refers to the local frame counter.
    d->reset();
}
