// Entry point of the desktop and headless game. The command line is read first and in full; tool
// modes run without the game; otherwise game parts register themselves with the runner
// (application factory, desktop backend, harness commands and state fields) and it starts the game.
#include "CommandLine.h"
#include "SoundSettings.h"

#include "devtools/ContentCheck.h"
#include "app/GameApplication.h"
#include "battle/GameScene.h"
#include "ui/ParentScene.h"
#include "platform/PlatformStandIn.h"
#include "screens/ArchieveMent.h"
#include "screens/HelpScene.h"
#include "screens/LoginScene.h"
#include "screens/SelectGateScene.h"
#include "screens/ShopLayer.h"
#include "ZombileTools/RandomTools.h"
#include "ui/SceneRegistry.h"
#include "devtools/Replay.h"
#include "devtools/SaveInspector.h"

#include "zge/AudioEngine.h"
#include "zge/Clock.h"
#include "zge/DesktopBackend.h"
#include "zge/FileUtils.h"
#include "zge/Harness.h"
#include "zge/Log.h"
#include "zge/Screenshot.h"

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace zombie_cli;

void setUpLog(bool verbose)
{
    zge::LogLevel level = zge::LogLevel::Warning;
    if (const char* env = std::getenv("ZOMBIE_LOG"); env && *env && !zge::parseLogLevel(env, level)) {
        level = zge::LogLevel::Warning;
        std::cerr << kProgramName << ": ZOMBIE_LOG=" << env
                  << " is not a level (debug, info, warning, error); showing warnings and errors\n";
    }
    if (verbose)
        level = zge::LogLevel::Debug;
    zge::setLogLevel(level);
}

int checkContent(const CommandLine& cl)
{
    // A misspelt check name must not pass as "all well" with nothing checked.
    const auto checks = contentChecks();
    for (const auto& name : cl.only) {
        if (std::none_of(checks.begin(), checks.end(), [&](const ContentCheck& c) { return c.name == name; })) {
            std::cerr << kProgramName << " --check-content: no check named \"" << name << "\"; the checks are:";
            for (const auto& c : checks)
                std::cerr << " " << c.name;
            std::cerr << "\n";
            return 2;
        }
    }
    ContentCheckOptions options;
    options.resourceRoot = cl.harness.resources;
    options.cataloguePath = cl.catalogue;
    options.only = cl.only;
    options.verbose = cl.verbose;
    return runContentCheck(options, std::cout);
}

// Loudness from the command line is remembered for the next run; without it, the last one counts.
void applySoundSettings(const CommandLine& cl)
{
    const std::string dataDir =
        cl.harness.dataDir.empty() ? zge::FileUtils::instance().getWritablePath() : cl.harness.dataDir;
    SoundSettings sound = loadSoundSettings(dataDir);
    if (cl.musicVolume || cl.sfxVolume) {
        sound.music = cl.musicVolume.value_or(sound.music);
        sound.effects = cl.sfxVolume.value_or(sound.effects);
        saveSoundSettings(dataDir, sound);
    }
    zge::AudioEngine::setVolumes(sound.music, sound.effects);
}

// A recorded run starts from what the replay will start from: the clock pinned, the data digested.
bool prepareReplay(CommandLine& cl)
{
    const std::string dataDir =
        cl.harness.dataDir.empty() ? zge::FileUtils::instance().getWritablePath() : cl.harness.dataDir;
    if (!cl.recordFile.empty()) {
        if (!cl.harness.clockSet) {
            cl.harness.clockSet = true;
            cl.harness.clockMs = zge::Clock::nowMs();
        }
        recordAutoplayTo(cl.recordFile, {cl.startLevel, *cl.seed, cl.harness.clockMs, dataFolderDigest(dataDir)});
        return true;
    }
    if (cl.replayFile.empty())
        return true;
    ReplayHeader header;
    std::string error;
    if (!readReplayHeader(cl.replayFile, header, error)) {
        std::cerr << kProgramName << ": " << error << "\n";
        return false;
    }
    if (dataFolderDigest(dataDir) != header.dataDigest) {
        std::cerr << kProgramName << ": the data folder " << dataDir << " is not the one the replay started from\n";
        return false;
    }
    cl.startLevel = header.level;
    cl.seed = header.seed;
    cl.harness.clockSet = true;
    cl.harness.clockMs = header.clockMs;
    replayFrom(cl.replayFile);
    return true;
}

