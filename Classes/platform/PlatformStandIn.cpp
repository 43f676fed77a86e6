/*
 * Advertisements, sharing and alerts become notices here, and a rewarded video becomes a countdown
 * on the game clock. showAD() starts it, update() has to run every frame to announce the seconds
 * and notice the end, and videoFinished() reports through NativeTools::reviveADCallBack(). A
 * notice is logged and stored, then handed to the sink if one is set, or else drawn on the running
 * scene. The harness command and state provider at the end work on the same single instance.
 */
#include "platform/PlatformStandIn.h"

#include "platform/NativeTools.h"
#include "ZombileTools/TimeTools.h"

#include "zge/Actions.h"
#include "zge/Director.h"
#include "zge/DumpWriter.h"
#include "zge/Harness.h"
#include "zge/Label.h"
#include "zge/Log.h"
#include "zge/Scene.h"

PlatformStandIn& PlatformStandIn::instance()
{
    static PlatformStandIn* standIn = new PlatformStandIn();
    return *standIn;
}

namespace {
constexpr int kNoticeTag = 80090;

// A line at the top of the screen for two seconds; the next notice replaces it.
void showOnScreen(const std::string& text)
{
    zge::Scene* scene = zge::Director::getInstance()->getRunningScene();
    // With no scene running there is nowhere to draw, but notice() has already logged and stored
    // the text.
    if (!scene)
        return;
    scene->removeChildByTag(kNoticeTag);
    zge::Label* label = zge::Label::create(text, "reisereise.ttf", 28);
    if (!label)
        return;
    const zge::Size& win = zge::Director::getInstance()->getWinSize();
    label->setPosition(win.width / 2, win.height - 40);
    label->setColor(zge::Color3B(255, 240, 160));
    label->setName("platform_notice");
    scene->addChild(label, 30000, kNoticeTag);
    label->runAction(zge::Sequence::create({zge::DelayTime::create(2.f), zge::RemoveSelf::create()}));
}
} // namespace

void PlatformStandIn::notice(const std::string& text)
{
    zge::log(zge::LogLevel::Info, "platform: %s", text.c_str());
    m_notices.push_back(text);
    if (m_sink)
        m_sink(text);
    else
        showOnScreen(text);
}

void PlatformStandIn::showAD(const std::string& adId)
{
    if (adId == "VIDEOREVIVE") {
        // A second request during a video is ignored, so the countdown does not restart and one
        // result is reported.
        if (m_videoShowing)
            return;
        m_videoShowing = true;
        m_videoStartMs = millisecondNow();
        m_lastAnnouncedSecond = -1;
        // Announces the first second at once instead of a frame later. With a duration of 0 the
        // video ends right here, and the listener is called before showAD() returns.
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
    // A late frame can overshoot: 3020 ms into a 3000 ms video this is -20, which is returned as
    // 0.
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
    // Rounds up, so 3000 and 2001 ms both give 3, 2000 gives 2 and 1 gives 1. The comparison below
    // then makes one notice per second instead of one per frame.
    int second = (left + 999) / 1000;
    if (second != m_lastAnnouncedSecond) {
        m_lastAnnouncedSecond = second;
        notice("Video ends in " + std::to_string(second) + " s");
    }
}

void PlatformStandIn::finishVideoNow() { videoFinished(); }

void PlatformStandIn::videoFinished()
{
    // The flag is cleared before the callback so that a handler can start another video; showAD()
    // would ignore the request while it is still set.
    m_videoShowing = false;
    m_lastAnnouncedSecond = -1;
    notice("Video watched");
    NativeTools::getInstance()->reviveADCallBack();
}

void PlatformStandIn::reset()
{
    // The notice sink is not touched, so a test that installed one has to remove it separately.
    m_notices.clear();
    m_videoShowing = false;
    m_lastAnnouncedSecond = -1;
    m_videoMs = kDefaultVideoMs;
}

void registerPlatformHarness()
{
    zge::Harness::addCommand("video-finish", [](const std::vector<std::string>& args, std::ostream&, std::string& error) {
        if (!args.empty()) {
            error = "video-finish takes no arguments";
            return false;
        }
        PlatformStandIn::instance().finishVideoNow();
        return true;
    });
    zge::Harness::addStateProvider("platform", [](zge::DumpWriter& w) {
        PlatformStandIn& standIn = PlatformStandIn::instance();
        w.key("platform");
        w.beginObject();
        w.field("videoShowing", standIn.isVideoShowing());
        w.field("videoRemainingMs", standIn.videoRemainingMs());
        w.field("listener", NativeTools::getInstance()->listenerTarget() != nullptr);
        w.key("notices");
        w.beginArray();
        const auto& all = standIn.notices();
        // Starts at the eighth notice from the end: with 11 notices i begins at 3. The size test
        // keeps the unsigned subtraction from wrapping when there are fewer than 8.
        for (size_t i = all.size() > 8 ? all.size() - 8 : 0; i < all.size(); ++i)
            w.value(all[i]);
        w.endArray();
        w.endObject();
    });
}
