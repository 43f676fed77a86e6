/*
 * Plays sound through SDL_mixer: one music track at a time, and effects on a fixed set of
 * channels. create() opens the audio subsystem and the mixer and returns null if either fails; the
 * destructor closes them in reverse. The loaded track is kept until another path is asked for or
 * its data is released, while effects stay cached by path until the backend is destroyed.
 */
#include "zge/AudioEngine.h"

#include "zge/FileUtils.h"
#include "zge/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>

#include <map>

namespace zge {

namespace {
// Bounds how many effects sound at once; music plays outside these channels.
constexpr int kEffectChannels = 16;
}

struct MixerAudioBackend::Impl {
    Mix_Music* music = nullptr;
    // The path as the caller gave it, not the resolved one, because playMusic() compares it with
    // the next request.
    std::string musicPath;
    std::map<std::string, Mix_Chunk*> effects;   // decoded once, kept for the whole run

    std::string resolve(const std::string& path) const
    {
        std::string full = FileUtils::instance().fullPathForFilename(path);
        if (full.empty() || !FileUtils::instance().isFileExist(path)) {
            log(LogLevel::Warning, "audio: missing sound file %s", path.c_str());
            return {};
        }
        return full;
    }

    void freeMusic()
    {
        if (music) {
            // Pointer and path are cleared together; a path left behind would make playMusic()
            // take the freed track for a loaded one.
            Mix_FreeMusic(music);
            music = nullptr;
        }
        musicPath.clear();
    }
};

std::unique_ptr<MixerAudioBackend> MixerAudioBackend::create()
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log(LogLevel::Warning, "audio: no audio device (%s), sound is off", SDL_GetError());
        return nullptr;
    }
    // Only a warning: sounds in other formats can still play.
    if ((Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0)
        log(LogLevel::Warning, "audio: OGG decoder unavailable (%s)", Mix_GetError());
    // A buffer of 1024 sample frames at 44100 Hz adds about 23 ms of delay.
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        log(LogLevel::Warning, "audio: cannot open the mixer (%s), sound is off", Mix_GetError());
        // Each step that succeeded is undone before giving up, as no object exists whose
        // destructor would do it.
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(kEffectChannels);
    std::unique_ptr<MixerAudioBackend> b(new MixerAudioBackend());
    b->m_impl = std::make_unique<Impl>();
    return b;
}

MixerAudioBackend::~MixerAudioBackend()
{
    // create() sets m_impl only after the mixer has opened, so without it there is nothing to
    // close.
    if (!m_impl)
        return;
    Mix_HaltMusic();
    // -1 means all channels. Playback stops first, then the sounds are freed, and only then is the
    // mixer closed.
    Mix_HaltChannel(-1);
    m_impl->freeMusic();
    for (auto& e : m_impl->effects)
        if (e.second)
            Mix_FreeChunk(e.second);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool MixerAudioBackend::playMusic(const std::string& path, bool loop)
{
    Mix_HaltMusic();
    // Asking for the loaded track again restarts it without another load. For a new path the old
    // track goes first, so a failed load leaves none behind.
    if (path != m_impl->musicPath) {
        m_impl->freeMusic();
        std::string full = m_impl->resolve(path);
        if (full.empty())
            return false;
        m_impl->music = Mix_LoadMUS(full.c_str());
        if (!m_impl->music) {
            log(LogLevel::Warning, "audio: cannot decode %s (%s)", path.c_str(), Mix_GetError());
            return false;
        }
        m_impl->musicPath = path;
    }
    // -1 repeats without end, 1 plays the track once.
    if (Mix_PlayMusic(m_impl->music, loop ? -1 : 1) != 0) {
        log(LogLevel::Warning, "audio: cannot play %s (%s)", path.c_str(), Mix_GetError());
        return false;
    }
    return true;
}

void MixerAudioBackend::stopMusic(bool releaseData)
{
    Mix_HaltMusic();
    // Otherwise the track stays loaded, and playMusic() with the same path starts it without
    // reading the file.
    if (releaseData)
        m_impl->freeMusic();
}

void MixerAudioBackend::pauseMusic()
{
    Mix_PauseMusic();
}

void MixerAudioBackend::resumeMusic()
{
    Mix_ResumeMusic();
}

bool MixerAudioBackend::isMusicPlaying() const
{
    // SDL_mixer counts paused music as playing, so the pause has to be asked for separately.
    return Mix_PlayingMusic() != 0 && Mix_PausedMusic() == 0;
}

bool MixerAudioBackend::playEffect(const std::string& path)
{
    Mix_Chunk* chunk = nullptr;
    auto it = m_impl->effects.find(path);
    if (it != m_impl->effects.end()) {
        chunk = it->second;
    } else {
        // A failed file is remembered as null so a missing shot sound is logged once, not per shot.
        std::string full = m_impl->resolve(path);
        if (!full.empty()) {
            chunk = Mix_LoadWAV(full.c_str());
            if (!chunk)
                log(LogLevel::Warning, "audio: cannot decode %s (%s)", path.c_str(), Mix_GetError());
        }
        m_impl->effects[path] = chunk;
    }
    if (!chunk)
        return false;
    if (Mix_PlayChannel(-1, chunk, 0) < 0) {
        // Every channel busy: dropping one shot is better than cutting another.
        logDebug("audio: no free channel for %s", path.c_str());
        return false;
    }
    return true;
}

void MixerAudioBackend::setVolumes(int music, int effects)
{
    // The mixer's scale is 0-128; channels keep their volume, so every one of them is set.
    Mix_VolumeMusic(std::clamp(music, 0, 100) * MIX_MAX_VOLUME / 100);
    // Integer division rounds down: 50 gives 64 and 99 gives 126. Channel -1 addresses them all.
    Mix_Volume(-1, std::clamp(effects, 0, 100) * MIX_MAX_VOLUME / 100);
}

int MixerAudioBackend::activeEffectCount() const
{
    // With -1 the mixer returns the number of busy channels; music is not among them.
    return Mix_Playing(-1);
}

} // namespace zge
