// Entry point of the desktop and headless game. Tool modes come first; otherwise the runner starts
// the game. Game parts register themselves here (application factory, desktop backend, harness
// commands and state fields) before the runner starts.
#include "devtools/ContentCheck.h"
#include "app/GameApplication.h"
#include "battle/GameScene.h"
#include "ui/ParentScene.h"
#include "platform/PlatformStandIn.h"
#include "ZombileTools/RandomTools.h"
#include "ui/SceneRegistry.h"
#include "devtools/SaveInspector.h"

#include "zge/AudioEngine.h"
#include "zge/DesktopBackend.h"
#include "zge/FileUtils.h"
#include "zge/Harness.h"
#include "zge/Screenshot.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--show-save") == 0)
            return showSaveCommand(argc, argv, ZOMBIE_DEFAULT_RESOURCES);
    }
    // --seed N pins the random source for the whole run; the runner does not know the option, so it
    // is taken out here.
    // --start-level N (0-29, or 999 the special mode) enters that level at once, without energy.
    int startLevel = -1;
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--start-level") == 0 && i + 1 < argc) {
            char* end = nullptr;
            long level = std::strtol(argv[++i], &end, 10);
            if (!end || *end || !((level >= 0 && level <= 29) || level == 999)) {
                std::cerr << "--start-level needs a level 0-29 or 999, got \"" << argv[i] << "\"\n";
                return 2;
            }
            startLevel = static_cast<int>(level);
            continue;
        }
        if (std::strcmp(argv[i], "--seed") == 0 && i + 1 < argc) {
            // A mistyped seed must not quietly pin 0: the run would repeat, but not the one asked for.
            char* end = nullptr;
            errno = 0;
            const long seed = std::strtol(argv[++i], &end, 10);
            if (errno != 0 || !end || *end || end == argv[i]) {
                std::cerr << "--seed needs a whole number, got \"" << argv[i] << "\"\n";
                return 2;
            }
            QD_pinRandomSeed(seed);
            continue;
        }
        args.push_back(argv[i]);
    }
    argc = static_cast<int>(args.size());
    args.push_back(nullptr);
    argv = args.data();
    std::string resources = ZOMBIE_DEFAULT_RESOURCES;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--resources") == 0 && i + 1 < argc)
            resources = argv[++i];
    }
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--check-content") == 0)
            return contentCheckMain(argc, argv, resources, std::cout);
    }
    zge::FileUtils::instance().setResourceRoot(resources);
    // Drawing: the SDL window on the desktop, and the harness's `screenshot` command.
    zge::registerDesktopBackend();
    zge::registerScreenshotCommand();
    // Sound: silent and recorded headless (the harness's state shows it), the mixer on the desktop.
    zge::AudioEngine::registerHarnessState();
    registerSaveStateProvider();
    bool headless = false;
    for (int i = 1; i < argc; ++i)
        headless = headless || std::strcmp(argv[i], "--headless") == 0;
    if (!headless) {
        if (auto mixer = zge::MixerAudioBackend::create())
            zge::AudioEngine::setBackend(std::move(mixer));
    }
    // The game itself, and the scene cursor in the harness state.
    zge::Harness::setApplicationFactory([] { return std::make_unique<GameApplication>(); });
    zge::Harness::addStateProvider("scenes", writeSceneCursorState);
    registerBattleHarness(startLevel);
    registerRandomHarnessHooks();
    registerBaseSceneHarnessState();
    // Advertising and video without a Java VM: the stand-in, with `video-finish` for scripts.
    registerPlatformHarness();
    int status = zge::Harness::main(argc, argv);
    zge::AudioEngine::setBackend(nullptr);   // close the device before static teardown
    return status;
}