int play(CommandLine& cl)
{
    // A bot's run or a replay with nowhere to show it runs headless, without trying a window or the
    // sound card first.
    if ((cl.autoplay || !cl.replayFile.empty()) && !displayNamed())
        cl.harness.headless = true;
    zge::FileUtils::instance().setResourceRoot(cl.harness.resources);
    // Before the digest a recording takes, so that a replay with the same loadout starts alike.
    if (!cl.loadout.empty()) {
        std::string error;
        if (!copyLoadout(cl.loadout, cl.harness.dataDir, error)) {
            std::cerr << kProgramName << ": " << error << "\n";
            return 2;
        }
    }
    if (!prepareReplay(cl))
        return 2;
    if (cl.seed)
        QD_pinRandomSeed(*cl.seed);
    zge::FileUtils::instance().setResourceRoot(cl.harness.resources);
    // Drawing: the SDL window on the desktop, and the harness's `screenshot` command.
    zge::DesktopOptions desktop;
    desktop.title = kWindowTitle;
    desktop.renderer = cl.renderer;
    zge::registerDesktopBackend(desktop);
    zge::registerScreenshotCommand();
    // Sound: silent and recorded headless (the harness's state shows it), the mixer on the desktop.
    zge::AudioEngine::registerHarnessState();
    // The saved records in `state` come from the save inspector, a developer tool: registered here,
    // so that the phone's library does not carry it.
    registerSaveStateProvider();
    if (!cl.harness.headless) {
        if (auto mixer = zge::MixerAudioBackend::create())
            zge::AudioEngine::setBackend(std::move(mixer));
    }
    applySoundSettings(cl);
    // The game itself, and the scene cursor in the harness state.
    zge::Harness::setApplicationFactory([] { return std::make_unique<GameApplication>(); });
    zge::Harness::addStateProvider("scenes", writeSceneCursorState);
    registerBattleHarness(cl.startLevel);
    registerRandomHarnessHooks();
    registerBaseSceneHarnessState();
    registerSelectGateHarness();
    registerShopHarness();
    registerCoverHarness();
    registerHelpHarness();
    registerAchievementsHarness();
    // Advertising and video without a Java VM: the stand-in, with `video-finish` for scripts.
    registerPlatformHarness();
    const int status = zge::Harness::run(cl.harness);
    zge::AudioEngine::setBackend(nullptr); // close the device before static teardown
    return status;
}

} // namespace

int main(int argc, char** argv)
{
    CommandLine cl;
    std::string error;
    bool unknown = false;
    if (!parseCommandLine(std::vector<std::string>(argv + 1, argv + argc), cl, error, &unknown)) {
        std::cerr << kProgramName << ": " << error << "\n";
        if (unknown)
            std::cerr << usageText();
        return 2;
    }
    zge::FileUtils::instance().setApplicationName(kProgramName);
    if (cl.mode == Mode::Help) {
        std::cout << usageText();
        return 0;
    }
    setUpLog(cl.verbose);
    // Without its content the game would log a failure per file and stop at the first table it
    // needs; one line saying where it looked is what helps. A save can be decoded without it, but a
    // folder asked for by name that holds no content would quietly report the wrong corrections.
    const bool resourcesNamed = !cl.harness.resources.empty();
    if (!resourcesNamed)
        cl.harness.resources = ZOMBIE_DEFAULT_RESOURCES;
    if (const std::string missing = missingResources(cl.harness.resources);
        !missing.empty() && (resourcesNamed || cl.mode != Mode::ShowSave)) {
        std::cerr << kProgramName << ": no game resources in " << cl.harness.resources << ": " << missing << "\n";
        return 2;
    }
    if (cl.mode == Mode::ShowSave)
        return showSaveCommand(cl.harness.dataDir, cl.harness.resources);
    if (cl.mode == Mode::CheckContent)
        return checkContent(cl);
    return play(cl);
}
