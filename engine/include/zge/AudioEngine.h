#ifndef ZGE_AUDIOENGINE_H
#define ZGE_AUDIOENGINE_H

#include <memory>
#include <string>
#include <vector>

namespace zge {

/// One sound output. Paths are resource-relative ("AndroidSound/win.OGG"); a file that is missing or
/// cannot be decoded plays nothing and only logs, the game carries on.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual const char* name() const = 0;
    /// Starts `path` as the one background track, replacing any current one. False when nothing plays.
    virtual bool playMusic(const std::string& path, bool loop) = 0;
    /// `releaseData` also drops the decoded track; otherwise it stays loaded for a quick restart.
    virtual void stopMusic(bool releaseData) = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    /// Started, not stopped and not paused.
    virtual bool isMusicPlaying() const = 0;
    /// Plays `path` once. False when nothing plays.
    virtual bool playEffect(const std::string& path) = 0;
    /// Loudness of the music and of the effects, 0 (silent) to 100 (as recorded).
    virtual void setVolumes(int /*music*/, int /*effects*/) {}
};

/// What the silent backend was asked, in order.
struct AudioRequest {
    enum class Kind { PlayMusic, StopMusic, PauseMusic, ResumeMusic, PlayEffect };
    Kind kind;
    std::string path;       // music or effect path; empty for stop, pause and resume
    bool flag = false;      // loop for PlayMusic, releaseData for StopMusic
};

/// Headless output: plays nothing, keeps the music state a real device would have and records every
/// request. It does not need the files, so game logic behaves the same whether or not the sound assets
/// exist; a missing file is still logged (once per path) so absent assets show up in runs.
class SilentAudioBackend : public AudioBackend {
public:
    const char* name() const override { return "silent"; }
    bool playMusic(const std::string& path, bool loop) override;
    void stopMusic(bool releaseData) override;
    void pauseMusic() override;
    void resumeMusic() override;
    bool isMusicPlaying() const override { return !m_music.empty() && !m_paused; }
    bool playEffect(const std::string& path) override;

    const std::vector<AudioRequest>& requests() const { return m_requests; }
    void clearRequests() { m_requests.clear(); }
    /// Effect paths started so far, in order.
    std::vector<std::string> effectsPlayed() const;

private:
    void noteMissing(const std::string& path);
    std::vector<AudioRequest> m_requests;
    std::vector<std::string> m_checked;
    std::string m_music;
    bool m_paused = false;
};

/// SDL2_mixer output that decodes and plays the OGG files.
class MixerAudioBackend : public AudioBackend {
public:
    /// Opens the audio device; null (after a log line) when there is none, so callers fall back to the
    /// silent backend.
    static std::unique_ptr<MixerAudioBackend> create();
    ~MixerAudioBackend() override;

    const char* name() const override { return "sdl2_mixer"; }
    bool playMusic(const std::string& path, bool loop) override;
    void stopMusic(bool releaseData) override;
    void pauseMusic() override;
    void resumeMusic() override;
    bool isMusicPlaying() const override;
    bool playEffect(const std::string& path) override;
    void setVolumes(int music, int effects) override;

    /// Effects still sounding (for tests and the debug overlay).
    int activeEffectCount() const;

private:
    MixerAudioBackend() = default;
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

/// The current music and the effects of the latest main-loop step, as the harness reports them.
struct AudioState {
    std::string music;   // last track started and not stopped; empty when none
    bool playing = false;
    bool paused = false;
    std::vector<std::string> effects;
    int musicVolume = 100;   // 0-100
    int effectsVolume = 100; // 0-100
};

/// The engine's audio engine. Every instance talks to the one backend of the process, so the game's
/// sound singleton can derive from it and still share the device with engine code. Headless by default:
/// the backend is silent until the desktop start-up installs the mixer.
class AudioEngine {
public:
    AudioEngine() = default;
    virtual ~AudioEngine() = default;
    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

    /// A plain shared instance for engine code; the game uses its own subclass.
    static AudioEngine* getInstance();

    void playBackgroundMusic(const char* path, bool loop = true);
    void stopBackgroundMusic(bool releaseData = false);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    bool isBackgroundMusicPlaying() const;
    /// Plays once, never looped.
    void playEffect(const char* path);

    /// The player's loudness settings, 0-100 each (out-of-range values are clamped); they stay with
    /// the device when its backend is replaced.
    static void setVolumes(int music, int effects);

    /// Replaces the process's backend (a null pointer installs a fresh silent one).
    static void setBackend(std::unique_ptr<AudioBackend> backend);
    static AudioBackend& backend();
    /// The backend when it is the silent one, else null.
    static SilentAudioBackend* silentBackend();

    /// The music and the effects started since the current main-loop step began (effects started
    /// between steps, by input, count with the step before them).
    static AudioState state();
    /// The state as a JSON object: {"music": ..., "musicPlaying": ..., "musicPaused": ..., "effects": [...]}.
    static std::string stateJson();
    /// Adds the "audio" object (the state above) to the harness's `state` document.
    static void registerHarnessState();
};

} // namespace zge

#endif
