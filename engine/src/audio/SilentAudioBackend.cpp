/*
 * Stands in for a sound device by writing each request to a list in call order and tracking the
 * music path and pause flag as if playback worked. Starting music or an effect succeeds even when
 * the file is missing; that is only logged, once per path.
 */
#include "zge/AudioEngine.h"

#include "zge/FileUtils.h"
#include "zge/Log.h"

#include <algorithm>

namespace zge {

void SilentAudioBackend::noteMissing(const std::string& path)
{
    // Each path is looked at once: effects are asked for many times a second.
    if (std::find(m_checked.begin(), m_checked.end(), path) != m_checked.end())
        return;
    // Stored before the file is looked up, so found and missing paths alike are checked only once.
    m_checked.push_back(path);
    if (!FileUtils::instance().isFileExist(path))
        log(LogLevel::Warning, "audio: missing sound file %s", path.c_str());
}

bool SilentAudioBackend::playMusic(const std::string& path, bool loop)
{
    noteMissing(path);
    m_requests.push_back({AudioRequest::Kind::PlayMusic, path, loop});
    m_music = path;
    m_paused = false;
    return true;
}

void SilentAudioBackend::stopMusic(bool releaseData)
{
    // The third field holds releaseData here, but the loop flag in a PlayMusic request.
    m_requests.push_back({AudioRequest::Kind::StopMusic, {}, releaseData});
    m_music.clear();
    m_paused = false;
}

void SilentAudioBackend::pauseMusic()
{
    m_requests.push_back({AudioRequest::Kind::PauseMusic, {}, false});
    // The request is listed either way, but the flag rises only when a track is set.
    if (!m_music.empty())
        m_paused = true;
}

void SilentAudioBackend::resumeMusic()
{
    m_requests.push_back({AudioRequest::Kind::ResumeMusic, {}, false});
    m_paused = false;
}

bool SilentAudioBackend::playEffect(const std::string& path)
{
    noteMissing(path);
    m_requests.push_back({AudioRequest::Kind::PlayEffect, path, false});
    return true;
}

std::vector<std::string> SilentAudioBackend::effectsPlayed() const
{
    std::vector<std::string> out;
    for (const auto& r : m_requests)
        if (r.kind == AudioRequest::Kind::PlayEffect)
            out.push_back(r.path);
    return out;
}

} // namespace zge
