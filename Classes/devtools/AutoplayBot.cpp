// The `autoplay` harness command: a bot that plays the running battle to its end as a player
// would. It reads only what the screen shows (the `state` document) and acts only through the
// harness's own keys and taps, so a run it makes is a run a player could make.
#include "devtools/AutoplayPolicy.h"
#include "devtools/ReplayRecorder.h"

#include "zge/Director.h"
#include "zge/Harness.h"
#include "zge/Log.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using autoplay::flag;
using autoplay::whole;

constexpr int kMaxSteps = 40000;
constexpr int kMaxRevives = 10;
// Twenty seconds: the death and the failure screen's countdown take far less.
constexpr long long kMaxFallFrames = 20 * 60;

// Frames since the run began: replays place each input by it.
long long g_frame = 0;

bool run(const std::vector<std::string>& words, std::ostream& out, std::string& error)
{
    ReplayRecorder& recorder = ReplayRecorder::instance();
    if (words[0] == "frames")
        g_frame += std::stoll(words[1]);
    else if (words[0] != "state" && recorder.recording())
        recorder.input(g_frame, words);
    return zge::Harness::runCommand(words, out, error);
}

bool frames(int n, std::string& error)
{
    std::ostringstream sink;
    return run({"frames", std::to_string(n)}, sink, error);
}

bool hold(const char* key, int n, std::string& error)
{
    std::ostringstream sink;
    return run({"key", key, "down"}, sink, error) && frames(n, error) && run({"key", key, "up"}, sink, error);
}

// Only the battle's part of `state`: the rest (saves, menus) costs more to write and read than
// the whole step of play it serves. Read in place into a pool that is emptied before each read: a
// rapidjson document keeps every earlier parse's values in its pool until it goes.
class BattleReader {
public:
    BattleReader() : m_pool(m_buffer.data(), m_buffer.size()), m_doc(&m_pool) {}
    BattleReader(const BattleReader&) = delete;
    BattleReader& operator=(const BattleReader&) = delete;

    bool read(std::string& error)
    {
        static const std::vector<std::string> kBattle{"battle"};
        if (!zge::Harness::stateJson(kBattle, m_text, error))
            return false;
        m_doc.SetNull();
        m_pool.Clear();
        m_doc.ParseInsitu(m_text.data());
        return true;
    }
    const rapidjson::Document& doc() const { return m_doc; }

private:
    std::array<char, 64 * 1024> m_buffer{};
    rapidjson::MemoryPoolAllocator<> m_pool;
    rapidjson::Document m_doc;
    std::string m_text;
};

double nearestDistance(const autoplay::BattleView& v)
{
    double best = 1e9;
    for (const auto& e : v.enemies)
        best = std::min(best, (e.x - v.heroX) * (e.x >= v.heroX ? 1 : -1) + (e.box ? 1e6 : 0));
    return best;
}

