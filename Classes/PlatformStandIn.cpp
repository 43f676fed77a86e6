/*
 * Plays the platform's part when there is no Java VM: ads, share and alert become text notices for
 * the log and an optional sink. A video ad is a timed state that showAD() starts; update() must be
 * called repeatedly to count it down, and its end goes back through NativeTools as the revive
 * callback.
 */
#include "PlatformStandIn.h"

#include "NativeTools.h"
#include "TimeTools.h"

#include "zge/Log.h"

PlatformStandIn& PlatformStandIn::instance()
{
    static PlatformStandIn* standIn = new PlatformStandIn();
    return *standIn;
}

void PlatformStandIn::notice(const std::string& text)
{
    zge::log(zge::LogLevel::Info, "platform: %s", text.c_str());
    if (m_sink)
        m_sink(text);
}

void PlatformStandIn::showAD(const std::string& adId)
{
    if (adId == "VIDEOREVIVE") {
        // A second request during a video is ignored, so the countdown does not start over.
        if (m_videoShowing)
            return;
        m_videoShowing = true;
        m_videoStartMs = millisecondNow();
        m_lastAnnouncedSecond = -1;
        update();
        return;
    }
    notice(adId.empty() ? std::string("Advertisement") : "Advertisement " + adId);
}

void PlatformStandIn::showDefaultAD() { notice("Advertisement"); }

void PlatformStandIn::share() { notice("Share: tell your friends about the game!"); }

void PlatformStandIn::alert(const std::string& message) { notice(message); }

void PlatformStandIn::log(const std::string& text) { zge::log(zge::LogLevel::Info, "platform log: %s", text.c_str()); }

void PlatformStandIn::analytics(const std::string& line) { zge::logDebug("analytics: %s", line.c_str()); }

int PlatformStandIn::videoRemainingMs() const
{
    if (!m_videoShowing)
        return 0;
    int left = m_videoMs - elapsedMs(millisecondNow(), m_videoStartMs);
    return left > 0 ? left : 0;
}

void PlatformStandIn::update()
{
    if (!m_videoShowing)
        return;
    int left = videoRemainingMs();
    if (left <= 0) {
        videoFinished();
        return;
    }
    // Rounded up, so 4001 ms reads 5, 4000 ms reads 4 and the last millisecond still reads 1; a
    // notice goes out only when the number changes.
    int second = (left + 999) / 1000;
    if (second != m_lastAnnouncedSecond) {
        m_lastAnnouncedSecond = second;
        notice("Video ends in " + std::to_string(second) + " s");
    }
}

void PlatformStandIn::finishVideoNow() { videoFinished(); }

void PlatformStandIn::videoFinished()
{
    // Cleared before the callback, so a handler that asks for another video gets one.
    m_videoShowing = false;
    m_lastAnnouncedSecond = -1;
    notice("Video watched");
    NativeTools::getInstance()->reviveADCallBack();
}

void PlatformStandIn::reset()
{
    m_videoShowing = false;
    m_lastAnnouncedSecond = -1;
    m_videoMs = kDefaultVideoMs;
}
