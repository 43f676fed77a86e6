<<<<<<< Updated upstream
// Entry point of the desktop and headless game. The harness and window backends hang off here.
#include "ContentCheck.h"
=======
// Entry point of the desktop and headless game. Game parts register themselves here (application
// factory, desktop backend, harness commands and state fields) before the runner starts.
>>>>>>> Stashed changes
#include "SaveInspector.h"

#include "zge/FileUtils.h"
#include "zge/Harness.h"

#include <cstring>
<<<<<<< Updated upstream
#include <iostream>
#include <string>
=======
>>>>>>> Stashed changes

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--show-save") == 0)
            return showSaveCommand(argc, argv);
    }
<<<<<<< Updated upstream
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
    zge::log(zge::LogLevel::Info, "zombie: resources at %s", resources.c_str());
    return 0;
=======
    zge::FileUtils::instance().setResourceRoot(ZOMBIE_DEFAULT_RESOURCES);
    return zge::Harness::main(argc, argv);
>>>>>>> Stashed changes
}