bool autoplay(const std::vector<std::string>& args, std::ostream& out, std::string& error)
{
    char* end = nullptr;
    const long level = args.empty() ? -1 : std::strtol(args[0].c_str(), &end, 10);
    if (args.empty() || args.size() > 2 || *end) {
        error = "usage: autoplay LEVEL [SEED], LEVEL the running battle's, for the result line";
        return false;
    }
    const std::string seed = args.size() == 2 ? args[1] : "null";
    // The bench's figure: the level alone, without the process's start and the first loading.
    const auto wallStart = std::chrono::steady_clock::now();
    if (!frames(240, error))
        return false;
    int64_t startClock = -1;
    int revives = 0;
    autoplay::Memory memory;
    long long fallenSince = -1;
    const bool trace = std::getenv("ZOMBIE_BOT_TRACE") != nullptr;
    // On the heap, for their pools: the look at the battle, and the one at the score screen.
    auto reader = std::make_unique<BattleReader>();
    auto scoreReader = std::make_unique<BattleReader>();
    for (int step = 0; step < kMaxSteps; ++step) {
        if (zge::Director::getInstance()->isEnding()) {
            error = "autoplay: the game ended before the level did (the window was closed?)";
            return false;
        }
        if (!reader->read(error))
            return false;
        const rapidjson::Document& s = reader->doc();
        if (s.HasParseError() || !s.IsObject()) {
            error = "autoplay: the state did not read";
            return false;
        }
        if (startClock < 0)
            startClock = static_cast<int64_t>(s["clock"].GetDouble());
        if (!s.HasMember("battle") || !s["battle"].IsObject()) {
            error = "autoplay: no battle is running";
            return false;
        }
        const rapidjson::Value& b = s["battle"];
        // A player out of diamonds, offered a revive over and over, has lost.
        const bool outOfRevives = revives >= kMaxRevives && flag(b["reviveOffer"], "open");
        if (whole(b, "mainGameSceneIndex") == 2 || flag(b, "failure") || outOfRevives) {
            const int64_t endClock = static_cast<int64_t>(s["clock"].GetDouble());
            const bool won = flag(b["task"], "won") && !outOfRevives;
            const int life = std::max(0, whole(b, "heroLife"));
            // The score screen counts its stars and gold a few seconds after the win.
            const rapidjson::Document& after = scoreReader->doc();
            auto settlement = [&after]() -> const rapidjson::Value* {
                if (after.HasParseError() || !after.IsObject() || !after.HasMember("battle") ||
                    !after["battle"].IsObject() || !after["battle"].HasMember("settlement"))
                    return nullptr;
                return &after["battle"]["settlement"];
            };
            for (int wait = 0; wait < (outOfRevives ? 0 : 40); ++wait) {
                if (!frames(30, error) || !scoreReader->read(error))
                    return false;
                if (settlement() && flag(*settlement(), "graded"))
                    break;
            }
            const bool settled = settlement() != nullptr;
            const rapidjson::Value& score = settled && !outOfRevives ? *settlement() : b;
            out << "{\"level\":" << level << ",\"seed\":" << seed << ",\"won\":" << (won ? "true" : "false")
                << ",\"timeMs\":" << endClock - startClock << ",\"stars\":" << whole(score, "stars")
                << ",\"kills\":" << whole(score, settled ? "kills" : "levelKills")
                << ",\"maxCombo\":" << whole(score, settled ? "maxCombo" : "levelMaxCombo") << ",\"lifeLeft\":" << life
                << ",\"gold\":" << whole(score, "gold") << ",\"revives\":" << revives << "}\n";
            const double wallMs =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wallStart).count();
            zge::log(zge::LogLevel::Info, "autoplay: level %ld played in %.3f ms of wall time", level, wallMs);
            if (ReplayRecorder::instance().recording()) {
                std::ostringstream finalState;
                if (!run({"state"}, finalState, error))
                    return false;
                if (!ReplayRecorder::instance().finish(g_frame, finalState.str())) {
                    error = "autoplay: the replay could not be written";
                    return false;
                }
            }
            return true;
        }
        // A beginner guide holds the battle until the player touches what it points at (a new
        // player's first levels): answer it with that control's key.
        if (const int guide = whole(b, "guide", -1); guide >= 0) {
            static const std::array<const char*, 8> kGuideKeys = {nullptr, nullptr, nullptr, "Right", "J", "K", "Q", "R"};
            const char* key = guide < static_cast<int>(kGuideKeys.size()) ? kGuideKeys[guide] : nullptr;
            if (!key) {
                error = "autoplay: a guide the bot does not know holds the battle (guide_" + std::to_string(guide) + ")";
                return false;
            }
            if (!hold(key, guide == 3 ? 30 : 2, error) || !frames(10, error))
                return false;
            continue;
        }
        // A revive short of diamonds: the notice holds the battle until its button, which loses the
        // level. The closing offer's own "button_no" (the video) goes first.
        if (flag(b, "heroDying") && flag(b, "notice")) {
            std::ostringstream sink;
            if (!frames(45, error) || !run({"tap-node", "button_no"}, sink, error) || !frames(30, error))
                return false;
            revives = std::max(0, revives - 1);
            continue;
        }
        // A fall that leads neither to the revive offer nor to the failure screen would hold the bot
        // for its whole step budget: say so at once.
        if (flag(b, "heroDying") && whole(b, "heroLife") <= 0 && !flag(b["reviveOffer"], "open")) {
            if (fallenSince < 0)
                fallenSince = g_frame;
            else if (g_frame - fallenSince > kMaxFallFrames) {
                error = "autoplay: the fallen hero got neither a revive offer nor the failure screen";
                return false;
            }
        } else {
            fallenSince = -1;
        }
        if (b.HasMember("reviveOffer") && flag(b["reviveOffer"], "open")) {
            std::ostringstream sink;
            if (!frames(36, error) || !run({"tap-node", "button_yes"}, sink, error) || !frames(30, error))
                return false;
            ++revives;
            continue;
        }
        autoplay::BattleView view;
        if (!autoplay::readBattleView(b, view)) {
            error = "autoplay: the battle did not read";
            return false;
        }
        const autoplay::Action action = autoplay::decide(view, memory);
        if (trace)
            std::cerr << "bot " << g_frame << " idx=" << whole(b, "mainGameSceneIndex")
                      << " fail=" << flag(b, "failure") << " offer=" << flag(b["reviveOffer"], "open")
                      << " dying=" << flag(b, "heroDying") << " x=" << view.heroX << " life=" << view.life
                      << " w=" << view.weaponId << " enemies=" << view.enemies.size()
                      << " near=" << nearestDistance(view) << " act=" << action.kind << "/" << action.direction << " [";
        if (trace)
            for (const auto& e : view.enemies)
                std::cerr << e.kind << ":" << static_cast<int>(e.x - view.heroX) << ":" << e.life
                          << (e.attacking ? "!" : "") << " ";
        if (trace)
            std::cerr << "]\n";
        std::ostringstream sink;
        for (const auto& command : autoplay::commandsOf(action))
            if (!run(command, sink, error))
                return false;
    }
    error = "autoplay: the level did not end";
    return false;
}

const bool g_registered = zge::Harness::addCommand("autoplay", autoplay);

} // namespace
