/*
 * Fronts whichever audio backend is installed with one device record shared by the whole process.
 * Requests go to the backend, and their outcome is mirrored in the record: the music path, the
 * pause flag, the volumes and the effects started in the current main-loop step. state() takes a
 * snapshot of that record, asking the backend only whether music is playing, and both the JSON
 * text and the harness dump are written from the snapshot.
 */
#include "zge/AudioEngine.h"

#include "zge/Director.h"
#include "zge/DumpWriter.h"
#include "zge/Harness.h"
#include "zge/Log.h"

#include <algorithm>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace zge {

namespace {

// Process-wide: the device is one, however many engine objects front it.
struct AudioDevice {
    // Silent from the start, so calls work before a real backend is installed and the pointer need
    // not be checked.
    std::unique_ptr<AudioBackend> backend = std::make_unique<SilentAudioBackend>();
    std::string music;
    bool paused = false;
    std::vector<std::string> frameEffects;
    uint64_t effectsFrame = 0;   // the main-loop step frameEffects belong to
    int musicVolume = 100, effectsVolume = 100;
};

uint64_t currentFrame()
{
    return Director::getInstance()->getTotalFrames();
}

AudioDevice& device()
{
    // Built on first use, so a call made during another file's static initialisation still finds
    // it constructed.
    static AudioDevice d;
    return d;
}

} // namespace

AudioEngine* AudioEngine::getInstance()
{
    static AudioEngine instance;
    return &instance;
}

void AudioEngine::playBackgroundMusic(const char* path, bool loop)
{
    auto& d = device();
    // A null path is taken as an empty one, which never reaches the backend and counts as a failed
    // start.
    std::string p = path ? path : "";
    bool ok = !p.empty() && d.backend->playMusic(p, loop);
    // A failed start clears the name, so state() does not go on reporting the previous track.
    d.music = ok ? p : std::string();
    d.paused = false;
}

void AudioEngine::stopBackgroundMusic(bool releaseData)
{
    auto& d = device();
    d.backend->stopMusic(releaseData);
    d.music.clear();
    d.paused = false;
}

void AudioEngine::pauseBackgroundMusic()
{
    auto& d = device();
    d.backend->pauseMusic();
    // Without a track there is nothing to hold, so the flag stays down and a later state() does
    // not claim a pause.
    if (!d.music.empty())
        d.paused = true;
}

void AudioEngine::resumeBackgroundMusic()
{
    auto& d = device();
    d.backend->resumeMusic();
    d.paused = false;
}

bool AudioEngine::isBackgroundMusicPlaying() const
{
    return device().backend->isMusicPlaying();
}

void AudioEngine::playEffect(const char* path)
{
    if (!path || !*path)
        return;
    auto& d = device();
    // Effects the backend refuses are left out of the record.
    if (!d.backend->playEffect(path))
        return;
    // The list is emptied lazily, by the first accepted effect of a new step: two effects in step
    // 10 and one in step 11 leave only the last.
    if (d.effectsFrame != currentFrame()) {
        d.frameEffects.clear();
        d.effectsFrame = currentFrame();
    }
    d.frameEffects.emplace_back(path);
}

void AudioEngine::setVolumes(int music, int effects)
{
    auto& d = device();
    // Clamped before storing, so 130 becomes 100 and -5 becomes 0 for the backend and state()
    // alike.
    d.musicVolume = std::clamp(music, 0, 100);
    d.effectsVolume = std::clamp(effects, 0, 100);
    d.backend->setVolumes(d.musicVolume, d.effectsVolume);
}

void AudioEngine::setBackend(std::unique_ptr<AudioBackend> backend)
{
    auto& d = device();
    // Null brings back the silent backend, which keeps the pointer valid for the other methods.
    d.backend = backend ? std::move(backend) : std::make_unique<SilentAudioBackend>();
    // The new backend has not heard the earlier setVolumes() call, so the stored levels are handed
    // on.
    d.backend->setVolumes(d.musicVolume, d.effectsVolume);
    d.music.clear();
    d.paused = false;
    d.frameEffects.clear();
}

AudioBackend& AudioEngine::backend()
{
    return *device().backend;
}

SilentAudioBackend* AudioEngine::silentBackend()
{
    // Null when a backend of another type is installed.
    return dynamic_cast<SilentAudioBackend*>(device().backend.get());
}

AudioState AudioEngine::state()
{
    auto& d = device();
    AudioState s;
    s.music = d.music;
    s.paused = d.paused;
    s.playing = d.backend->isMusicPlaying();
    s.musicVolume = d.musicVolume;
    s.effectsVolume = d.effectsVolume;
    // A list from an earlier step may still be stored, since only playEffect() clears it by step;
    // the comparison keeps it out of the snapshot.
    if (d.effectsFrame == currentFrame())
        s.effects = d.frameEffects;
    return s;
}

std::string AudioEngine::stateJson()
{
    AudioState s = state();
    rapidjson::StringBuffer buf;
    rapidjson::Writer<rapidjson::StringBuffer> w(buf);
    w.StartObject();
    w.Key("music");
    // No music is written as null, not as an empty string, so a reader can tell it from a path.
    if (s.music.empty())
        w.Null();
    else
        w.String(s.music.c_str(), static_cast<rapidjson::SizeType>(s.music.size()));
    w.Key("musicPlaying");
    w.Bool(s.playing);
    w.Key("musicPaused");
    w.Bool(s.paused);
    w.Key("effects");
    w.StartArray();
    for (const auto& e : s.effects)
        w.String(e.c_str(), static_cast<rapidjson::SizeType>(e.size()));
    w.EndArray();
    w.EndObject();
    return buf.GetString();
}

void AudioEngine::registerHarnessState()
{
    // state() is called inside the lambda, so a dump shows the values at the time it is written,
    // not at registration. Unlike stateJson() it also carries the volumes.
    Harness::addStateProvider("audio", [](DumpWriter& w) {
        AudioState s = state();
        w.key("audio");
        w.beginObject();
        w.key("music");
        if (s.music.empty())
            w.null();
        else
            w.value(s.music);
        w.field("musicPlaying", s.playing);
        w.field("musicPaused", s.paused);
        w.field("musicVolume", s.musicVolume);
        w.field("effectsVolume", s.effectsVolume);
        w.key("effects");
        w.beginArray();
        for (const auto& e : s.effects)
            w.value(e);
        w.endArray();
        w.endObject();
    });
}

} // namespace zge
