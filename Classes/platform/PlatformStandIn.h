#ifndef PLATFORMSTANDIN_H
#define PLATFORMSTANDIN_H

#include <functional>
#include <string>
#include <vector>

/// Answers the Java side's calls when the game runs without a Java VM (desktop and headless):
/// advertisements and sharing become a short notice, and a rewarded video is "watched" during a
/// countdown and then reported through the same callback as on the phone.
class PlatformStandIn {
public:
    static PlatformStandIn& instance();

    static constexpr int kDefaultVideoMs = 3000;

    void showAD(const std::string& adId);
    void showDefaultAD();
    void share();
    void alert(const std::string& message);
    void log(const std::string& text);
    bool isVideoPrepare() const { return !m_videoShowing; }
    bool isVideoShowing() const { return m_videoShowing; }
    void analytics(const std::string& line);

    /// Advances the video countdown on the game clock; called once per frame.
    void update();
    /// Ends a running video at once (or reports one when none runs), as the harness asks.
    void finishVideoNow();
    int videoRemainingMs() const;

    /// Where notices go besides the log: by default a short line at the top of the running scene;
    /// a sink set here replaces that (tests).
    void setNoticeSink(std::function<void(const std::string&)> sink) { m_sink = std::move(sink); }
    /// Every notice so far (the harness state shows the last few).
    const std::vector<std::string>& notices() const { return m_notices; }
    void setVideoDurationMs(int ms) { m_videoMs = ms; }
    /// Forgets a running video (tests).
    void reset();

private:
    PlatformStandIn() = default;
    void notice(const std::string& text);
    void videoFinished();

    std::function<void(const std::string&)> m_sink;
    std::vector<std::string> m_notices;
    bool m_videoShowing = false;
    int m_videoStartMs = 0;
    int m_videoMs = kDefaultVideoMs;
    int m_lastAnnouncedSecond = -1;
};

/// The harness's `video-finish` command (a rewarded video ends at once) and its "platform" state.
void registerPlatformHarness();

#endif
